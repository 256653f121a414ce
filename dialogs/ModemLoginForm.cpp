/*
 * Takes a user name and password for a modem log-in. AcceptEdits checks both texts in turn with
 * LoginTextProblemKey and stops at the first problem, showing its reason and keeping the dialog
 * open. When both pass, it writes the caller's strings, wipes its local copies and empties the
 * edits. ShowRefusal shows a fixed refusal reason in the same line.
 */
#include "dialogs/ModemLoginForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "dialogs/LoginReason.h"
#include "dialogs/logic/LoginRules.h"
#include "platform/Text.h"
#include "ui/QtText.h"

TModemLoginForm::TModemLoginForm(std::string& userName, std::string& password, QWidget* parent)
    : ZelDialog("LOGIN_LBL", "MODEM_LOGIN_SCR", parent), userName_(userName), password_(password) {
    setObjectName("ModemLoginForm");
    UserLBL = MakeLabel("UserLBL", "USER_NAME");
    UserEdit = Make<QLineEdit>("UserEdit", UserLBL);
    PasswordLBL = MakeLabel("PasswordLBL", "PASSWORD_LBL");
    PasswordEdit = zel::MakePasswordEdit(this, "PasswordEdit");
    PasswordLBL->setBuddy(PasswordEdit);
    ReasonLBL = zel::MakeReasonLabel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(UserLBL);
    layout->addWidget(UserEdit);
    layout->addSpacing(6);
    layout->addWidget(PasswordLBL);
    layout->addWidget(PasswordEdit);
    layout->addWidget(ReasonLBL);
    layout->addStretch(1);
    layout->addLayout(MakeOkCancelRow());
    zel::ChainEditsToButtons(*this, {UserEdit, PasswordEdit});
    setMinimumWidth(369);
    Retranslate();
    UserEdit->setFocus();
}

void TModemLoginForm::ShowRefusal() {
    SetCaption(ReasonLBL, "LOGIN_REFUSED");
    ReasonLBL->show();
}

bool TModemLoginForm::AcceptEdits() {
    std::string user = zel::S(UserEdit->text());
    std::string password = zel::S(PasswordEdit->text());
    // The user name is checked before the password, so the first problem in that order gets the
    // reason and the focus. An empty key means the text passes.
    for (auto [edit, field, text] :
         {std::tuple{UserEdit, zel::LoginField::UserName, &user},
          std::tuple{PasswordEdit, zel::LoginField::Password, &password}}) {
        const std::string_view reasonKey = zel::LoginTextProblemKey(field, *text);
        if (!reasonKey.empty()) {
            SetCaption(ReasonLBL, reasonKey);
            ReasonLBL->show();
            edit->setFocus();
            edit->selectAll();
            // Both local copies are wiped on refusal too, since they still hold the typed texts.
            zel::WipeSecret(user);
            zel::WipeSecret(password);
            return false;
        }
    }
    // The texts are copied to the caller's strings before the locals are wiped and the edits
    // emptied.
    userName_ = user;
    password_ = password;
    zel::WipeSecret(user);
    zel::WipeSecret(password);
    UserEdit->clear();
    PasswordEdit->clear();
    return true;
}
