#include "app/DeviceOperation.h"

#include "app/MainForm.h"
#include "app/pages/WaitPage.h"

namespace zel {

DeviceCall::DeviceCall(TMainForm& form)
    : form_(form), busy_(form.Activity()), leaveRequests_(form.LeaveRequests()) {}

bool DeviceCall::Abandoned() const { return form_.LeaveRequests() != leaveRequests_; }

DeviceOperation::DeviceOperation(TMainForm& form, std::string_view statusKey)
    : form_(form), call_(form) {
    form_.waitPage->Begin(statusKey);
    form_.ShowPage(PageId::waitPage);
    // Drawn before the blocking call.
    form_.repaint();
}

DeviceOperation::~DeviceOperation() = default;

void DeviceOperation::Status(std::string_view statusKey) {
    form_.waitPage->ShowStatusNow(statusKey);
}

}  // namespace zel
