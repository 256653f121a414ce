#include "app/WorkflowView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "app/MainForm.h"
#include "app/logic/rules/UnsavedChanges.h"
#include "app/pages/WaitPage.h"
#include "platform/MessageText.h"
#include "ui/QtText.h"

namespace zel {

void WorkflowView::Status(std::string_view statusKey) {
    if (operation_) {
        operation_->Status(statusKey);
        return;
    }
    operation_.emplace(form_, statusKey);
}

void WorkflowView::CancelLocked(std::string_view reasonKey) {
    form_.waitPage->DisableCancel(reasonKey);
}

void WorkflowView::ItemsReplacing() { form_.ResetPageModels(); }

void WorkflowView::FillsIn(const TZelConfigXml& document, const std::function<void()>& fill) {
    // Only the window's own document has edits to keep apart.
    std::optional<UnsavedChanges::Rebuild> rebuild;
    if (&document == form_.configXml_.get()) rebuild.emplace(form_.unsaved_, &document);
    fill();
}

void WorkflowView::ConfigurationKept() { form_.MarkConfigurationKept(); }

bool WorkflowView::ConfirmKey(std::string_view questionKey) {
    return form_.AskYesNo(Text(questionKey));
}

void WorkflowView::StationNamed(const std::string& name) {
    form_.StationCaptionLabel->setText(Q(name));
}

void WorkflowView::TransferStarted() { form_.StartTransferProgress(); }

void WorkflowView::TransferEnded() {
    form_.StopTransferProgress();
    // The final counts.
    form_.UpdateTransferProgress();
}

void WorkflowView::Copied(std::string_view statusKey, std::uint64_t kilobytes) {
    form_.waitPage->ShowStatusText(Text(statusKey) + " (" + std::to_string(kilobytes) + " KB)");
    QCoreApplication::processEvents();
}

bool WorkflowView::Abandoned() const { return operation_ && operation_->Abandoned(); }

bool WorkflowView::Finish() {
    const bool left = Abandoned();
    operation_.reset();
    form_.waitPage->EnableCancel();
    return left;
}

}  // namespace zel
