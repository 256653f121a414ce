// The family 1 record download through its simulator over a pseudo-terminal, next to moving
// the same BLOCK frames through a pty with no protocol at all: 1 MiB of records (2048 records
// of 512 bytes), per KiB. The download acknowledges every record before the next one comes
// and writes its file (text mode) and flushes it to disk.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/PtyBench.h"
#include "tests/sim/Family1Wire.h"
#include "tests/sim/TempFolder.h"

namespace {

constexpr std::uint32_t kRecords = 2048;
constexpr int kKiB = kRecords / 2;

std::string RecordText() {
    zel::sim::Family1RecordPlan plan;
    plan.records = kRecords;
    return zel::sim::MakeFamily1RecordText(plan);
}

struct Setup : zel::bench::Family1OnPty {
    Setup() : Family1OnPty(zel::sim::Family1Sim::Zel520(1, 0)) {
        device.Records().Normal().Fill(RecordText());
        Open();
    }
};

using zel::bench::ReadAll;

void PerKiB(benchmark::State& state) {
    state.counters["per_KiB"] = benchmark::Counter(
        kKiB, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Download1MiB(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    zel::test::TempFolder folder;
    const std::string file = folder.File("records.txt");
    for (auto _ : state) {
        if (!s.link->DownloadData(0, kRecords - 1, false, file).empty())
            return state.SkipWithError("download failed");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    PerKiB(state);
}
BENCHMARK(BM_Download1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames one way through a raw pty pair, written by a thread as the device would.
void BM_BareTransfer1MiB(benchmark::State& state) {
    zel::sim::Family1RecordMemory memory(kRecords);
    memory.Fill(RecordText());
    std::string bytes;
    for (std::uint32_t n = 0; n < kRecords; ++n) {
        const auto frame = zel::sim::family1::BlockFrame(n, memory.Record(n), false);
        bytes.append(frame.begin(), frame.end());
    }
    zel::bench::BareOneWay(state, bytes);
    PerKiB(state);
}
BENCHMARK(BM_BareTransfer1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
