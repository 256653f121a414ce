/*
 * Runs the terminal page's worker, which drains what the device sent at each step, and opens or
 * closes the pass-through to an internal port. Port calls go through PausedCall, which pauses the
 * worker, runs the call inside a DeviceBusy and resumes the worker. The host's leave count is read
 * before and after the call, and a change means the page was left, so nothing is reported.
 */
#include "app/logic/TerminalSession.h"

#include <cstdint>
#include <utility>

#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"

namespace zel {

TerminalSession::TerminalSession(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer,
                                 PollingHost host, TerminalShown shown)
    : host_(std::move(host)), shown_(std::move(shown)), worker_(period, std::move(timer)) {}

bool TerminalSession::HasInternalPorts(const TZelConfigXml& document) {
    const FamilyTraits* traits = FamilyTraitsOf(document.DeviceFamily);
    // A family not known yet is asked.
    return traits == nullptr || traits->InternalComPorts;
}

void TerminalSession::Start() {
    worker_.Start([this] { host_.Step([this] { Step(); }); });
}

void TerminalSession::Step() {
    if (ConfigXml == nullptr) return;
    std::string received;
    std::uint8_t buffer[256];
    // Reads 256-byte chunks until a read yields nothing or MostBytesPerStep is reached; the last
    // chunk can carry the total up to 255 bytes past that limit.
    while (received.size() < MostBytesPerStep) {
        const int n = ConfigXml->TerminalRead(buffer, sizeof buffer);
        // Zero or a negative count ends the step; it is not reported as an error.
        if (n <= 0) break;
        received.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    // A step that read nothing tells the page nothing.
    if (!received.empty()) shown_.Received(received);
}

bool TerminalSession::PausedCall(const std::function<bool()>& call, bool& ok) {
    // Without a LeaveCount the count stays 0 and the call is never taken as left.
    const unsigned leaves = host_.LeaveCount ? host_.LeaveCount() : 0;
    worker_.Pause();
    host_.Busy([&] {
        DeviceBusy busy(*host_.Activity);
        ok = call();
    });
    worker_.Resume();
    // False only when the count changed during the call.
    return !(host_.LeaveCount && host_.LeaveCount() != leaves);
}

bool TerminalSession::OpenPort(int port, int baud, int mode) {
    // With no link there is nothing to open; true means the caller is told the page was not left.
    if (ConfigXml == nullptr) return true;
    bool opened = false;
    if (!PausedCall([&] { return ConfigXml->OpenInternalCom(port, baud, mode); }, opened))
        return false;
    if (!opened)
        shown_.Error(ConfigXml->LastError);
    else
        shown_.PortOpened();
    return true;
}

void TerminalSession::ClosePort() {
    // A stopped worker means the page is not running, so no close is sent.
    if (!worker_.Running() || ConfigXml == nullptr) return;
    bool closed = false;
    if (!PausedCall([] { return ConfigXml->CloseInternalCom(); }, closed)) return;
    if (!closed)
        shown_.Error(ConfigXml->LastError);
    else
        shown_.PortClosed();
}

}  // namespace zel
