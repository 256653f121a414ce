#pragma once
// What the watches behind a refreshing device page (actual values, terminal, GSM signal, GPS)
// share: the window they run in (which holds the cancel flag of the document's link), the
// window's document, a worker that runs their step, a pause that keeps the window responsive,
// and one exchange of a step with the device.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/logic/workflows/ConfigurationSlots.h"
#include "app/logic/workflows/DeviceActivity.h"
#include "app/logic/workflows/Metronome.h"
#include "app/logic/workflows/OperationToken.h"
#include "platform/Clock.h"

class TZelConfigXml;

namespace zel {

// The window a watch runs in: the device pages' frame in the program, a script in tests.
class PollingHost {
public:
    virtual ~PollingHost() = default;
    // Whether a device call is on the stack; a worker's own calls are marked on it.
    virtual DeviceActivity& Activity() = 0;
    // The clock the pauses are timed on.
    virtual Clock& Time() = 0;
    // Serves the window: the pending events, or events for at most `upTo` when it is above zero.
    virtual void Pump(Millis upTo) = 0;
    // Runs `action` once no device call is on the stack any more (at once when none is).
    virtual void WhenIdle(std::function<void()> action) = 0;
    // Runs `work` with the busy cursor shown.
    virtual void Busy(const std::function<void()>& work) = 0;
    // How many times a device page was left while a call ran (that call was abandoned).
    virtual unsigned LeaveCount() const = 0;
    // Runs a worker's step; what it throws is shown instead of escaping the event loop.
    virtual void Step(const std::function<void()>& step) = 0;
    // The one start of a device operation (zel::OperationToken): refused while a device call
    // is on the stack; otherwise the cancel flag lowered.
    virtual OperationToken StartOperation() = 0;
    // The device call under way is asked to end: the cancel flag raised, its waits end soon.
    virtual void CancelDeviceCall() = 0;
};

// What the four watches share. A watch lives as long as its window; its worker starts with a
// visit of the page and stops when the page is left.
class DeviceWatch {
public:
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // No further step; a running one finishes.
    void Stop() { worker_.Stop(); }

    Metronome& Worker() { return worker_; }
    const Metronome& Worker() const { return worker_; }

protected:
    DeviceWatch(const DocumentSlot& document, PollingHost& host, std::chrono::milliseconds period,
                std::unique_ptr<StepTimer> timer);
    ~DeviceWatch() = default;

    // `step` one period from now, and one period after each step returned, through the host.
    void StartSteps(std::function<void()> step);
    // The document, null when the window holds none.
    TZelConfigXml* Document() const { return document_.get(); }
    // Leaving the page: the worker stopped, a device call under way cancelled (its waits end
    // soon), and `whenIdle` run once that call has returned.
    void StopThen(std::function<void()> whenIdle);
    // Closes the document's internal port by a device call of its own; true when it closed or
    // no link is open.
    bool CloseInternalPort();

    PollingHost& host_;
    Metronome worker_;

private:
    const DocumentSlot& document_;
};

// `call` as a device call under the host's busy cursor; false when a device page was left
// meanwhile (the call was abandoned).
bool CallDevice(PollingHost& host, const std::function<void()>& call);

// Waits `pause` on the host's clock with the window responsive; false when `worker` (if any)
// was stopped meanwhile.
bool PauseWithPump(PollingHost& host, Millis pause, const Metronome* worker);

enum class PollOutcome {
    Done,
    Failed,   // the device refused; its text was shown (at most once with `errorShown`)
    Stopped,  // the worker was stopped while the device answered: nothing more to do
};

// One exchange of `worker`'s step with the device: `call` (true on success) as a device call
// under the busy cursor, then whether the worker still runs and its page was not left; then
// `shownEitherWay` (when given); a failure's `errorText()` goes to `showError`, only while
// `*errorShown` is false when given (which it then sets).
PollOutcome PollDevice(PollingHost& host, const Metronome& worker,
                       const std::function<bool()>& call,
                       const std::function<std::string()>& errorText,
                       const std::function<void(const std::string&)>& showError,
                       bool* errorShown = nullptr,
                       const std::function<void()>& shownEitherWay = {});

}  // namespace zel
