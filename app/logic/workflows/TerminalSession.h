#pragma once
// The terminal page while its link is open: the worker shows what the device sends, one period
// after the last step ended; the pass-through to an internal port opens and closes with the
// worker paused. What it reports, the window shows.
//
// Terminal traffic never reaches the communication log: users type the passwords of sensors
// and devices here.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/logic/workflows/DevicePolling.h"

class TZelConfigXml;

namespace zel {

// What the terminal page is told.
class TerminalListener {
public:
    virtual ~TerminalListener() = default;
    // Bytes the device sent, as they came.
    virtual void Received(const std::string& bytes) = 0;
    virtual void Error(const std::string& text) = 0;
    // What the user's own doing ended, the device left as it should be: no error.
    virtual void Notice(const std::string& text) = 0;
    virtual void PortOpened() = 0;
    // The pass-through closed: no port chosen.
    virtual void PortClosed() = 0;
};

class TerminalSession final : public DeviceWatch {
public:
    static constexpr std::chrono::milliseconds Period{1};
    // A device that never stops sending still lets the window breathe between steps.
    static constexpr std::size_t MostBytesPerStep = 4096;

    TerminalSession(const DocumentSlot& document, PollingHost& host, TerminalListener& listener,
                    std::unique_ptr<StepTimer> timer);

    // Whether a device of the document's family has internal ports to list and open.
    static bool HasInternalPorts(const TZelConfigXml& document);

    // The page's work, as an operation of its own (the host's StartOperation): nothing while a
    // device call runs.
    void Start();
    // What the device sent since the last step.
    void ReadTerminalInput();
    // The pass-through to internal port `port` at the device's `baud` and `mode` codes (the
    // caller has checked that the worker runs before it asked for them), or closed again
    // (while the worker runs); nothing is reported when the page was left meanwhile (false
    // from OpenPort then).
    bool OpenPort(int port, int baud, int mode);
    void ClosePort();
    // Leaving the page: the worker stops, a device call under way is cancelled, and once it
    // has returned the pass-through is closed (a failure reported) and `then` runs.
    void Close(std::function<void()> then);

private:
    // `call` as a device call with the worker paused; false when the page was left meanwhile.
    bool PausedCall(const std::function<bool()>& call, bool& ok);

    TerminalListener& listener_;
};

}  // namespace zel
