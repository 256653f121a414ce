/*
 * The shared machinery of the device watches. Each worker tick runs through the host. Stopping
 * cancels a call that is under way and defers the follow-up until that call returns. CallDevice
 * spots an abandoned call by comparing the host's LeaveCount before and after. PauseWithPump keeps
 * the window served while it waits.
 */
#include "app/logic/workflows/DevicePolling.h"

#include <utility>

#include "model/ZelConfigXml.h"

namespace zel {

DeviceWatch::DeviceWatch(const DocumentSlot& document, PollingHost& host,
                         std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer)
    : host_(host), worker_(period, std::move(timer)), document_(document) {}

void DeviceWatch::StartSteps(std::function<void()> step) {
    // Going through host_.Step means a throwing step is shown rather than escaping the event loop.
    worker_.Start([this, step = std::move(step)] { host_.Step(step); });
}

void DeviceWatch::StopThen(std::function<void()> whenIdle) {
    worker_.Stop();
    // The cancel is raised only when a call is on the stack. whenIdle then runs after that call
    // returns, or at once if none is running.
    if (host_.Activity().Busy()) host_.CancelDeviceCall();
    host_.WhenIdle(std::move(whenIdle));
}

bool DeviceWatch::CloseInternalPort() {
    TZelConfigXml* document = Document();
    // With no document or no interface there is nothing to close, which counts as closed.
    if (document == nullptr || !document->DeviceInterface) return true;
    bool closed = false;
    CallDevice(host_, [&] { closed = document->CloseInternalCom(); });
    return closed;
}

bool CallDevice(PollingHost& host, const std::function<void()>& call) {
    const unsigned leaves = host.LeaveCount();
    host.Busy([&] {
        DeviceBusy busy(host.Activity());
        call();
    });
    // Each leave during the call raises the count, so a changed count means the call was
    // abandoned.
    return host.LeaveCount() == leaves;
}

bool PauseWithPump(PollingHost& host, Millis pause, const Metronome* worker) {
    Clock& clock = host.Time();
    const SteadyTime start = clock.Now();
    // The time waited is recomputed from the clock on each pass. For example, with a 500 ms pause
    // and 200 ms waited, Pump gets 300 ms.
    for (Millis waited{}; waited < pause;
         waited = std::chrono::duration_cast<Millis>(clock.Now() - start)) {
        host.Pump(pause - waited);
        if (worker != nullptr && !worker->Running()) return false;
    }
    // Without a worker, the full pause counts as success.
    return worker == nullptr || worker->Running();
}

PollOutcome PollDevice(PollingHost& host, const Metronome& worker,
                       const std::function<bool()>& call,
                       const std::function<std::string()>& errorText,
                       const std::function<void(const std::string&)>& showError, bool* errorShown,
                       const std::function<void()>& shownEitherWay) {
    bool ok = false;
    const bool stayed = CallDevice(host, [&] { ok = call(); });
    // Checked before shownEitherWay, so nothing is shown after a stop or a leave.
    if (!stayed || !worker.Running()) return PollOutcome::Stopped;
    if (shownEitherWay) shownEitherWay();
    if (ok) return PollOutcome::Done;
    // With errorShown, the first failure is shown and sets the flag. Later failures stay silent
    // while it remains set.
    if (errorShown == nullptr || !*errorShown) {
        if (errorShown != nullptr) *errorShown = true;
        showError(errorText());
    }
    return PollOutcome::Failed;
}

}  // namespace zel
