/*
 * Runs the password dialog in two ways. OK passes the password to Login717Ok; Change passes all
 * three texts to Login717Change. Both results go through Apply, which either writes the caller's
 * strings, wipes the outcome's copies and empties the edits, or shows a reason and moves the
 * focus. An event filter switches the default button depending on which edit has the focus.
 */
#include "dialogs/Login717Form.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/LoginReason.h"
#include "platform/Text.h"
#include "ui/QtText.h"

TLogin717Form::TLogin717Form(std::string& password, std::string& newPassword, QWidget* parent)
    : ZelDialog("LOGIN_LBL", "LOGIN_717_SCR", parent),
      password_(password),
      newPassword_(newPassword) {
    setObjectName("Login717Form");
    PasswordEdit = zel::MakePasswordEdit(this, "PasswordEdit");
    PasswordLBL = MakeLabel("PasswordLBL", "PASSWORD_LBL", PasswordEdit);
    NewPasswordEdit = zel::MakePasswordEdit(this, "NewPasswordEdit");
    NewPasswordLBL = MakeLabel("NewPasswordLBL", "NEW_PASSWORD_LBL", NewPasswordEdit);
    ConfirmPasswordEdit = zel::MakePasswordEdit(this, "ConfirmPasswordEdit");
    ConfirmPasswordLBL =
        MakeLabel("ConfirmPasswordLBL", "CONFIRM_PASSWORD_LBL", ConfirmPasswordEdit);
    ChangeButton = MakeButton("ChangeButton", "OK_CHANGE_BTN");
    connect(ChangeButton, &QPushButton::clicked, this, &TLogin717Form::ChangeButtonClick);
    ReasonLBL = zel::MakeReasonLabel(this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* changeRow = new QHBoxLayout;
    changeRow->addStretch(1);
    changeRow->addWidget(ChangeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PasswordLBL);
    layout->addWidget(PasswordEdit);
    // OK and Cancel sit right under the password, while Change sits at the bottom under the
    // new-password fields.
    layout->addLayout(MakeOkCancelRow());
    layout->addSpacing(6);
    layout->addWidget(line);
    layout->addSpacing(6);
    layout->addWidget(NewPasswordLBL);
    layout->addWidget(NewPasswordEdit);
    layout->addWidget(ConfirmPasswordLBL);
    layout->addWidget(ConfirmPasswordEdit);
    layout->addWidget(ReasonLBL);
    layout->addLayout(changeRow);
    // This gives the chain Password, OK, Cancel, Help. The next three links carry it on from Help
    // to the new-password fields and Change, so Tab walks the dialog from top to bottom.
    zel::ChainEditsToButtons(*this, {PasswordEdit});
    setTabOrder(HelpBTN(), NewPasswordEdit);
    setTabOrder(NewPasswordEdit, ConfirmPasswordEdit);
    setTabOrder(ConfirmPasswordEdit, ChangeButton);
    // Return in the new-password fields means Change, elsewhere OK.
    for (QLineEdit* edit : {PasswordEdit, NewPasswordEdit, ConfirmPasswordEdit}) {
        // The filter is installed on all three edits so that focus entering any of them decides
        // which button Return presses.
        edit->installEventFilter(this);
    }
    setMinimumWidth(369);
    Retranslate();
    PasswordEdit->setFocus();
}

bool TLogin717Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // For example, focus entering ConfirmPasswordEdit makes Change the default, and focus
        // entering PasswordEdit gives the default back to OK. The event is still passed to the
        // base class, so the focus change itself goes ahead.
        const bool change = watched == NewPasswordEdit || watched == ConfirmPasswordEdit;
        ChangeButton->setDefault(change);
        OKBTN()->setDefault(!change);
    }
    return ZelDialog::eventFilter(watched, event);
}

bool TLogin717Form::AcceptEdits() { return Apply(zel::Login717Ok(zel::S(PasswordEdit->text()))); }

void TLogin717Form::ChangeButtonClick() {
    if (Apply(zel::Login717Change(zel::S(PasswordEdit->text()), zel::S(NewPasswordEdit->text()),
                                  zel::S(ConfirmPasswordEdit->text())))) {
        // Change is not the OK button, so it closes the dialog itself once Apply accepts.
        accept();
    }
}

QLineEdit* TLogin717Form::EditOf(zel::LoginField field) const {
    switch (field) {
        case zel::LoginField::NewPassword:
            return NewPasswordEdit;
        case zel::LoginField::ConfirmPassword:
            return ConfirmPasswordEdit;
        // Any other field, including Password, leads back to the password edit.
        default:
            return PasswordEdit;
    }
}

bool TLogin717Form::Apply(zel::Login717Outcome outcome) {
    using Action = zel::Login717Outcome::Action;
    if (outcome.Act == Action::Accept) {
        // The caller's strings are written before the outcome's copies are wiped. The edits are
        // emptied so no text stays behind in the widgets.
        password_ = outcome.Password;
        newPassword_ = outcome.NewPassword;
        zel::WipeSecret(outcome.Password);
        zel::WipeSecret(outcome.NewPassword);
        for (QLineEdit* edit : {PasswordEdit, NewPasswordEdit, ConfirmPasswordEdit}) edit->clear();
        return true;
    }
    QLineEdit* edit = EditOf(outcome.Field);
    // A refusal shows its reason and selects the text so it can be retyped. Any other
    // non-accepting outcome hides an earlier reason and only moves the focus to the field to fill
    // in.
    if (outcome.Act == Action::Refuse) {
        SetCaption(ReasonLBL, outcome.ReasonKey);
        ReasonLBL->show();
        edit->selectAll();
    } else {
        ReasonLBL->hide();
    }
    edit->setFocus();
    return false;
}
