/*
 * Builds test hosts and runs the two pieces every polling page uses: a pause that keeps pumping
 * events, and one guarded exchange whose result is dropped once its page was left or its worker
 * stopped.
 */
#include "app/logic/DevicePolling.h"

namespace zel {

PollingHost QuietHost(DeviceActivity& activity) {
    PollingHost host;
    host.Activity = &activity;
    host.Time = []() -> Clock& { return DefaultClock(); };
    host.Pump = [](Millis) {};
    // Captures `activity` by reference, so it must outlive the host.
    host.WhenIdle = [&activity](std::function<void()> action) {
        activity.WhenIdle(std::move(action));
    };
    host.Busy = [](const std::function<void()>& work) { work(); };
    host.Step = [](const std::function<void()>& step) { step(); };
    return host;
}

bool PauseWithPump(const PollingHost& host, Millis pause, const Metronome* worker) {
    Clock& clock = host.Time();
    const SteadyTime start = clock.Now();
    for (Millis waited{}; waited < pause;
         waited = std::chrono::duration_cast<Millis>(clock.Now() - start)) {
        host.Pump(pause - waited);
        if (worker != nullptr && !worker->Running()) return false;
    }
    return worker == nullptr || worker->Running();
}

PollOutcome PollDevice(const PollingHost& host, const Metronome& worker,
                       const std::function<bool()>& call,
                       const std::function<std::string()>& errorText,
                       const std::function<void(const std::string&)>& showError, bool* errorShown,
                       const std::function<void()>& shownEitherWay) {
    // Leaves are counted before the call, so a different count afterwards shows the page was left
    // during it.
    const unsigned leaves = host.LeaveCount ? host.LeaveCount() : 0;
    bool ok = false;
    host.Busy([&] {
        DeviceBusy busy(*host.Activity);
        ok = call();
    });
    const bool left = host.LeaveCount && host.LeaveCount() != leaves;
    if (left || !worker.Running()) return PollOutcome::Stopped;
    if (shownEitherWay) shownEitherWay();
    if (ok) return PollOutcome::Done;
    if (errorShown == nullptr || !*errorShown) {
        if (errorShown != nullptr) *errorShown = true;
        showError(errorText());
    }
    return PollOutcome::Failed;
}

}  // namespace zel
