// 1 MiB through a pseudo-terminal pair: the serial transport against a bare read/write loop on
// the same pair. The transport should cost well under 10% of the bare loop's time.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/SerialTransport.h"
#include "tests/sim/ScriptedPeer.h"

namespace {

constexpr std::size_t kTotal = 1 << 20;
constexpr std::size_t kChunk = 4096;

// Echo nothing back: the far side only drains what arrives.
void Drain(int fd, std::size_t total) {
    std::vector<std::uint8_t> buf(16384);
    std::size_t got = 0;
    while (got < total) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) return;
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n <= 0) return;
        got += static_cast<std::size_t>(n);
    }
}

// Writes from the master, reads on the slave side through `readSome`.
template <typename ReadSome, typename WaitSome>
std::size_t Receive(int master, ReadSome readSome, WaitSome waitSome) {
    std::vector<std::uint8_t> chunk(kChunk, 0xA5);
    std::thread writer([&] {
        std::size_t sent = 0;
        while (sent < kTotal) {
            ssize_t n = ::write(master, chunk.data(), chunk.size());
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    });
    std::vector<std::uint8_t> buf(kChunk);
    std::size_t got = 0;
    while (got < kTotal) {
        std::ptrdiff_t n = readSome(buf);
        if (n < 0) break;
        if (n == 0) {
            if (!waitSome()) break;
            continue;
        }
        got += static_cast<std::size_t>(n);
    }
    writer.join();
    return got;
}

// The transport on the pair's slave side, or null (and the benchmark skipped).
std::unique_ptr<zel::SerialTransport> OpenSlave(benchmark::State& state,
                                                const zel::sim::PtyPair& pty) {
    std::string why;
    auto port = zel::SerialTransport::Open(pty.SlavePath(), 115200, why);
    if (!port) state.SkipWithError(why.c_str());
    return port;
}

// Per iteration, kTotal bytes host to device through `sendAll`, then kTotal bytes device to
// host through `readSome` and `waitSome`.
template <typename SendAll, typename ReadSome, typename WaitSome>
void BothWays(benchmark::State& state, int master, SendAll sendAll, ReadSome readSome,
              WaitSome waitSome) {
    for (auto _ : state) {
        std::thread drain([&] { Drain(master, kTotal); });
        sendAll();
        drain.join();
        std::size_t got = Receive(master, readSome, waitSome);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kTotal);
}

void BM_BareLoop(benchmark::State& state) {
    zel::sim::PtyPair pty;
    // Same line settings as the transport, then plain read/write/poll on the descriptor.
    auto port = OpenSlave(state, pty);
    if (!port) return;
    const int fd = port->Fd();
    std::vector<std::uint8_t> out(kChunk, 0x5A);
    BothWays(
        state, pty.Master(),
        [&] {
            std::size_t sent = 0;
            while (sent < kTotal) {
                ssize_t n = ::write(fd, out.data(), out.size());
                if (n > 0) {
                    sent += static_cast<std::size_t>(n);
                } else {
                    pollfd p{fd, POLLOUT, 0};
                    ::poll(&p, 1, 10);
                }
            }
        },
        [&](std::span<std::uint8_t> b) -> std::ptrdiff_t {
            ssize_t n = ::read(fd, b.data(), b.size());
            return n > 0 ? n : 0;
        },
        [&] {
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 1000) > 0;
        });
}

void BM_SerialTransport(benchmark::State& state) {
    zel::sim::PtyPair pty;
    auto port = OpenSlave(state, pty);
    if (!port) return;
    std::vector<std::uint8_t> out(kChunk, 0x5A);
    BothWays(
        state, pty.Master(),
        [&] {
            for (std::size_t sent = 0; sent < kTotal; sent += kChunk)
                if (!port->Write(out, zel::Millis(3000 + 20 * kChunk))) break;
        },
        [&](std::span<std::uint8_t> b) { return port->Read(b); },
        [&] { return port->WaitReadable(zel::Millis(1000)); });
}

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SerialTransport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
