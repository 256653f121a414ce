// The device-operation frame of the main window: the device side's hooks, leaving a device
// page while a call runs, exchanges that wait for the running call, stopping the workers and
// the transfer progress.

#include <QCoreApplication>
#include <QTimer>
#include <utility>

#include "app/DevicePages.h"
#include "app/DialogPrompts.h"
#include "app/MainForm.h"
#include "app/pages/WaitPage.h"
#include "exchange/DeviceSideHooks.h"
#include "link/LinkGlobals.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/logic/MainGlobals.h"

namespace {

struct Counters {
    double Done;
    double Total;
};

// The progress counters of the document's link; -1 each without a link.
Counters TransferCounters(const TZelConfigXml* document) {
    if (document == nullptr || !document->DeviceInterface) return {-1, -1};
    const TZelInterface& link = *document->DeviceInterface;
    return {static_cast<double>(link.GetBytesTransferred()),
            static_cast<double>(link.GetTotalBytes())};
}

}  // namespace

void TMainForm::InstallDeviceHooks() {
    prompts_ = std::make_unique<zel::DialogPrompts>(*this, UiSeams());
    zel::DeviceSideHooks hooks;
    // Every wait for the device keeps the window alive (and its Cancel usable). The
    // communication log is the program's own by default.
    hooks.PrepareLink = [](TZelInterface& link) {
        link.SetPump([] { QCoreApplication::processEvents(); });
    };
    hooks.Prompts = prompts_.get();
    zel::SetDeviceSideHooks(std::move(hooks));
    zel::SetLinkNotify([this](const std::string& message) {
        ShowMessage(message, zel::MessageBoxes::Kind::Warning);
    });
}

void TMainForm::RemoveDeviceHooks() {
    zel::SetLinkNotify(nullptr);
    if (zel::GetDeviceSideHooks().Prompts == prompts_.get()) zel::SetDeviceSideHooks({});
}

void TMainForm::LeaveDevicePage(std::function<void()> leave) {
    const auto closeAndLeave = [this, leave = std::move(leave)] {
        if (ConfigXml) ConfigXml->CloseInterface();
        leave();
    };
    if (!activity_.Busy()) {
        closeAndLeave();
        return;
    }
    // The link stays until the call using it has returned; the cancel flag makes that soon.
    CancelRequested = true;
    ++leaveRequests_;
    WhenDeviceIdle(closeAndLeave);
}

zel::OperationToken TMainForm::StartOperation() {
    return zel::OperationToken::Start(activity_, CancelRequested);
}

void TMainForm::ShowDeviceFailure(const std::string& text, bool cancelled) {
    // The user answered Yes to cancelling the operation and quitting.
    if (cancelled && closePending_) return;
    // A cancel is no error; its text is the workflow's own.
    ShowMessage(text,
                cancelled ? zel::MessageBoxes::Kind::Information : zel::MessageBoxes::Kind::Error);
}

void TMainForm::WhenDeviceIdle(std::function<void()> action) {
    if (!activity_.Busy()) {
        action();
        return;
    }
    activity_.WhenIdle([this, action = std::move(action)] {
        // From the event loop, after the call has unwound completely; a call that started
        // meanwhile is waited for too.
        QTimer::singleShot(0, this, Guard([this, action] { WhenDeviceIdle(action); }));
    });
}

void TMainForm::UpdateTransferProgress() {
    const Counters counters = TransferCounters(ConfigXml);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(clock_->Now() - TransferStartTime);
    const zel::ProgressTexts shown =
        waitPage->ShowProgress(counters.Done, counters.Total, elapsed, OperationMode);
    if (!shown.Moving) {
        TransferStartTime = clock_->Now();
        return;
    }
    waitPage->repaint();
    // The window is shown (not raised over the user's other windows) and kept responsive.
    show();
    QCoreApplication::processEvents();
}

void TMainForm::StartTransferProgress() {
    TransferStartTime = clock_->Now();
    BytesTransmittedThread.Start(Guard([this] { UpdateTransferProgress(); }));
}

void TMainForm::StopTransferProgress() { BytesTransmittedThread.Stop(); }

void TMainForm::StopAllWorkers() {
    devicePages_->StopWatches();
    BytesTransmittedThread.Stop();
}
