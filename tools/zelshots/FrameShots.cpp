// The wait page (busy, and during a transfer), the port page, the two log-in dialogs and the
// help window.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <chrono>
#include <string>

#include "app/QtHelpViewer.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "dialogs/Login717Form.h"
#include "dialogs/ModemLoginForm.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"

using zel::test::Named;

namespace zel::shots {

namespace {

// What the dialogs of the walk write into; never read.
std::string user, password, newPassword;

const Register kWait(170, "wait-page", [](Context& c) {
    Pages(c.Form).waitPage->Begin("CONNECTING");
    return ShowPage(c, PageId::waitPage, "DOWNLOAD_DATA", "Dam");
});

// A download a third of the way through after 40 s.
const Register kWaitProgress(175, "wait-page-progress", [](Context& c) {
    Pages(c.Form).waitPage->Begin("READING");
    Pages(c.Form).waitPage->ShowProgress(341.0 * 1024, 1023.0 * 1024, std::chrono::seconds(40), 1);
    return ShowPage(c, PageId::waitPage, "DOWNLOAD_DATA", "Dam");
});

const Register kPort(180, "port-page", [](Context& c) {
    Pages(c.Form).selectPortPage->OfferPorts("SELECT_COM_PORT", {"ttyS0", "ttyUSB0", "ttyUSB1"},
                                             "ttyUSB0");
    return ShowPage(c, PageId::selectPortPage, "DOWNLOAD_DATA");
});

const Register kModemLogin(400, "modem-login", [](Context& c) {
    auto* dialog = c.Keep(std::make_unique<TModemLoginForm>(user, password, &c.Form));
    Named<QLineEdit>(*dialog, "UserEdit")->setText("field");
    Named<QLineEdit>(*dialog, "PasswordEdit")->setText("secret");
    return dialog;
});

const Register kLogin717(410, "login-717", [](Context& c) {
    auto* dialog = c.Keep(std::make_unique<TLogin717Form>(password, newPassword, &c.Form));
    Named<QLineEdit>(*dialog, "PasswordEdit")->setText("secret");
    return dialog;
});

// The help window as F1 opens it: the main page's help, a table of a dialog's help, and the
// troubleshooting page at its table of modem answers.
QWidget* ShowHelpAt(Context& c, const char* keyword, const char* anchor) {
    static QtHelpViewer viewer;
    ShowPage(c, PageId::mainPage, "MAIN_MENU");
    viewer.ShowHelp(&c.Form, keyword);
    if (anchor != nullptr)
        viewer.Window()->findChild<QTextBrowser*>("HelpBrowser")->scrollToAnchor(anchor);
    return viewer.Window();
}

const Register kHelp(500, "help-window",
                     [](Context& c) { return ShowHelpAt(c, "mainPage", nullptr); });
const Register kHelpDialog(501, "help-window-id-settings",
                           [](Context& c) { return ShowHelpAt(c, "ID_SETTINGS_SCR", nullptr); });
const Register kHelpTrouble(502, "help-window-troubleshooting",
                            [](Context& c) { return ShowHelpAt(c, "troubleshooting", "modem"); });

}  // namespace

}  // namespace zel::shots
