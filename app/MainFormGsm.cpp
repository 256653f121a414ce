// The GSM pages: the dispatcher's branch that connects and shows the GSM menu, the signal page
// whose workflow (zel::GsmSignalWatch) refreshes over the open link and sends the operator and
// band selections, the device's test transmissions, and the ways out. Also what the polling
// workflows need of the window.

#include <QCoreApplication>
#include <QLabel>
#include <string>
#include <vector>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/logic/GsmGpsRules.h"
#include "app/pages/GsmGpsPages.h"
#include "app/pages/MenuPages.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/BusyCursor.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

// Gives a polling workflow everything it needs from the window as separate callbacks: the
// activity, the clock, the count of leave requests, event pumping, idle scheduling, the busy
// cursor and guarded steps. Each lambda except Pump captures `this`, so the host must not outlive
// the window.
zel::PollingHost TMainForm::PollingHostOf() {
    zel::PollingHost host;
    host.Activity = &activity_;
    host.Time = [this]() -> zel::Clock& { return *clock_; };
    host.LeaveCount = [this] { return leaveRequests_; };
    // With a positive bound, Qt processes events for at most that many milliseconds (for example,
    // 250 ms becomes processEvents(AllEvents, 250)). With zero or less, it only handles the events
    // already pending.
    host.Pump = [](zel::Millis upTo) {
        if (upTo > zel::Millis::zero())
            QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(upTo.count()));
        else
            QCoreApplication::processEvents();
    };
    host.WhenIdle = [this](std::function<void()> action) { WhenDeviceIdle(std::move(action)); };
    // The busy cursor lasts exactly as long as `work`. The RAII object puts the cursor back when
    // `work` returns or throws.
    host.Busy = [](const std::function<void()>& work) {
        zel::BusyCursor busy;
        work();
    };
    // The step does not run directly: Guard wraps it, and the callable it returns is invoked at
    // once.
    host.Step = [this](const std::function<void()>& step) { Guard(step)(); };
    return host;
}

// Sends what the signal workflow produces (readings, band and provider lists with their selected
// rows, errors) to the signal strength page.
zel::GsmSignalShown TMainForm::GsmSignalShownOf() {
    zel::GsmSignalShown shown;
    shown.Reading = [this](const zel::GsmReading& reading) {
        signalStrengthPage->ShowReading(reading);
    };
    shown.Bands = [this](const std::vector<zel::BandEntry>& bands, int selected) {
        signalStrengthPage->ShowBands(bands, selected);
    };
    shown.Providers = [this](const std::vector<zel::ProviderEntry>& providers, int selected) {
        signalStrengthPage->ShowProviders(providers, selected);
    };
    shown.Error = [this](const std::string& text) {
        // The arrow cursor is held only while the error box is up.
        zel::ArrowCursor arrow;
        ShowMessage(text, zel::MessageBoxes::Kind::Error);
    };
    // A failed reading leaves the signal page in the same way as its Cancel button.
    shown.ReadingFailed = [this] { SignalStrengthCancelBTNClick(); };
    return shown;
}

void TMainForm::ConnectGsmGpsPages() {
    SetOperationBranch(omGsmInfo, [this] { GsmInfoBranch(); });
    OnIntent(settingsPage, &zel::MaintenancePage::GsmInfoRequested,
             [this] { StartOperation(omGsmInfo); });
    OnIntent(GSMPage, &zel::GsmPage::SignalPageRequested,
             [this] { GSMSignalFreqProviderBTNClick(); });
    // Each row pairs a GSM page intent with the text key shown while waiting, the document's test
    // member and the text key shown on success. The loop connects all six rows, so adding a test
    // means adding a row.
    const struct {
        void (zel::GsmPage::*intent)();
        const char* waitKey;
        bool (TZelConfigXml::*test)();
        const char* successKey;
    } tests[] = {
        {&zel::GsmPage::SmsTestRequested, "SENDING", &TZelConfigXml::GsmTestSms,
         "TEST_SMS_SENDED"},
        {&zel::GsmPage::ApnLoginTestRequested, "CONNECTING", &TZelConfigXml::GsmTestApnLogin,
         "APN_LOGIN_OK"},
        {&zel::GsmPage::EmailTestRequested, "SENDING", &TZelConfigXml::GsmTestEmail,
         "TEST_EMAIL_SENDED"},
        {&zel::GsmPage::FtpTestRequested, "SENDING", &TZelConfigXml::GsmTestFtp,
         "TEST_FTP_SENDED"},
        {&zel::GsmPage::TcpTestRequested, "SENDING", &TZelConfigXml::GsmTestTcp,
         "TEST_TCP_SENDED"},
        {&zel::GsmPage::NtpTestRequested, "SENDING", &TZelConfigXml::GsmTestNtp,
         "TEST_NTP_SENDED"},
    };
    for (const auto& test : tests) {
        OnIntent(GSMPage, test.intent,
                 [this, test] { RunGsmTest(test.waitKey, test.test, test.successKey); });
    }
    // The cast selects the CancelRequested declared on zel::Page.
    OnIntent(static_cast<zel::Page*>(GSMPage), &zel::Page::CancelRequested,
             [this] { GSMInfoCancelBTNClick(); });
    OnIntent(GSMPage, &zel::GsmPage::MainMenuRequested, [this] { MainMenuGSMInfoBTNClick(); });

    // The selected row is read from the page when the intent fires, and then passed to the
    // workflow.
    OnIntent(signalStrengthPage, &zel::SignalStrengthPage::ProviderChosen,
             [this] { GsmSignal.SelectProvider(signalStrengthPage->SelectedProviderRow()); });
    OnIntent(signalStrengthPage, &zel::SignalStrengthPage::BandChosen,
             [this] { GsmSignal.SelectBand(signalStrengthPage->SelectedBandRow()); });
    OnIntent(static_cast<zel::Page*>(signalStrengthPage), &zel::Page::CancelRequested,
             [this] { SignalStrengthCancelBTNClick(); });
    OnIntent(signalStrengthPage, &zel::SignalStrengthPage::MainMenuRequested,
             [this] { MainMenuSignalStrengthBTNClick(); });

    SetOperationBranch(omGpsInfo, [this] { GpsInfoBranch(); });
    OnIntent(settingsPage, &zel::MaintenancePage::GpsInfoRequested,
             [this] { StartOperation(omGpsInfo); });
    OnIntent(static_cast<zel::Page*>(gpsinfoPage), &zel::Page::CancelRequested,
             [this] { GPSInfoCancelBTNClick(); });
    OnIntent(gpsinfoPage, &zel::GpsInfoPage::MainMenuRequested,
             [this] { MainMenuGPSInfoBTNClick(); });
}

