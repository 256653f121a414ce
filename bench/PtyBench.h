#pragma once
// What the benchmarks over a pseudo-terminal share: reading a known count of bytes from a raw
// pty, and a family 1 link talking to the simulator served on a pty.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/CommunicationLog.h"
#include "link/Zel935xxInterface.h"
#include "platform/FdIo.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/FdServing.h"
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

// The floor a download is measured against: each iteration moves `bytes` one way through a raw
// pty pair, written by a thread as the device would and read by the program's side.
inline void BareOneWay(benchmark::State& state, const std::string& bytes) {
    const sim::RawPty pty = sim::OpenRawPty();
    if (pty.master < 0) return state.SkipWithError("openpty failed");
    std::vector<std::uint8_t> in(bytes.size());
    for (auto _ : state) {
        std::thread device([&] { WriteAll(pty.master, bytes); });
        const bool ok = ReadAll(pty.slave, in.data(), in.size());
        device.join();
        if (!ok) {
            state.SkipWithError("pty transfer failed");
            break;
        }
    }
    ::close(pty.master);
    ::close(pty.slave);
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
