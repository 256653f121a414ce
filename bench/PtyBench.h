#pragma once
// What the benchmarks over a pseudo-terminal share: reading a known count of bytes from a raw
// pty, and a family 1 link talking to the simulator served on a pty.

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "link/CommunicationLog.h"
#include "link/Zel935xxInterface.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/SimPeerRunner.h"

namespace zel::bench {

// Reads exactly `n` bytes; false when the descriptor fails first.
inline bool ReadAll(int fd, std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// The device, served on a pty from the moment it is made ready, and the link on that pty at
// 115200 baud; `ok` once the port is open.
struct Family1OnPty {
    explicit Family1OnPty(sim::Family1Sim::Model model) : device(model) {
        device.SetAnswerDelay(Millis(0));
    }
    // Call once the device holds what the benchmark needs.
    void Open() {
        runner = sim::SimPeerRunner::OnPty(device);
        link = std::make_unique<TZel935XXInterface>(runner->SlaveName(), &cancel);
        link->SetLog(log);
        link->OpenSettleTime = Millis(0);
        ok = link->OpenComPort(115200).empty();
    }
    ~Family1OnPty() {
        if (link) link->Close();
        if (runner) runner->Stop();
    }
    std::atomic<bool> cancel{false};
    CommunicationLog log;  // no path: writes nothing
    sim::Family1Sim device;
    std::unique_ptr<sim::SimPeerRunner> runner;
    std::unique_ptr<TZel935XXInterface> link;
    bool ok = false;
};

}  // namespace zel::bench
