#pragma once
// One device operation's hold on the window's cancel flag. The window starts every device
// operation in one place (zel::PollingHost::StartOperation): refused while a device call is on
// the stack, whose cancel (a page left, the window closing) must stay raised until it has
// returned; otherwise the flag is lowered, so that an earlier operation's Cancel is not this
// one's, and the token hands it to the operation's link. Nothing else lowers the flag; what
// raises it (the wait page's Cancel, a page left, the close, a signal) only ever raises it.
//
//     const zel::OperationToken token = window.StartOperation();
//     if (!token) return;  // a device call runs
//     zel::ConfigurationRead read(document, link, token);
//     ...
//     const zel::OperationEnd end = token.End(document.LastError);

#include <atomic>
#include <string>
#include <string_view>

namespace zel {

class DeviceActivity;

// How an operation ended, as the window shows a failure: its text, and whether the user's
// Cancel during the operation ended it (shown as information, not as an error).
struct OperationEnd {
    bool Cancelled = false;
    std::string Text;
};

class OperationToken {
public:
    // Refused: no operation started.
    OperationToken() = default;

    // The one start: refused while `activity` has a device call on the stack; otherwise
    // `cancel` lowered and handed to the operation. Only the window's StartOperation (and a
    // test's stand-in for the window) calls it.
    static OperationToken Start(const DeviceActivity& activity, std::atomic<bool>& cancel);

    // Whether the operation may run.
    explicit operator bool() const { return cancel_ != nullptr; }

    // The flag the operation's link waits on; std::logic_error on a refused token.
    std::atomic<bool>& Flag() const;
    // The user's Cancel: the operation's waits end soon.
    void Cancel() const;
    // Whether Cancel was pressed since the operation started.
    bool Cancelled() const;
    // The operation's end: `failure`, or the text of `cancelKey` when it was cancelled.
    OperationEnd End(std::string failure, std::string_view cancelKey = "OPERATION_CANCELLED") const;

private:
    explicit OperationToken(std::atomic<bool>& cancel) : cancel_(&cancel) {}

    std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace zel
