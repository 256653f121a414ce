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

#include "app/logic/DevicePolling.h"
#include "app/logic/Metronome.h"

class TZelConfigXml;

namespace zel {

// What the terminal page is told.
struct TerminalShown {
    // Bytes the device sent, as they came.
    std::function<void(const std::string&)> Received;
    std::function<void(const std::string&)> Error;
    std::function<void()> PortOpened;
    // The pass-through closed: no port chosen.
    std::function<void()> PortClosed;
};

class TerminalSession {
public:
    // A device that never stops sending still lets the window breathe between steps.
    static constexpr std::size_t MostBytesPerStep = 4096;

    TerminalSession(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer,
                    PollingHost host, TerminalShown shown);

    // Whether a device of the document's family has internal ports to list and open.
    static bool HasInternalPorts(const TZelConfigXml& document);

    void Start();
    void Stop() { worker_.Stop(); }
    // What the device sent since the last step.
    void Step();
    // The pass-through to internal port `port` at the device's `baud` and `mode` codes (the
    // caller has checked that the worker runs before it asked for them), or closed again
    // (while the worker runs); nothing is reported when the page was left meanwhile (false
    // from OpenPort then).
    bool OpenPort(int port, int baud, int mode);
    void ClosePort();

    Metronome& Worker() { return worker_; }
    const Metronome& Worker() const { return worker_; }

private:
    // `call` as a device call with the worker paused; false when the page was left meanwhile.
    bool PausedCall(const std::function<bool()>& call, bool& ok);

    PollingHost host_;
    TerminalShown shown_;
    Metronome worker_;
};

}  // namespace zel
