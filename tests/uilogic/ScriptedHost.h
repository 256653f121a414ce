#pragma once
// The window a watch runs in, as a test scripts it: idle at once, the test's clock, and what
// the user does while the device answers (after each call under the busy cursor) or while the
// window is served.

#include <functional>
#include <utility>

#include "app/logic/workflows/DevicePolling.h"
#include "platform/Clock.h"

namespace zel::test {

class ScriptedHost final : public PollingHost {
public:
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

    DeviceActivity activity;
    Clock* clock = &DefaultClock();
    std::function<void(Millis upTo)> pump;
    std::function<void()> afterBusy;
    // How often the user left a device page.
    unsigned leaves = 0;
};

}  // namespace zel::test
