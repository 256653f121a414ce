// The family 2 link through its simulator over a pseudo-terminal, next to moving the same
// bytes through a pty with no protocol at all: (a) one command's round trip; (b) a 1 MiB
// logged-data download, per KiB (the download also writes its file and flushes it to disk).

#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/PtyBench.h"
#include "link/CommunicationLog.h"
#include "link/Zel717Interface.h"
#include "platform/FdIo.h"
#include "platform/SerialTransport.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/FdServing.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"

namespace {

using zel::sim::Family2Bank;

constexpr int kBankKiB = 1024;

zel::sim::Family2BankConfig FullBank() {
    zel::sim::Family2BankConfig config;
    config.sizeKiB = kBankKiB;
    config.records = kBankKiB * 1024 / static_cast<int>(Family2Bank::kRecordLength);
    return config;
}

struct Setup {
    Setup() : device(zel::sim::Family2Sim::Zel717()) {
        device.SetAnswerDelay(zel::Millis(0));
        device.SetBank(1, FullBank());
        runner = zel::sim::SimPeerRunner::OnPty(device);
        link = std::make_unique<TZel717Interface>(runner->SlaveName(), &cancel);
        link->SetLog(log);
        std::string why;
        auto port = zel::SerialTransport::Open(runner->SlaveName(), 115200, why);
        ok = port != nullptr;
        if (ok) link->AttachTransport(std::move(port), TZelInterface::kLinkSerial);
    }
    ~Setup() {
        link->Close();
        runner->Stop();
    }
    std::atomic<bool> cancel{false};
    zel::CommunicationLog log;  // no path: writes nothing
    zel::sim::Family2Sim device;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;
    std::unique_ptr<TZel717Interface> link;
    bool ok = false;
};

using zel::bench::ReadAll;

// (a) One record read: "SYTE" and its answer.
void BM_CommandRoundTrip(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    std::vector<std::string> list;
    for (auto _ : state) {
        if (!s.link->ExecuteCommand("SYTE", "", list, 2))
            return state.SkipWithError("command failed");
    }
}
BENCHMARK(BM_CommandRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same line and answer through a raw pty pair: the floor of (a).
void BM_BareEcho(benchmark::State& state) {
    const zel::sim::RawPty pty = zel::sim::OpenRawPty();
    if (pty.master < 0) return state.SkipWithError("openpty failed");
    const std::string line = "SYTE\r";
    const std::string answer = "SYTE\r\n\"Simulated station\",12\r\n>";
    std::vector<std::uint8_t> in(answer.size());
    for (auto _ : state) {
        if (!zel::WriteAll(pty.slave, line) || !ReadAll(pty.master, in.data(), line.size()) ||
            !zel::WriteAll(pty.master, answer) || !ReadAll(pty.slave, in.data(), answer.size())) {
            state.SkipWithError("pty transfer failed");
            break;
        }
    }
    close(pty.master);
    close(pty.slave);
}
BENCHMARK(BM_BareEcho)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PerKiB(benchmark::State& state) {
    state.counters["per_KiB"] = benchmark::Counter(
        kBankKiB, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// (b) "PRDA" of the whole 1 MiB bank into a file.
void BM_Download1MiB(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    zel::test::TempFolder folder;
    const std::string file = folder.File("data.txt");
    const Family2Bank& bank = s.device.Bank(1);
    const std::string first = Family2Bank::AddressText(bank.First());
    const std::string last = Family2Bank::AddressText(bank.End());
    for (auto _ : state) {
        if (!s.link->DownloadData(first, last, 1, file).empty())
            return state.SkipWithError("download failed");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    PerKiB(state);
}
BENCHMARK(BM_Download1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes one way through a raw pty pair, written by a thread as the device would.
void BM_BareTransfer1MiB(benchmark::State& state) {
    const Family2Bank bank(FullBank());
    zel::bench::BareOneWay(state,
                           "PRDA 1,000000,000000\r\n" + bank.Range(bank.First(), bank.End()) + ">");
    PerKiB(state);
}
BENCHMARK(BM_BareTransfer1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
