// The access-password dialog (with passwords set up, and without) and the print preview page
// (with a line longer than the page).

#include <QLineEdit>
#include <QTextBrowser>
#include <filesystem>
#include <memory>
#include <string>

#include "app/pages/ConfigPage.h"
#include "app/pages/ReviewPage.h"
#include "dialogs/PasswordForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"
#include "ui/logic/AccessPasswords.h"
#include "ui/logic/ValueRemoval.h"

using zel::test::Named;

namespace zel::shots {

namespace {

// What the dialogs of the walk write into; never read.
int level = 0;

const Register kReview(245, "review-page", [](Context& c) {
    emit Pages(c.Form).configPage->PrintRequested();
    return ShowPage(c, PageId::reviewPage, "CONFIGURE_SUBSTATION", "Pump station North");
});

// A parameter line longer than the page: wrapped, its value at the end still shown.
const Register kReviewLongLine(246, "review-page-long-line", [](Context& c) {
    auto sampling = std::make_unique<TZelParameter>();
    sampling->Id = "CONTINUOUS_ALARM_SAMPLING";
    sampling->Name =
        "Continuous sampling while any alarm of the station is active, in seconds, "
        "until every alarm has ended";
    sampling->Value = "987654";
    TZelParameter* added = ConfigXml->Parameters->Add(std::move(sampling));
    c.After = [added] { UnlinkNode(ConfigXml->Parameters->Child, added); };
    emit Pages(c.Form).configPage->PrintRequested();
    // The value found (and so scrolled into view and marked).
    Named<QTextBrowser>(*Pages(c.Form).reviewPage, "ReviewList")->find(QStringLiteral("987654"));
    return ShowPage(c, PageId::reviewPage, "CONFIGURE_SUBSTATION", "Pump station North");
});

const Register kPassword(420, "access-password", [](Context& c) {
    static const AccessPasswords passwords =
        AccessPasswords::Installed(*c.Form.UiSeams().AccessTrust);
    auto* dialog =
        c.Keep(std::make_unique<TPasswordForm>(level, passwords, *c.Form.UiSeams().Boxes, &c.Form));
    Named<QLineEdit>(*dialog, "PasswordEdit")->setText("secret");
    return dialog;
});

const Register kPasswordMissing(425, "access-password-not-set-up", [](Context& c) {
    static const AccessPasswords none;
    return c.Keep(std::make_unique<TPasswordForm>(level, none, *c.Form.UiSeams().Boxes, &c.Form));
});

// Run from one's own build folder: the file there is the user's, so it is not used and the
// dialog says why.
const Register kPasswordRefused(427, "access-password-file-not-used", [](Context& c) {
    static AccessPasswords refused;
    const std::string folder = c.App.Folder.File("user-build");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(c.App.Folder.File("zelaccess.xml"), folder + "/zelaccess.xml",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(folder + "/zelaccess.xml", std::filesystem::perms(0664));
    refused.Search(AccessPasswords::SearchFiles(folder, c.App.Folder.File("etc")),
                   *c.Form.UiSeams().AccessTrust);
    return c.Keep(
        std::make_unique<TPasswordForm>(level, refused, *c.Form.UiSeams().Boxes, &c.Form));
});

}  // namespace

}  // namespace zel::shots
