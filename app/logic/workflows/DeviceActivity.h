#pragma once
// Whether a device call is on the window thread's stack. Device operations pump events while
// they wait, so a click or a close can arrive in the middle of one; handlers ask Busy() and
// defer what must not happen under a running exchange until the outermost call has returned.

#include <functional>
#include <vector>

namespace zel {

class DeviceActivity {
public:
    DeviceActivity() = default;
    DeviceActivity(const DeviceActivity&) = delete;
    DeviceActivity& operator=(const DeviceActivity&) = delete;

    bool Busy() const { return depth_ > 0; }

    // Runs `step` once the outermost device call has returned; at once when none runs.
    // Steps must not throw.
    void WhenIdle(std::function<void()> step);

private:
    friend class DeviceBusy;
    void Enter() { ++depth_; }
    void Leave() noexcept;

    int depth_ = 0;
    std::vector<std::function<void()>> pending_;
};

// Marks one device call for its scope; calls nest.
class DeviceBusy {
public:
    explicit DeviceBusy(DeviceActivity& activity) : activity_(activity) { activity_.Enter(); }
    ~DeviceBusy() { activity_.Leave(); }
    DeviceBusy(const DeviceBusy&) = delete;
    DeviceBusy& operator=(const DeviceBusy&) = delete;

private:
    DeviceActivity& activity_;
};

}  // namespace zel
