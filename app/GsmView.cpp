/*
 * Wires the GSM menu and signal page into the device-page frame. The branch connects and shows the
 * menu, then leaves the link open. From the menu, the signal page starts the watch, which fills
 * the page through the listener methods and sends the operator and band rows chosen there. The
 * test buttons each run one of the document's test calls on the wait page as an operation of its
 * own. Leaving the signal page stops or closes the watch; leaving the menu goes back through the
 * frame.
 */
#include "app/GsmView.h"

#include "app/DeviceOperation.h"
#include "app/DevicePageFrame.h"
#include "app/QtStepTimer.h"
#include "app/WindowServices.h"
#include "app/logic/workflows/OperationToken.h"
#include "app/pages/GsmGpsPages.h"
#include "app/pages/MenuPages.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

GsmView::GsmView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent),
      frame_(frame),
      window_(frame.Window()),
      menu_(frame.PageAt<GsmPage>(PageId::GSMPage)),
      signal_(frame.PageAt<SignalStrengthPage>(PageId::signalStrengthPage)),
      watch_(frame.Slot(), frame.Window(), *this, std::make_unique<QtStepTimer>()) {
    setObjectName("GsmView");
    frame.SetBranch(omGsmInfo,
                    [this](const OperationToken& operation) { GsmInfoBranch(operation); });
    frame.OnIntent(this, &frame.PageAt<MaintenancePage>(PageId::settingsPage),
                   &MaintenancePage::GsmInfoRequested,
                   [this] { frame_.ChooseLinkFor(omGsmInfo); });
    frame.OnIntent(this, &menu_, &GsmPage::SignalPageRequested,
                   [this] { GSMSignalFreqProviderBTNClick(); });
    ConnectTests();
    frame.OnIntent(this, static_cast<Page*>(&menu_), &Page::CancelPressed,
                   [this] { GSMInfoCancelBTNClick(); });
    frame.OnIntent(this, &menu_, &GsmPage::MainMenuRequested,
                   [this] { MainMenuGSMInfoBTNClick(); });

    // The page's selected row goes to the watch as is; the watch sends the choice over the open
    // link.
    frame.OnIntent(this, &signal_, &SignalStrengthPage::ProviderChosen,
                   [this] { watch_.SelectProvider(signal_.SelectedProviderRow()); });
    frame.OnIntent(this, &signal_, &SignalStrengthPage::BandChosen,
                   [this] { watch_.SelectBand(signal_.SelectedBandRow()); });
    frame.OnIntent(this, static_cast<Page*>(&signal_), &Page::CancelPressed,
                   [this] { SignalStrengthCancelBTNClick(); });
    frame.OnIntent(this, &signal_, &SignalStrengthPage::MainMenuRequested,
                   [this] { MainMenuSignalStrengthBTNClick(); });
}

// Each row pairs a menu intent with its wait-page key, the document's test call and its success
// text, and one loop connects them all. For example, SmsTestRequested shows SENDING, calls
// GsmTestSms and, on true, shows TEST_SMS_SENDED.
void GsmView::ConnectTests() {
    const struct {
        void (GsmPage::*intent)();
        const char* waitKey;
        bool (TZelConfigXml::*test)();
        const char* successKey;
    } tests[] = {
        {&GsmPage::SmsTestRequested, "SENDING", &TZelConfigXml::GsmTestSms, "TEST_SMS_SENDED"},
        {&GsmPage::ApnLoginTestRequested, "CONNECTING", &TZelConfigXml::GsmTestApnLogin,
         "APN_LOGIN_OK"},
        {&GsmPage::EmailTestRequested, "SENDING", &TZelConfigXml::GsmTestEmail,
         "TEST_EMAIL_SENDED"},
        {&GsmPage::FtpTestRequested, "SENDING", &TZelConfigXml::GsmTestFtp, "TEST_FTP_SENDED"},
        {&GsmPage::TcpTestRequested, "SENDING", &TZelConfigXml::GsmTestTcp, "TEST_TCP_SENDED"},
        {&GsmPage::NtpTestRequested, "SENDING", &TZelConfigXml::GsmTestNtp, "TEST_NTP_SENDED"},
    };
    for (const auto& test : tests) {
        frame_.OnIntent(this, &menu_, test.intent,
                        [this, test] { RunGsmTest(test.waitKey, test.test, test.successKey); });
    }
}

