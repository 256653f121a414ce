// The period page as the download fills it, and the wait page of a write and of a firmware
// transfer, when Cancel is no longer offered.

#include <QLabel>
#include <QPushButton>
#include <chrono>

#include "app/DownloadView.h"
#include "app/pages/MenuPages.h"
#include "app/pages/WaitPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"
#include "ui/logic/MainGlobals.h"

namespace zel::shots {

namespace {

// The branch of mode 1 for a device family over a link; the globals are put back afterwards.
void RunDownloadBranch(Context& c, int family, int link) {
    const int oldFamily = ConfigXml->DeviceFamily;
    const int oldLink = LinkKind;
    ConfigXml->DeviceFamily = family;
    LinkKind = link;
    test::Named<DownloadView>(c.Form, "DownloadView")->DownloadBranch();
    c.After = [oldFamily, oldLink] {
        ConfigXml->DeviceFamily = oldFamily;
        LinkKind = oldLink;
    };
}

// A family 1 device over a modem: the since-last window of a substation never downloaded.
const Register kSinceLast(162, "download-period-since-last", [](Context& c) {
    RunDownloadBranch(c, 1, lkModem);
    test::Named<QPushButton>(*c.Form.PageOf(PageId::dataPage), "DownloadDataSinceLastBTN")->click();
    return ShowPage(c, PageId::dataPeriodPage, "DOWNLOAD_DATA", "Dam");
});

// A family 2 device over the cable: two data buffers, no CSV or backup box.
const Register kFamily2(164, "download-period-family-2", [](Context& c) {
    RunDownloadBranch(c, 2, lkDirectCom);
    return ShowPage(c, PageId::dataPeriodPage, "DOWNLOAD_DATA", "");
});

const Register kWaitWrite(176, "wait-page-writing", [](Context& c) {
    Pages(c.Form).waitPage->Begin("WRITING");
    Pages(c.Form).waitPage->DisableCancel("WRITE_CANNOT_BE_CANCELLED");
    c.After = [&c] { Pages(c.Form).waitPage->Begin(NoCaptionKey); };
    return ShowPage(c, PageId::waitPage, "CONFIGURE_SUBSTATION", "Pump station North");
});

const Register kWaitFirmware(178, "wait-page-firmware", [](Context& c) {
    Pages(c.Form).waitPage->Begin("WRITING");
    Pages(c.Form).waitPage->ShowProgress(96.0 * 1024, 256.0 * 1024, std::chrono::seconds(12),
                                         omFirmwareUpgrade);
    c.After = [&c] { Pages(c.Form).waitPage->Begin(NoCaptionKey); };
    return ShowPage(c, PageId::waitPage, "MAINTENANCE", "");
});

}  // namespace

}  // namespace zel::shots