// The TCP and NTP tests are offered only when the family's traits are known and set that flag; an
// unknown family hides them. The signal lists are cleared before connecting, so a previous
// station's bands and providers cannot reappear. If the device page is refused, the GSM menu is
// not shown.
void TMainForm::GsmInfoBranch() {
    const zel::FamilyTraits* traits = zel::FamilyTraitsOf(ConfigXml->DeviceFamily);
    GSMPage->OfferTcpNtpTests(traits != nullptr && traits->GsmTcpNtpTests);
    signalStrengthPage->ClearAll();
    GsmSignal.ForgetLists();
    if (DevicePageRefused(ConnectDevicePage({}))) return;
    StationCaptionLabel->setText(zel::Q(ConfigXml->Name));
    // The link stays open for the GSM pages.
    ShowPage(zel::PageId::GSMPage);
}

void TMainForm::GSMSignalFreqProviderBTNClick() {
    GsmSignal.Start();
    ShowPage(zel::PageId::signalStrengthPage);
}

// Stopping the workflow first prevents any new refresh. A device step still running is asked to
// end, and the rest waits until the device is idle.
void TMainForm::SignalStrengthCancelBTNClick() {
    GsmSignal.Stop();
    // A step under way ends first; the link stays open for the GSM menu.
    if (activity_.Busy()) CancelRequested = true;
    WhenDeviceIdle([this] {
        // The flag is reset so the next operation does not start out cancelled.
        CancelRequested = false;
        // The internal com is closed only when there is a document with a device interface. This
        // happens under the busy cursor, with the activity marked busy.
        if (ConfigXml != nullptr && ConfigXml->DeviceInterface) {
            zel::BusyCursor busy;
            zel::DeviceBusy call(activity_);
            ConfigXml->CloseInternalCom();
        }
        ShowPage(zel::PageId::GSMPage);
    });
}

void TMainForm::MainMenuSignalStrengthBTNClick() {
    // Polling stops before the device page is left.
    GsmSignal.Stop();
    LeaveDevicePage([this] { MainMenuReturn(); });
}

void TMainForm::GSMInfoCancelBTNClick() {
    LeaveDevicePage([this] { LinkChoiceReturn(); });
}

void TMainForm::MainMenuGSMInfoBTNClick() {
    LeaveDevicePage([this] { MainMenuReturn(); });
}

// Runs one of the document's GSM tests while the wait page shows `waitKey`, then reports the
// result on the GSM menu.
void TMainForm::RunGsmTest(std::string_view waitKey, bool (TZelConfigXml::*test)(),
                           std::string_view successKey) {
    bool ok = false;
    bool left = false;
    {
        // The operation's scope ends before any page change or message.
        zel::DeviceOperation operation(*this, waitKey);
        ok = (ConfigXml->*test)();
        // Abandoned is read while the operation still exists. If the user left during the test,
        // nothing is shown afterwards.
        left = operation.Abandoned();
    }
    if (left) return;
    ShowPage(zel::PageId::GSMPage);
    if (ok)
        ShowMessage(zel::Text(successKey));
    else
        ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
}
