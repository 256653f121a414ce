#include "app/DevicePageFrame.h"

#include <QCoreApplication>
#include <stdexcept>

#include "app/WorkflowView.h"
#include "model/ZelConfigXml.h"
#include "ui/BusyCursor.h"

namespace zel {

DevicePageFrame::DevicePageFrame(TMainForm& form, LinkChoiceFlow& linkChoice,
                                 const DocumentSlot& document, std::atomic<bool>& cancel,
                                 Clock* const& clock)
    : form_(form), linkChoice_(linkChoice), document_(document), cancel_(cancel), clock_(clock) {}

TZelConfigXml& DevicePageFrame::Document() const {
    if (!document_) throw std::logic_error("no configuration document");
    return *document_;
}

void DevicePageFrame::SetBranch(int mode, std::function<void(const OperationToken&)> branch) {
    linkChoice_.SetOperationBranch(mode, [this, branch = std::move(branch)] {
        const OperationToken operation = StartOperation();
        if (operation) branch(operation);
    });
}

void DevicePageFrame::ChooseLinkFor(int mode) const { linkChoice_.ChooseLinkFor(mode); }

void DevicePageFrame::ShowMessage(const std::string& text, MessageBoxes::Kind kind) const {
    form_.ShowMessage(text, kind);
}

void DevicePageFrame::ShowDeviceFailure(const std::string& text, bool cancelled) const {
    form_.ShowDeviceFailure(text, cancelled);
}

void DevicePageFrame::SetStationCaption(const std::string& name) const {
    form_.SetStationCaption(name);
}

void DevicePageFrame::FillSensorLists() const { form_.FillSensorLists(); }

void DevicePageFrame::FillOutputLists() const { form_.FillOutputLists(); }

void DevicePageFrame::GoBack(Back back) const {
    if (back == Back::LinkChoice)
        linkChoice_.LinkChoiceReturn();
    else
        form_.MainMenuReturn();
}

DevicePageLink DevicePageFrame::ConnectDevicePage(const DevicePageRequest& request,
                                                  const OperationToken& operation) const {
    DevicePageConnect connect(Document(), Link(), operation);
    WorkflowView view(form_);
    const DevicePageLink link = connect.Run(request, view);
    view.Finish();
    return link;
}

void DevicePageFrame::LeaveTo(Back back) const {
    form_.LeaveDevicePage([this, back] { GoBack(back); });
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

OperationToken DevicePageFrame::StartOperation() { return form_.StartOperation(); }

void DevicePageFrame::CancelDeviceCall() { cancel_ = true; }

bool DevicePageRefused(const DevicePageFrame& frame, const DevicePageOutcome& outcome) {
    switch (outcome.Ended) {
        case DevicePageOutcome::Result::Shown:
            return false;
        case DevicePageOutcome::Result::Left:
            return true;
        case DevicePageOutcome::Result::Refused:
            break;
    }
    frame.ShowDeviceFailure(outcome.Error, outcome.Cancelled);
    frame.GoBack(DevicePageFrame::Back::LinkChoice);
    return true;
}

}  // namespace zel
