#pragma once
// The actual-value page while connected: its worker reads the values over the document's open
// link (ConfigXml) one period after the last reading ended and reports them. A failed reading
// shows the rows (which then mark the last values as not current), disconnects the page, and
// only then shows why, so the page never says it is connected under the failure.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/logic/DevicePolling.h"
#include "app/logic/Metronome.h"

namespace zel {

// What the actual-value page is told.
struct ActualValuesShown {
    // The document holds new values (or marks the last ones as not current): the rows again.
    std::function<void()> Values;
    std::function<void(const std::string&)> Error;
    // The reading failed while the worker ran: the page disconnects (before Error is told).
    std::function<void()> ReadingFailed;
};

// The text of a failed reading: the document's own where it names its cause; the generic
// "could not read" says instead why the values stopped coming (the link was lost, or the
// device stopped answering) and that Connect reads them again.
std::string ReadingFailureText(const std::string& lastError, bool linkLost);

class ActualValuesWatch {
public:
    ActualValuesWatch(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer,
                      PollingHost host, ActualValuesShown shown);

    void Start();
    void Stop() { worker_.Stop(); }
    // One reading; skipped while another exchange runs.
    void Step();

    Metronome& Worker() { return worker_; }
    const Metronome& Worker() const { return worker_; }

private:
    PollingHost host_;
    ActualValuesShown shown_;
    Metronome worker_;
};

}  // namespace zel
