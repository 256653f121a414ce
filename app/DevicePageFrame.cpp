#include "app/DevicePageFrame.h"

#include <QCoreApplication>
#include <stdexcept>

#include "app/WorkflowView.h"
#include "model/ZelConfigXml.h"
#include "ui/BusyCursor.h"

namespace zel {

DevicePageFrame::DevicePageFrame(TMainForm& form, const DocumentSlot& document,
                                 std::atomic<bool>& cancel, Clock* const& clock)
    : form_(form), document_(document), cancel_(cancel), clock_(clock) {}

TZelConfigXml& DevicePageFrame::Document() const {
    if (!document_) throw std::logic_error("no configuration document");
    return *document_;
}

void DevicePageFrame::SetBranch(int mode, std::function<void()> branch) const {
    form_.SetOperationBranch(mode, std::move(branch));
}

DevicePageLink DevicePageFrame::ConnectDevicePage(const DevicePageRequest& request) const {
    DevicePageConnect connect(Document(), TMainForm::CurrentLink(), cancel_);
    WorkflowView view(form_);
    const DevicePageLink link = connect.Run(request, view);
    view.Finish();
    return link;
}

void DevicePageFrame::LeaveTo(void (TMainForm::*back)()) const {
    form_.LeaveDevicePage([this, back] { (form_.*back)(); });
}

void DevicePageFrame::ShowError(const std::string& text) const {
    ArrowCursor arrow;
    form_.ShowMessage(text, MessageBoxes::Kind::Error);
}

DeviceActivity& DevicePageFrame::Activity() { return form_.Activity(); }

Clock& DevicePageFrame::Time() { return *clock_; }

void DevicePageFrame::Pump(Millis upTo) {
    if (upTo > Millis::zero())
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(upTo.count()));
    else
        QCoreApplication::processEvents();
}

void DevicePageFrame::WhenIdle(std::function<void()> action) {
    form_.WhenDeviceIdle(std::move(action));
}

void DevicePageFrame::Busy(const std::function<void()>& work) {
    BusyCursor busy;
    work();
}

unsigned DevicePageFrame::LeaveCount() const { return form_.LeaveRequests(); }

void DevicePageFrame::Step(const std::function<void()>& step) { form_.Guard(step)(); }

bool DevicePageRefused(TMainForm& form, const DevicePageOutcome& outcome) {
    switch (outcome.Ended) {
        case DevicePageOutcome::Result::Shown:
            return false;
        case DevicePageOutcome::Result::Left:
            return true;
        case DevicePageOutcome::Result::Refused:
            break;
    }
    form.ShowDeviceFailure(outcome.Error);
    form.LinkChoiceReturn();
    return true;
}

}  // namespace zel
