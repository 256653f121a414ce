// Reading and writing a 16 KiB configuration image through the family 1 simulator over a
// pseudo-terminal, next to two threads exchanging the same frames through a pty with no
// protocol at all. The difference per block is the protocol's own cost.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/PtyBench.h"
#include "link/Zel935xxInterface.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/FdServing.h"
#include "tests/sim/SimPeerRunner.h"

namespace {

constexpr int kBlocks = 32;
constexpr std::size_t kFrame = 523;  // one BLOCK frame

struct Setup : zel::bench::Family1OnPty {
    Setup() : Family1OnPty(zel::sim::Family1Sim::Zel93III()) {
        device.ConfigImage().assign(16384, 0x5A);
        Open();
    }
};

void PerBlock(benchmark::State& state) {
    state.counters["per_block"] = benchmark::Counter(
        kBlocks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadImage(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    for (auto _ : state) {
        if (!s.link->GetSysConfig().empty()) return state.SkipWithError("read failed");
    }
    PerBlock(state);
}
BENCHMARK(BM_ReadImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteImage(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    s.link->DataBuffer.fill(0x33);
    for (auto _ : state) {
        if (!s.link->UpdateSysConfig(16384, true).empty())
            return state.SkipWithError("write failed");
    }
    PerBlock(state);
}
BENCHMARK(BM_WriteImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads `n` bytes, polling for each part; false after a second of silence or at a closed end.
bool ReadAll(int fd, std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) return false;
        const ssize_t got = read(fd, p, n);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// The same 32 frames exchanged through a raw pty pair with no protocol: a peer thread on the
// device's side reads each frame whole and answers three bytes, which this side waits for by
// polling, as the link waits for a device. Two threads and a turnaround per frame, as in the
// real exchange, but nothing to decode: the floor the protocol is measured against.
void BM_BareTransfer(benchmark::State& state) {
    const zel::sim::RawPty pty = zel::sim::OpenRawPty();
    if (pty.master < 0) return state.SkipWithError("openpty failed");
    const int master = pty.master;
    const int slave = pty.slave;
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        std::vector<std::uint8_t> in(kFrame);
        const std::uint8_t ack[3] = {1, 3, 4};
        while (!stop.load()) {
            pollfd ready{slave, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            if (!ReadAll(slave, in.data(), in.size()) || write(slave, ack, 3) != 3) return;
        }
    });
    std::vector<std::uint8_t> frame(kFrame, 0x5A);
    std::uint8_t reply[3];
    for (auto _ : state) {
        for (int b = 0; b < kBlocks; ++b) {
            if (write(master, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()) ||
                !ReadAll(master, reply, sizeof reply)) {
                state.SkipWithError("pty transfer failed");
                break;
            }
        }
    }
    stop = true;
    peer.join();
    PerBlock(state);
    close(master);
    close(slave);
}
BENCHMARK(BM_BareTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
