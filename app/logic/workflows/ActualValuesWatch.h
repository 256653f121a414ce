#pragma once
// The actual-value page while connected: its worker reads the values over the document's open
// link one period after the last reading ended and reports them. A failed reading shows the
// rows (which then mark the last values as not current), disconnects the page, and only then
// shows why, so the page never says it is connected under the failure.

#include <chrono>
#include <memory>
#include <string>

#include "app/logic/workflows/DevicePolling.h"

namespace zel {

// What the actual-value page is told.
class ActualValuesListener {
public:
    virtual ~ActualValuesListener() = default;
    // The document holds new values (or marks the last ones as not current): the rows again.
    virtual void Values() = 0;
    // The reading failed while the worker ran: the page disconnects (before Error is told).
    virtual void ReadingFailed() = 0;
    virtual void Error(const std::string& text) = 0;
};

// The text of a failed reading: the document's own where it names its cause; the generic
// "could not read" says instead why the values stopped coming (the link was lost, or the
// device stopped answering) and that Connect reads them again.
std::string ReadingFailureText(const std::string& lastError, bool linkLost);

class ActualValuesWatch final : public DeviceWatch {
public:
    static constexpr std::chrono::milliseconds Period{5000};

    ActualValuesWatch(const DocumentSlot& document, PollingHost& host,
                      ActualValuesListener& listener, std::unique_ptr<StepTimer> timer);

    void Start();
    // One reading; skipped while another exchange runs.
    void UpdateActualValues();

private:
    ActualValuesListener& listener_;
};

}  // namespace zel
