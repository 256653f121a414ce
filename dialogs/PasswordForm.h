#pragma once
// The access password: OK grants level 1 when the text is the level-1 password, else level 2
// when it is the level-2 password; the level goes into the caller's variable (set to 0 when
// the dialog is built) and holds for the rest of the run. A wrong password is said in a box,
// the edit is emptied and the dialog stays open. The typed text is never kept.

#include "dialogs/ZelDialog.h"

class QLabel;
class QLineEdit;

namespace zel {
class AccessPasswords;
class MessageBoxes;
}  // namespace zel

class TPasswordForm : public zel::ZelDialog {
    Q_OBJECT
public:
    TPasswordForm(int& accessLevel, const zel::AccessPasswords& passwords, zel::MessageBoxes& boxes,
                  QWidget* parent);

    void Retranslate() override;

protected:
    bool AcceptEdits() override;

private:
    QLabel* PasswordLBL;
    QLineEdit* PasswordEdit;
    // Says that no access password is set up, and how to set one; hidden when one is.
    QLabel* NotConfiguredLBL;
    // Names each password file found and not used, and why; hidden when there is none.
    QLabel* RefusedLBL = nullptr;

    int& accessLevel_;
    const zel::AccessPasswords& passwords_;
    zel::MessageBoxes& boxes_;
};
