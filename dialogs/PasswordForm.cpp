/*
 * Asks for the access password and turns it into a level through zel::AccessPasswords. Two reason
 * labels under the edit say when neither level has a password and which password files were
 * refused. Their visibility is fixed when the dialog is built, while the refusal text is rebuilt
 * on each Retranslate. On OK the edit is cleared and the typed copy wiped before the result is
 * acted on, and only a nonzero level closes the dialog.
 */
#include "dialogs/PasswordForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "dialogs/LoginReason.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/MessageBoxes.h"
#include "ui/QtText.h"
#include "ui/logic/AccessPasswords.h"

namespace {

constexpr const char* kNotConfiguredKey = "ACCESS_PASSWORD_NOT_CONFIGURED";

// Only levels 1 and 2 are asked; either one having a password counts as configured.
bool AnyLevelConfigured(const zel::AccessPasswords& passwords) {
    return passwords.Configured(1) || passwords.Configured(2);
}

}  // namespace

TPasswordForm::TPasswordForm(int& accessLevel, const zel::AccessPasswords& passwords,
                             zel::MessageBoxes& boxes, QWidget* parent)
    : ZelDialog("PASSWORD_LBL", "PASSWORD_SCR", parent),
      accessLevel_(accessLevel),
      passwords_(passwords),
      boxes_(boxes) {
    setObjectName("PasswordForm");
    // Reset first, so that a cancelled dialog leaves 0 in the caller's variable.
    accessLevel_ = 0;
    PasswordLBL = MakeLabel("PasswordLBL", "PASSWORD_LBL");
    PasswordEdit = zel::MakePasswordEdit(this, "PasswordEdit");
    PasswordLBL->setBuddy(PasswordEdit);
    NotConfiguredLBL = zel::MakeReasonLabel(this);
    NotConfiguredLBL->setObjectName("NotConfiguredLBL");
    AddCaption(NotConfiguredLBL, kNotConfiguredKey);
    NotConfiguredLBL->setVisible(!AnyLevelConfigured(passwords_));
    RefusedLBL = zel::MakeReasonLabel(this);
    RefusedLBL->setObjectName("RefusedLBL");
    RefusedLBL->setVisible(!passwords_.Refusals().empty());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PasswordLBL);
    layout->addWidget(PasswordEdit);
    layout->addWidget(NotConfiguredLBL);
    layout->addWidget(RefusedLBL);
    layout->addStretch(1);
    layout->addLayout(MakeOkCancelRow());
    zel::ChainEditsToButtons(*this, {PasswordEdit});
    setMinimumWidth(369);
    Retranslate();
    PasswordEdit->setFocus();
}

void TPasswordForm::Retranslate() {
    ZelDialog::Retranslate();
    if (RefusedLBL == nullptr) return;  // while the base builds the dialog
    std::string text;
    // One line per refused file, joined by newlines; with no refusals the text stays empty and the
    // label is hidden anyway.
    for (const zel::AccessFileRefusal& refusal : passwords_.Refusals()) {
        if (!text.empty()) text += '\n';
        text += zel::FormatText(zel::Text("ACCESS_FILE_REFUSED"), {refusal.File, refusal.Reason});
    }
    RefusedLBL->setText(zel::Q(text));
}

bool TPasswordForm::AcceptEdits() {
    std::string typed = zel::S(PasswordEdit->text());
    // Emptied before the check, so a refused text is not left in the edit and lives only in
    // `typed`, which WipeSecret clears right after the check.
    PasswordEdit->clear();
    accessLevel_ = passwords_.Check(typed);
    zel::WipeSecret(typed);
    if (accessLevel_ != 0) return true;
    // With no password configured, the box gives the not-configured text rather than calling the
    // typed one wrong.
    const char* key = AnyLevelConfigured(passwords_) ? "WRONG_PASSWORD" : kNotConfiguredKey;
    boxes_.Show(this, zel::KeyText(key), zel::MessageBoxes::Kind::Warning);
    PasswordEdit->setFocus();
    return false;
}
