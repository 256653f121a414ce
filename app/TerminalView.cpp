/*
 * Connects the terminal page to a TerminalSession. The constructor builds the session over the
 * frame's document slot and the window, with this view as its listener and a QtStepTimer. It also
 * registers the terminal branch and hooks up the page's buttons and typed bytes. The branch
 * connects, reads the configuration only for families with internal ports, shows the page even
 * when that read fails, and then starts the session. Opening a port asks for pass-through settings
 * only where needed. Both ways out close the session first, then leave the device page, then go
 * back.
 */
#include "app/TerminalView.h"

#include <cstdint>
#include <utility>

#include "app/DevicePageFrame.h"
#include "app/QtStepTimer.h"
#include "app/WindowServices.h"
#include "app/logic/rules/InternalPorts.h"
#include "app/pages/MenuPages.h"
#include "app/pages/TerminalPage.h"
#include "dialogs/ComDirectBaudrateForm.h"
#include "model/ZelConfigXml.h"
#include "platform/Numbers.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

TerminalView::TerminalView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent),
      frame_(frame),
      window_(frame.Window()),
      page_(frame.PageAt<TerminalPage>(PageId::terminalPage)),
      session_(frame.Slot(), frame.Window(), *this, std::make_unique<QtStepTimer>()) {
    setObjectName("TerminalView");
    frame.SetBranch(omTerminal,
                    [this](const OperationToken& operation) { TerminalBranch(operation); });
    frame.OnIntent(this, &frame.PageAt<MaintenancePage>(PageId::settingsPage),
                   &MaintenancePage::TerminalRequested,
                   [this] { frame_.ChooseLinkFor(omTerminal); });
    // Each typed byte is written to the device through the slot, one byte per call; with an empty
    // slot the byte is dropped.
    frame.OnIntent(this, &page_, &TerminalPage::ByteTyped, [this](std::uint8_t byte) {
        if (frame_.Slot()) frame_.Slot()->TerminalWrite(&byte, 1);
    });
    frame.OnIntent(this, &page_, &TerminalPage::PortChoiceMade,
                   [this] { InternalComPortCBChange(); });
    frame.OnIntent(this, &page_, &TerminalPage::OpenPortRequested,
                   [this] { OpenComChannelBTNClick(); });
    frame.OnIntent(this, &page_, &TerminalPage::ClosePortRequested,
                   [this] { CloseComChannelBTNClick(); });
    // CancelPressed is declared on Page, so the page is cast to its Page base for the member
    // pointer to match.
    frame.OnIntent(this, static_cast<Page*>(&page_), &Page::CancelPressed,
                   [this] { TerminalCancelBTNClick(); });
    frame.OnIntent(this, &page_, &TerminalPage::MainMenuRequested,
                   [this] { MainMenuTerminalBTNClick(); });
}

// The listener calls here and below forward what the session reports: received bytes and port
// state go to the page, errors and notices to the frame.
void TerminalView::Received(const std::string& bytes) { page_.ShowReceived(bytes); }

void TerminalView::Error(const std::string& text) { frame_.ShowError(text); }

void TerminalView::Notice(const std::string& text) { frame_.ShowNotice(text); }

void TerminalView::PortOpened() { page_.ShowPortOpen(); }

void TerminalView::PortClosed() { page_.ShowPortClosed(); }

void TerminalView::TerminalBranch(const OperationToken& operation) {
    TZelConfigXml& document = frame_.Document();
    // The page is cleared before connecting, so text from an earlier session is not shown during
    // this one.
    page_.ClearTerminal();
    // A family without internal ports: nothing to read.
    const bool hasPorts = TerminalSession::HasInternalPorts(document);
    DevicePageRequest request;
    request.ReadConfiguration = hasPorts;
    // The terminal works on the bare link too: a failed read is only shown.
    request.ReadRequired = false;
    const DevicePageLink link = frame_.ConnectDevicePage(request, operation);
    if (DevicePageRefused(frame_, link)) return;
    InternalPortList ports;
    // Internal ports are built only when the family has them and the read succeeded; otherwise the
    // page gets an empty list.
    if (hasPorts && link.Read) {
        window_.SelectConfiguredDeviceType();
        ports = BuildInternalPorts(frame_.Document(), ComPortType(window_.Mask()),
                                   window_.Link().Kind == lkModem);
    }
    page_.ShowPorts(ports);
    // The link stays open, also after a failed read: the terminal still works.
    window_.ShowPage(PageId::terminalPage);
    // Any read failure is shown only after the switch to the terminal page.
    if (!link.Read) window_.ShowDeviceFailure(link.Error, link.Cancelled);
    page_.FocusTerminal();
    // The session starts last, once the page is shown and focused.
    session_.Start();
}

void TerminalView::InternalComPortCBChange() {
    page_.OfferOpenForChoice();
    page_.FocusTerminal();
}

void TerminalView::OpenComChannelBTNClick() {
    // Nothing happens without a chosen port or while the session's worker is not running.
    if (!page_.PortChosen() || !session_.Worker().Running()) return;
    const TZelConfigXml* document = frame_.Slot().get();
    if (document == nullptr) return;
    const std::string port = page_.ChosenPort();
    PassThroughSettings settings;
    // A port a configured sensor uses opens with that sensor's own settings.
    if (PassThroughAsksSettings(document->DeviceType, port) && !SensorOnPort(*document, port)) {
        TComDirectBaudrateForm dialog(settings.Mode, settings.Baud, window_.Mask(),
                                      window_.Catalogue(), port, window_.Widget());
        if (!window_.UiSeams().Dialogs->Run(dialog)) return;
    }
    // Whatever the dialog set, or the PassThroughSettings defaults when it did not run, goes
    // through DeviceSettings with the device type and version, and its result opens the port.
    settings = DeviceSettings(document->DeviceType, document->Major, document->Minor, settings,
                              window_.Catalogue());
    // The port text is read as a number with 0 as the fallback; if OpenPort fails, the focus is
    // left where it is.
    if (!session_.OpenPort(ReadInt(port, 0), settings.Baud, settings.Mode)) return;
    page_.FocusTerminal();
}

void TerminalView::CloseComChannelBTNClick() { session_.ClosePort(); }

void TerminalView::TerminalCancelBTNClick() {
    LeaveTerminal([this] { frame_.GoBack(DevicePageFrame::Back::LinkChoice); });
}

void TerminalView::MainMenuTerminalBTNClick() {
    LeaveTerminal([this] { frame_.GoBack(DevicePageFrame::Back::MainMenu); });
}

void TerminalView::LeaveTerminal(std::function<void()> leave) {
    // The link is left and `leave` run only from the continuation handed to Close, so going back
    // follows the session's closing.
    session_.Close([this, leave = std::move(leave)] { window_.LeaveDevicePage(leave); });
}

}  // namespace zel
