/*
 * Turns a workflow's reports into window actions. The first Status creates the DeviceOperation,
 * which lives in operation_ until Finish resets it; later Status calls only pass the new key to
 * it. The other reports go to WindowServices or to the wait page. Finish reads Abandoned before
 * the reset because only the operation knows the answer.
 */
#include "app/WorkflowView.h"

#include <QCoreApplication>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/WindowServices.h"
#include "app/pages/WaitPage.h"
#include "platform/MessageText.h"

namespace zel {

namespace {

WaitPage& WaitPageOf(const WindowServices& window) {
    return window.PageAt<WaitPage>(PageId::waitPage);
}

}  // namespace

void WorkflowView::Status(std::string_view statusKey) {
    if (operation_) {
        operation_->Status(statusKey);
        return;
    }
    operation_.emplace(window_, statusKey);
}

void WorkflowView::CancelLocked(std::string_view reasonKey) {
    WaitPageOf(window_).DisableCancel(reasonKey);
}

void WorkflowView::ItemsReplacing() { window_.ResetPageModels(); }

void WorkflowView::FillsIn(const TZelConfigXml& document, const std::function<void()>& fill) {
    window_.FillsIn(document, fill);
}

void WorkflowView::ConfigurationKept() { window_.MarkConfigurationKept(); }

bool WorkflowView::ConfirmKey(std::string_view questionKey) {
    return window_.AskYesNo(Text(questionKey));
}

void WorkflowView::StationNamed(const std::string& name) { window_.SetStationCaption(name); }

void WorkflowView::TransferStarted() { window_.StartTransferProgress(); }

void WorkflowView::TransferEnded() {
    window_.StopTransferProgress();
    // The final counts.
    window_.UpdateTransferProgress();
}

void WorkflowView::Copied(std::string_view statusKey, std::uint64_t kilobytes) {
    WaitPageOf(window_).ShowStatusText(Text(statusKey) + " (" + std::to_string(kilobytes) + " KB)");
    // Handles pending events so that the new count is drawn while a long copy still holds control.
    QCoreApplication::processEvents();
}

bool WorkflowView::Abandoned() const { return operation_ && operation_->Abandoned(); }

bool WorkflowView::Finish() {
    const bool left = Abandoned();
    operation_.reset();
    // Cancel may have been disabled by CancelLocked during the operation; it is enabled again for
    // the next one.
    WaitPageOf(window_).EnableCancel();
    return left;
}

}  // namespace zel
