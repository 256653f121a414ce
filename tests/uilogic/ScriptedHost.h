#pragma once
// The window a watch runs in, as a test scripts it: idle at once, the test's clock, the cancel
// flag of the test's links (its own when none is given), and what the user does while the
// device answers (after each call under the busy cursor) or while the window is served.

#include <atomic>
#include <functional>
#include <utility>

#include "app/logic/workflows/DevicePolling.h"
#include "app/logic/workflows/OperationToken.h"
#include "platform/Clock.h"

namespace zel::test {

class ScriptedHost final : public PollingHost {
public:
    ScriptedHost() : cancel_(ownCancel_) {}
    explicit ScriptedHost(std::atomic<bool>& cancel) : cancel_(cancel) {}

    DeviceActivity& Activity() override { return activity; }
    Clock& Time() override { return *clock; }
    void Pump(Millis upTo) override {
        if (pump) pump(upTo);
    }
    void WhenIdle(std::function<void()> action) override { activity.WhenIdle(std::move(action)); }
    void Busy(const std::function<void()>& work) override {
        work();
        if (afterBusy) afterBusy();
    }
    unsigned LeaveCount() const override { return leaves; }
    void Step(const std::function<void()>& step) override { step(); }
    OperationToken StartOperation() override { return OperationToken::Start(activity, cancel_); }
    void CancelDeviceCall() override { cancel_ = true; }

    DeviceActivity activity;
    Clock* clock = &DefaultClock();
    std::function<void(Millis upTo)> pump;
    std::function<void()> afterBusy;
    // How often the user left a device page.
    unsigned leaves = 0;

private:
    std::atomic<bool> ownCancel_{false};
    std::atomic<bool>& cancel_;
};

}  // namespace zel::test
