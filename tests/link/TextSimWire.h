#pragma once
// Drives a text-command simulator over the in-memory transport: bytes in, whatever the device
// said within a second out. Declare it after the simulator it attaches to.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sim/FakeTransport.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

class TextSimWire {
public:
    explicit TextSimWire(SimPeer& sim) { AttachToFake(link, sim); }

    // Writes the line and its CR; what came back.
    std::string Exchange(const std::string& line) { return Say(line + "\r"); }
    std::string Say(const std::string& bytes) {
        link.Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                   Millis(100));
        return Heard();
    }
    // What arrives within the next second.
    std::string Heard() {
        clock.Advance(Millis(1000));
        std::vector<std::uint8_t> out(4 << 20);
        const auto n = link.Read(out);
        return std::string(out.begin(), out.begin() + std::max<std::ptrdiff_t>(n, 0));
    }

    VirtualClock clock;
    FakeTransport link{clock};
};

// A well-formed answer: the echo and CR LF (when there is an echo), the payload, CR LF, '>'.
inline std::string WellFormed(const std::string& echo, const std::string& payload) {
    return (echo.empty() ? "" : echo + "\r\n") + payload + "\r\n>";
}

}  // namespace zel::sim
