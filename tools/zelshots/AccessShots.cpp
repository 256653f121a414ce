// The access-password dialog (with passwords set up, and without) and the print preview page.

#include <QLineEdit>
#include <memory>

#include "app/logic/AccessPasswords.h"
#include "app/pages/ReviewPage.h"
#include "dialogs/PasswordForm.h"
#include "tools/zelshots/ShotRegistry.h"

namespace zel::shots {

namespace {

// What the dialogs of the walk write into; never read.
int level = 0;

const Register kReview(245, "review-page", [](Context& c) {
    c.Form.PrintConfigBTNClick();
    return ShowPage(c, PageId::reviewPage, "CONFIGURE_SUBSTATION", "Pump station North");
});

const Register kPassword(420, "access-password", [](Context& c) {
    static const AccessPasswords passwords = AccessPasswords::Installed();
    auto* dialog =
        c.Keep(std::make_unique<TPasswordForm>(level, passwords, *c.Form.UiSeams().Boxes, &c.Form));
    dialog->PasswordEdit->setText("secret");
    return dialog;
});

const Register kPasswordMissing(425, "access-password-not-set-up", [](Context& c) {
    static const AccessPasswords none;
    return c.Keep(std::make_unique<TPasswordForm>(level, none, *c.Form.UiSeams().Boxes, &c.Form));
});

}  // namespace

}  // namespace zel::shots
