#pragma once
// The password a family 2 device asks for before a configuration is written, and a new one to
// set. OK hands the password over as both texts (no change); Change hands over the new
// password once it is given and confirmed, else it moves the focus to the field to fill in.
// Texts the device could not take are refused with the reason (zel::Login717Change). The
// edits start empty and are emptied once their texts are handed over.

#include <string>

#include "dialogs/ZelDialog.h"
#include "dialogs/logic/LoginRules.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TLogin717Form : public zel::ZelDialog {
    Q_OBJECT
public:
    TLogin717Form(std::string& password, std::string& newPassword, QWidget* parent);

protected:
    bool AcceptEdits() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChangeButtonClick();

    QLabel* PasswordLBL;
    QLineEdit* PasswordEdit;
    QLabel* NewPasswordLBL;
    QLineEdit* NewPasswordEdit;
    QLabel* ConfirmPasswordLBL;
    QLineEdit* ConfirmPasswordEdit;
    QPushButton* ChangeButton;
    QLabel* ReasonLBL;

    // Accepts, or keeps the dialog open as `outcome` says; true when accepted.
    bool Apply(zel::Login717Outcome outcome);
    QLineEdit* EditOf(zel::LoginField field) const;

    std::string& password_;
    std::string& newPassword_;
};
