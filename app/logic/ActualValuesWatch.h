#pragma once
// The actual-value page while connected: its worker reads the values over the document's open
// link (ConfigXml) one period after the last reading ended and reports them; a failed reading
// is shown after the rows (which then mark the last values as not current) and disconnects.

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
    // The reading failed (its text shown) and the worker still runs: the page disconnects.
    std::function<void()> ReadingFailed;
};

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
