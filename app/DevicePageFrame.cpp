/*
 * Implements the services the device-page views share. Branches are wrapped so that each starts
 * its own operation when the dispatcher runs it. Connecting runs DevicePageConnect under a
 * WorkflowView. Leaving and the ways back go through the window or the link choice.
 */
#include "app/DevicePageFrame.h"

#include <stdexcept>

#include "app/WorkflowView.h"
#include "model/ZelConfigXml.h"
#include "ui/BusyCursor.h"

namespace zel {

DevicePageFrame::DevicePageFrame(WindowServices& window, LinkChoiceFlow& linkChoice)
    : window_(window), linkChoice_(linkChoice) {}

TZelConfigXml& DevicePageFrame::Document() const {
    TZelConfigXml* document = window_.Document();
    // Throws std::logic_error when the window holds no document, instead of returning a null
    // reference.
    if (document == nullptr) throw std::logic_error("no configuration document");
    return *document;
}

void DevicePageFrame::SetBranch(int mode, std::function<void(const OperationToken&)> branch) const {
    // The operation is started when the dispatcher runs the branch, not when it is registered;
    // without a token the branch is silently skipped.
    linkChoice_.SetOperationBranch(mode, [this, branch = std::move(branch)] {
        const OperationToken operation = window_.StartOperation();
        if (operation) branch(operation);
    });
}

void DevicePageFrame::ChooseLinkFor(int mode) const { linkChoice_.ChooseLinkFor(mode); }

void DevicePageFrame::GoBack(Back back) const {
    if (back == Back::LinkChoice)
        linkChoice_.LinkChoiceReturn();
    else
        window_.MainMenuReturn();
}

DevicePageLink DevicePageFrame::ConnectDevicePage(const DevicePageRequest& request,
                                                  const OperationToken& operation) const {
    DevicePageConnect connect(Document(), window_.Catalogue(), window_.Link(), operation);
    WorkflowView view(window_);
    const DevicePageLink link = connect.Run(request, view);
    // The wait page's view is finished before the link is returned; its result is not used here,
    // and callers read link.Ended instead.
    view.Finish();
    return link;
}

void DevicePageFrame::LeaveTo(Back back) const {
    window_.LeaveDevicePage([this, back] { GoBack(back); });
}

void DevicePageFrame::ShowError(const std::string& text) const {
    // The arrow cursor is shown over any busy cursor while the box is open.
    ArrowCursor arrow;
    window_.ShowMessage(text, MessageBoxes::Kind::Error);
}

void DevicePageFrame::ShowNotice(const std::string& text) const {
    ArrowCursor arrow;
    window_.ShowMessage(text, MessageBoxes::Kind::Information);
}

bool DevicePageRefused(const DevicePageFrame& frame, const DevicePageOutcome& outcome) {
    // Shown returns false and does nothing. Left returns true without a box or a way back. Refused
    // shows the failure and returns to the link choice.
    switch (outcome.Ended) {
        case DevicePageOutcome::Result::Shown:
            return false;
        case DevicePageOutcome::Result::Left:
            return true;
        case DevicePageOutcome::Result::Refused:
            break;
    }
    frame.Window().ShowDeviceFailure(outcome.Error, outcome.Cancelled);
    frame.GoBack(DevicePageFrame::Back::LinkChoice);
    return true;
}

}  // namespace zel
