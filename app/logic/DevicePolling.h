#pragma once
// What the workflows behind a refreshing device page share: the window they run in (whether a
// device call is under way, the event pump, the clock, the busy cursor), a pause that keeps the
// window responsive, and one exchange of a worker's step with the device.

#include <functional>
#include <string>

#include "app/logic/DeviceActivity.h"
#include "app/logic/Metronome.h"
#include "platform/Clock.h"

namespace zel {

struct PollingHost {
    // Whether a device call is on the stack; a worker's own calls are marked on it.
    DeviceActivity* Activity = nullptr;
    // The clock the pauses are timed on.
    std::function<Clock&()> Time;
    // Serves the window: the pending events, or events for at most `upTo` when it is above zero.
    std::function<void(Millis upTo)> Pump;
    // Runs `action` once no device call is on the stack any more (at once when none is).
    std::function<void(std::function<void()>)> WhenIdle;
    // Runs `work` with the busy cursor shown.
    std::function<void(const std::function<void()>&)> Busy;
    // How many times a device page was left while a call ran (that call was abandoned); none
    // counted when empty.
    std::function<unsigned()> LeaveCount;
    // Runs a worker's step; what it throws is shown instead of escaping the event loop.
    std::function<void(const std::function<void()>&)> Step;
};

// A host that serves no window, for tests: no pump, the default clock, idle at once.
PollingHost QuietHost(DeviceActivity& activity);

// Waits `pause` on the host's clock with the window responsive; false when `worker` (if any)
// was stopped meanwhile.
bool PauseWithPump(const PollingHost& host, Millis pause, const Metronome* worker);

enum class PollOutcome {
    Done,
    Failed,   // the device refused; its text was shown (at most once with `errorShown`)
    Stopped,  // the worker was stopped while the device answered: nothing more to do
};

// One exchange of `worker`'s step with the device: `call` (true on success) as a device call
// under the busy cursor, then whether the worker still runs and its page was not left; then
// `shownEitherWay` (when given); a failure's `errorText()` goes to `showError`, only while
// `*errorShown` is false when given (which it then sets).
PollOutcome PollDevice(const PollingHost& host, const Metronome& worker,
                       const std::function<bool()>& call,
                       const std::function<std::string()>& errorText,
                       const std::function<void(const std::string&)>& showError,
                       bool* errorShown = nullptr,
                       const std::function<void()>& shownEitherWay = {});

}  // namespace zel
