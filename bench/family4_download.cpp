// "DOWNLOAD DATA" of 1 MiB of records from the family 4 simulator over a pseudo-terminal,
// next to a bare Ymodem transfer of the same file over the same kind of pty into the same
// receiver. The difference is what the frames around the transfer cost.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/CommunicationLog.h"
#include "link/Zel070Interface.h"
#include "tests/sim/Family4Records.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/YModemSenderSim.h"

namespace {

using namespace std::chrono;
using zel::sim::Family4Record;
using zel::sim::Family4Time;

// 16384 records of 64 bytes each make 1048576 bytes, so kKiB comes to 1024 and the per-KiB counter
// divides each iteration's time by 1024.
constexpr std::size_t kRecords = 16384;
constexpr std::size_t kLine = 64;  // with its CR LF: 1 MiB in all
constexpr std::size_t kKiB = kRecords * kLine / 1024;
const Family4Time kFrom{18, 3, 5, 0, 0, 0};
const Family4Time kTo{18, 3, 6, 0, 0, 0};

// One record a second from midnight, each line padded to the same length.
std::vector<Family4Record> MakeRecords() {
    std::vector<Family4Record> records;
    // Record i is stamped kFrom plus i seconds, so the records run in order from kFrom with no
    // gaps or repeats.
    const sys_seconds start = kFrom.ToSys();
    for (std::size_t i = 0; i < kRecords; ++i) {
        const Family4Time time = Family4Time::FromSys(start + seconds(i));
        std::string line = "D;" + time.Stamp() + ";TA;" + std::to_string(i % 400) + ".5;RH;" +
                           std::to_string(i % 97) + ";WS;1.25;PR;1013;";
        // Pads the line with '0' (or cuts it) to 62 characters, leaving two for the CR LF so every
        // line is exactly kLine bytes.
        line.resize(kLine - 2, '0');
        records.push_back({time, line});
    }
    return records;
}

// The bare transfer's device: every 'C' outside a transfer starts the file again.
class BareSender final : public zel::sim::SimPeer {
public:
    explicit BareSender(std::vector<std::uint8_t> file) : file_(std::move(file)) {}
    // Bytes go to the sender one at a time. While no transfer is running, anything but 'C' is
    // dropped. A 'C' builds a new sender over the same file and is then passed to it as its first
    // byte, so each iteration's receiver starts a full transfer again.
    void OnBytes(std::span<const std::uint8_t> bytes) override {
        for (std::uint8_t byte : bytes) {
            if (!sender_ || sender_->finished) {
                if (byte != 'C') continue;
                sender_ = std::make_unique<zel::sim::YModemSenderSim>(
                    [this](std::span<const std::uint8_t> out, zel::Millis delay) {
                        Send(out, delay);
                    },
                    file_, "data.txt");
            }
            sender_->OnBytes(std::span(&byte, 1));
        }
    }

private:
    std::vector<std::uint8_t> file_;
    std::unique_ptr<zel::sim::YModemSenderSim> sender_;
};

void PerKiB(benchmark::State& state) {
    // With the iteration-invariant rate inverted, the counter shows time per KiB: 1024 KiB per
    // iteration.
    state.counters["per_KiB"] = benchmark::Counter(
        kKiB, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Link {
    explicit Link(zel::sim::SimPeer& device) {
        runner = zel::sim::SimPeerRunner::OnPty(device);
        link = std::make_unique<TZel070Interface>(runner->SlaveName(), &cancel);
        link->SetLog(log);
        link->OpenSettleTime = zel::Millis(0);
        // ok is true only when OpenComPort returns an empty message.
        ok = link->OpenComPort(115200).empty();
    }
    ~Link() {
        // The link is closed before the runner stops.
        link->Close();
        runner->Stop();
    }
    std::atomic<bool> cancel{false};
    zel::CommunicationLog log;  // no path: writes nothing
    std::unique_ptr<zel::sim::SimPeerRunner> runner;
    std::unique_ptr<TZel070Interface> link;
    bool ok = false;
};

void BM_DownloadData(benchmark::State& state) {
    zel::sim::Family4Sim device(zel::sim::Family4Sim::Zel70());
    device.Records() = MakeRecords();
    // Takes away the simulated answer pause so protocol handling is what is timed. One millisecond
    // stays after each transfer.
    device.GetPauses().answer = zel::Millis(0);
    device.GetPauses().afterTransfer = zel::Millis(1);
    Link s(device);
    if (!s.ok) return state.SkipWithError("pty open failed");
    const zel::test::TempFolder folder;
    // Reuses the seconds count since the epoch, so the local times carry the same field values as
    // kFrom and kTo.
    const auto from = local_seconds{kFrom.ToSys().time_since_epoch()};
    const auto to = local_seconds{kTo.ToSys().time_since_epoch()};
    for (auto _ : state) {
        // Every iteration writes the same file name in the one folder.
        if (!s.link->DownloadData(from, to, folder.File("data.txt")).empty())
            return state.SkipWithError("download failed");
    }
    // After the loop, the transferred byte count must match 1048576, or the result is dropped as
    // wrong.
    if (s.link->GetBytesTransferred() != static_cast<int>(kRecords * kLine))
        return state.SkipWithError("wrong size");
    PerKiB(state);
}
BENCHMARK(BM_DownloadData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareYmodem(benchmark::State& state) {
    // Builds the same text the simulator serves for kFrom to kTo, so both benchmarks move
    // identical bytes.
    const std::string text = zel::sim::Family4RecordFile(MakeRecords(), kFrom, kTo);
    BareSender device(std::vector<std::uint8_t>(text.begin(), text.end()));
    Link s(device);
    if (!s.ok) return state.SkipWithError("pty open failed");
    const zel::test::TempFolder folder;
    for (auto _ : state) {
        if (!s.link->YmodemReceiveToFile(folder.File("data.txt")))
            return state.SkipWithError("transfer failed");
    }
    if (s.link->GetBytesTransferred() != static_cast<int>(kRecords * kLine))
        return state.SkipWithError("wrong size");
    PerKiB(state);
}
BENCHMARK(BM_BareYmodem)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