void GsmView::Reading(const GsmReading& reading) { signal_.ShowReading(reading); }

void GsmView::Bands(const std::vector<BandEntry>& bands, int selected) {
    signal_.ShowBands(bands, selected);
}

void GsmView::Providers(const std::vector<ProviderEntry>& providers, int selected) {
    signal_.ShowProviders(providers, selected);
}

void GsmView::Error(const std::string& text) { frame_.ShowError(text); }

// A failed reading takes the same path as the signal page's Cancel, closing the watch and
// returning to the GSM menu.
void GsmView::ReadingFailed() { SignalStrengthCancelBTNClick(); }

void GsmView::GsmInfoBranch(const OperationToken& operation) {
    const FamilyTraits* traits = FamilyTraitsOf(frame_.Document().DeviceFamily);
    // A family with no traits entry gets no TCP and NTP tests.
    menu_.OfferTcpNtpTests(traits != nullptr && traits->GsmTcpNtpTests);
    // Both the page and the watch's lists are emptied, so bands and providers from an earlier
    // station never show on this one.
    signal_.ClearAll();
    watch_.ForgetLists();
    if (DevicePageRefused(frame_, frame_.ConnectDevicePage({}, operation))) return;
    window_.SetStationCaption(frame_.Document().Name);
    // The link stays open for the GSM pages.
    window_.ShowPage(PageId::GSMPage);
}

void GsmView::GSMSignalFreqProviderBTNClick() {
    watch_.Start();
    window_.ShowPage(PageId::signalStrengthPage);
}

void GsmView::SignalStrengthCancelBTNClick() {
    // The GSM menu is shown through the step handed to Close, not at once.
    watch_.Close([this] { window_.ShowPage(PageId::GSMPage); });
}

void GsmView::MainMenuSignalStrengthBTNClick() {
    // The watch is stopped before the frame leaves, so no refresh runs on the way out.
    watch_.Stop();
    frame_.LeaveTo(DevicePageFrame::Back::MainMenu);
}

// The menu's ways out leave the watch alone: it is started only from the signal page, and each way
// off that page stops or closes it.
void GsmView::GSMInfoCancelBTNClick() { frame_.LeaveTo(DevicePageFrame::Back::LinkChoice); }

void GsmView::MainMenuGSMInfoBTNClick() { frame_.LeaveTo(DevicePageFrame::Back::MainMenu); }

void GsmView::RunGsmTest(std::string_view waitKey, bool (TZelConfigXml::*test)(),
                         std::string_view successKey) {
    // A test is an operation of its own: a Cancel pressed during an earlier one is not its.
    const OperationToken token = window_.StartOperation();
    // An empty token means no operation could be started, and the test does not run.
    if (!token) return;
    TZelConfigXml& document = frame_.Document();
    bool ok = false;
    bool left = false;
    {
        // The scope ends the DeviceOperation before any page or box is shown. Abandoned is read
        // while it still exists.
        DeviceOperation operation(window_, waitKey);
        ok = (document.*test)();
        left = operation.Abandoned();
    }
    // The user left the wait page: nothing more is shown for this test.
    if (left) return;
    window_.ShowPage(PageId::GSMPage);
    if (ok) {
        window_.ShowMessage(Text(successKey));
        return;
    }
    // The failure text comes from the token with the document's last error, and Cancelled tells
    // whether a Cancel ended the test.
    const OperationEnd end = token.End(document.LastError);
    window_.ShowDeviceFailure(end.Text, end.Cancelled);
}

}  // namespace zel
