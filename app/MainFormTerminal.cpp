// The terminal page: the dispatcher's branch that connects and lists the device's internal
// ports, the worker's step that shows what the device sends, the pass-through to an internal
// port and the ways out, which close the link.
//
// Terminal traffic never reaches the communication log: users type the passwords of sensors
// and devices here.

#include <QComboBox>
#include <QPushButton>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/TerminalWidget.h"
#include "app/logic/InternalPorts.h"
#include "app/pages/TerminalPage.h"
#include "dialogs/ComDirectBaudrateForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/Numbers.h"
#include "ui/BusyCursor.h"
#include "ui/logic/MainGlobals.h"

namespace {

// A device that never stops sending still lets the window breathe between steps.
constexpr std::size_t kMostBytesPerStep = 4096;

}  // namespace

void TMainForm::TerminalBranch() {
    terminalPage->TerminalWND->clear();
    // The 717 and 6912 families have no internal ports: nothing to read.
    const bool hasPorts = ConfigXml->DeviceFamily != 2 && ConfigXml->DeviceFamily != 3;
    const DevicePageLink link = ConnectDevicePage(hasPorts);
    if (DevicePageRefused(link.Connected, link.Left)) return;
    zel::InternalPortList ports;
    if (hasPorts && link.Read) {
        SelectConfiguredDeviceType();
        ports = zel::BuildInternalPorts(*ConfigXml, zel::ComPortType(CurrentDeviceType),
                                        LinkKind == lkModem);
    }
    terminalPage->ShowPorts(ports);
    // The link stays open, also after a failed read: the terminal still works.
    ShowPage(zel::PageId::terminalPage);
    if (!link.Read) ShowDeviceFailure(ConfigXml->LastError);
    terminalPage->TerminalWND->setFocus();
    TerminalThread.Start(Guard([this] { ReadTerminalInput(); }));
}

void TMainForm::ReadTerminalInput() {
    if (ConfigXml == nullptr) return;
    std::string received;
    std::uint8_t buffer[256];
    while (received.size() < kMostBytesPerStep) {
        const int n = ConfigXml->TerminalRead(buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    if (!received.empty()) terminalPage->TerminalWND->Receive(received);
}

void TMainForm::InternalComPortCBChange() {
    terminalPage->OpenComChannelBTN->setEnabled(terminalPage->InternalComPortCB->currentIndex() >
                                                0);
    terminalPage->TerminalWND->setFocus();
}

void TMainForm::OpenComChannelBTNClick() {
    if (terminalPage->InternalComPortCB->currentIndex() < 1 || !TerminalThread.Running()) return;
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
    bool opened = false;
    bool left = false;
    TerminalThread.Pause();
    {
        zel::BusyCursor busy;
        zel::DeviceCall call(*this);
        opened = ConfigXml->OpenInternalCom(zel::ReadInt(port, 0), settings.Baud, settings.Mode);
        left = call.Abandoned();
    }
    TerminalThread.Resume();
    if (left) return;
    if (!opened) {
        ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
    } else {
        terminalPage->CloseComChannelBTN->setEnabled(true);
        terminalPage->OpenComChannelBTN->setEnabled(false);
    }
    terminalPage->TerminalWND->setFocus();
}

void TMainForm::CloseComChannelBTNClick() {
    if (!TerminalThread.Running() || ConfigXml == nullptr) return;
    bool closed = false;
    bool left = false;
    TerminalThread.Pause();
    {
        zel::BusyCursor busy;
        zel::DeviceCall call(*this);
        closed = ConfigXml->CloseInternalCom();
        left = call.Abandoned();
    }
    TerminalThread.Resume();
    if (left) return;
    if (!closed) {
        ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
        return;
    }
    terminalPage->InternalComPortCB->setCurrentIndex(0);
    terminalPage->OpenComChannelBTN->setEnabled(false);
    terminalPage->CloseComChannelBTN->setEnabled(false);
}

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
