/*
 * Sets up a device operation's scope. The members are built in declaration order: the busy cursor
 * first, then the device call, and the constructor body then shows the wait page. DeviceCall
 * detects a page left during the call by comparing the window's leave count with the value it took
 * at construction.
 */
#include "app/DeviceOperation.h"

#include <QWidget>

#include "app/WindowServices.h"
#include "app/pages/WaitPage.h"

namespace zel {

// busy_ marks the device call for the object's lifetime; leaveRequests_ snapshots the leave count
// at the start.
DeviceCall::DeviceCall(WindowServices& window)
    : window_(window), busy_(window.Activity()), leaveRequests_(window.LeaveCount()) {}

// One leave request during the call changes the count, and that is enough to count the call as
// abandoned.
bool DeviceCall::Abandoned() const { return window_.LeaveCount() != leaveRequests_; }

DeviceOperation::DeviceOperation(WindowServices& window, std::string_view statusKey)
    : window_(window), call_(window) {
    window_.PageAt<WaitPage>(PageId::waitPage).Begin(statusKey);
    window_.ShowPage(PageId::waitPage);
    // Drawn before the blocking call.
    window_.Widget()->repaint();
}

DeviceOperation::~DeviceOperation() = default;

void DeviceOperation::Status(std::string_view statusKey) {
    window_.PageAt<WaitPage>(PageId::waitPage).ShowStatusNow(statusKey);
}

}  // namespace zel
