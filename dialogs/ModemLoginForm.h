#pragma once
// The user name and password a family 1 or 4 device asks for on a modem or TCP link. OK hands
// both to the caller's texts (empty ones too: the device decides); a text holding a control
// character is refused with the reason and the dialog stays open. The edits start empty and
// are emptied once their texts are handed over; asked again after the device refused them,
// the dialog says that it did.

#include <string>

#include "dialogs/ZelDialog.h"

class QLabel;
class QLineEdit;

class TModemLoginForm : public zel::ZelDialog {
    Q_OBJECT
public:
    TModemLoginForm(std::string& userName, std::string& password, QWidget* parent);

    // The device refused the last name and password: the dialog says so above its buttons.
    void ShowRefusal();

protected:
    bool AcceptEdits() override;

private:
    QLabel* UserLBL;
    QLineEdit* UserEdit;
    QLabel* PasswordLBL;
    QLineEdit* PasswordEdit;
    QLabel* ReasonLBL;

    std::string& userName_;
    std::string& password_;
};
