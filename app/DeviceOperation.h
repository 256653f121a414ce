#pragma once
// One device operation of the main window, for its scope: the busy cursor, the wait page with
// the operation's status and a busy bar, Cancel usable, and the window painted before the
// first blocking call; and the operation marked as a device call on the stack (zel::DeviceBusy),
// so nothing replaces the document or closes the link under it. Its end restores the cursor;
// the operation then shows its result (unless Abandoned()).
//
// A workflow's zel::WorkflowView opens one at the workflow's first status and ends it in
// Finish(). A view that makes one document call of its own opens it around that call, as the
// GSM page's tests do (GsmView):
//
//     bool ok = false;
//     bool left = false;
//     {
//         zel::DeviceOperation operation(window, "SENDING");
//         ok = document.GsmTestSms();
//         left = operation.Abandoned();
//     }
//     if (!left) window.ShowMessage(ok ? zel::Text("TEST_SMS_SENDED") : document.LastError);

#include <string_view>

#include "app/logic/workflows/DeviceActivity.h"
#include "ui/BusyCursor.h"

namespace zel {

class WindowServices;

// A device call on the stack (zel::DeviceBusy) that knows whether the user left its page while
// it ran; each DeviceOperation is one. (A watch's step marks its calls itself: zel::CallDevice.)
class DeviceCall {
public:
    explicit DeviceCall(WindowServices& window);
    DeviceCall(const DeviceCall&) = delete;
    DeviceCall& operator=(const DeviceCall&) = delete;

    // The user left the call's page while it ran (its failure is then no news).
    bool Abandoned() const;

private:
    WindowServices& window_;
    DeviceBusy busy_;
    unsigned leaveRequests_;
};

class DeviceOperation {
public:
    DeviceOperation(WindowServices& window, std::string_view statusKey);
    ~DeviceOperation();
    DeviceOperation(const DeviceOperation&) = delete;
    DeviceOperation& operator=(const DeviceOperation&) = delete;

    // The next step's status on the wait page, painted at once.
    void Status(std::string_view statusKey);
    bool Abandoned() const { return call_.Abandoned(); }

private:
    WindowServices& window_;
    BusyCursor cursor_;
    DeviceCall call_;
};

}  // namespace zel
