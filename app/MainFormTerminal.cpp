// The terminal page: what its user asks for, the dispatcher's branch that connects and lists the
// device's internal ports, what its session (zel::TerminalSession) reports of what the device sends
// and of the pass-through to an internal port, and the ways out, which close the link.
//
// Terminal traffic never reaches the communication log: users type the passwords of sensors
// and devices here.

#include <cstdint>
#include <string>
#include <utility>

#include "app/MainForm.h"
#include "app/logic/InternalPorts.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/TerminalPage.h"
#include "dialogs/ComDirectBaudrateForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/Numbers.h"
#include "ui/BusyCursor.h"
#include "ui/logic/MainGlobals.h"

zel::TerminalShown TMainForm::TerminalShownOf() {
    zel::TerminalShown shown;
    shown.Received = [this](const std::string& bytes) { terminalPage->ShowReceived(bytes); };
    shown.Error = [this](const std::string& text) {
        ShowMessage(text, zel::MessageBoxes::Kind::Error);
    };
    shown.PortOpened = [this] { terminalPage->ShowPortOpen(); };
    shown.PortClosed = [this] { terminalPage->ShowPortClosed(); };
    return shown;
}

void TMainForm::ConnectTerminalPage() {
    SetOperationBranch(omTerminal, [this] { TerminalBranch(); });
    OnIntent(settingsPage, &zel::MaintenancePage::TerminalRequested,
             [this] { StartOperation(omTerminal); });
    OnIntent(terminalPage, &zel::TerminalPage::ByteTyped, [](std::uint8_t byte) {
        if (ConfigXml != nullptr) ConfigXml->TerminalWrite(&byte, 1);
    });
    OnIntent(terminalPage, &zel::TerminalPage::PortChoiceMade,
             [this] { InternalComPortCBChange(); });
    OnIntent(terminalPage, &zel::TerminalPage::OpenPortRequested,
             [this] { OpenComChannelBTNClick(); });
    OnIntent(terminalPage, &zel::TerminalPage::ClosePortRequested,
             [this] { CloseComChannelBTNClick(); });
    OnIntent(static_cast<zel::Page*>(terminalPage), &zel::Page::CancelRequested,
             [this] { TerminalCancelBTNClick(); });
    OnIntent(terminalPage, &zel::TerminalPage::MainMenuRequested,
             [this] { MainMenuTerminalBTNClick(); });
}

void TMainForm::TerminalBranch() {
    terminalPage->ClearTerminal();
    // A family without internal ports: nothing to read.
    const bool hasPorts = zel::TerminalSession::HasInternalPorts(*ConfigXml);
    zel::DevicePageRequest request;
    request.ReadConfiguration = hasPorts;
    // The terminal works on the bare link too: a failed read is only shown.
    request.ReadRequired = false;
    const zel::DevicePageLink link = ConnectDevicePage(request);
    if (DevicePageRefused(link)) return;
    zel::InternalPortList ports;
    if (hasPorts && link.Read) {
        SelectConfiguredDeviceType();
        ports = zel::BuildInternalPorts(*ConfigXml, zel::ComPortType(CurrentDeviceType),
                                        LinkKind == lkModem);
    }
    terminalPage->ShowPorts(ports);
    // The link stays open, also after a failed read: the terminal still works.
    ShowPage(zel::PageId::terminalPage);
    if (!link.Read) ShowDeviceFailure(link.Error);
    terminalPage->FocusTerminal();
    Terminal.Start();
}

void TMainForm::InternalComPortCBChange() {
    terminalPage->OfferOpenForChoice();
    terminalPage->FocusTerminal();
}

void TMainForm::OpenComChannelBTNClick() {
    if (!terminalPage->PortChosen() || !TerminalThread.Running()) return;
    if (ConfigXml == nullptr) return;
    const std::string port = terminalPage->ChosenPort();
    zel::PassThroughSettings settings;
    // A port a configured sensor uses opens with that sensor's own settings.
    if (zel::PassThroughAsksSettings(ConfigXml->DeviceType, port) &&
        !zel::SensorOnPort(*ConfigXml, port)) {
        TComDirectBaudrateForm dialog(settings.Mode, settings.Baud, port, this);
        if (!UiSeams().Dialogs->Run(dialog)) return;
    }
    settings =
        zel::DeviceSettings(ConfigXml->DeviceType, ConfigXml->Major, ConfigXml->Minor, settings);
    if (!Terminal.OpenPort(zel::ReadInt(port, 0), settings.Baud, settings.Mode)) return;
    terminalPage->FocusTerminal();
}

void TMainForm::CloseComChannelBTNClick() { Terminal.ClosePort(); }

void TMainForm::TerminalCancelBTNClick() {
    LeaveTerminal([this] { LinkChoiceReturn(); });
}

void TMainForm::LeaveTerminal(std::function<void()> leave) {
    TerminalThread.Stop();
    // The internal port is closed by an exchange of its own, after any running one.
    if (activity_.Busy()) CancelRequested = true;
    WhenDeviceIdle([this, leave = std::move(leave)] {
        if (ConfigXml && ConfigXml->DeviceInterface) {
            bool closed = false;
            {
                zel::BusyCursor busy;
                zel::DeviceBusy call(activity_);
                closed = ConfigXml->CloseInternalCom();
            }
            if (!closed) ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
        }
        LeaveDevicePage(leave);
    });
}
