// The whole logged-data download to a table, 2 MiB of records from each family's simulator
// over a pseudo-terminal, next to the bare transfer of the same records on the same link: for
// family 1 what the date searches, the tail trim and the conversion add to the blocks' own
// transfer; for family 4 what the conversion adds to DOWNLOAD DATA.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/PtyBench.h"
#include "exchange/ZelConfig070.h"
#include "exchange/ZelConfig935xx.h"
#include "link/Zel070Interface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameter.h"
#include "model/ZelParameters.h"
#include "tests/sim/Family4Records.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/TempFolder.h"

namespace {

using namespace std::chrono;

constexpr std::uint32_t kRecords935xx = 4096;  // 2 MiB of 512-byte records
constexpr std::size_t kLine070 = 64;           // with its CR LF
// 2 MiB over 64-byte lines: 2097152 / 64 = 32768 records.
constexpr std::size_t kRecords070 = (2u << 20) / kLine070;
// Both families move 2 MiB, so 2048 KiB is the divisor for the per-KiB time.
constexpr int kKiB = 2048;

// The counter's value is multiplied by the iterations, divided by the elapsed time and inverted,
// giving seconds per KiB: three iterations in 1.2 s give 1.2 / 6144, about 195 µs.
void PerKiB(benchmark::State& state) {
    state.counters["per_KiB"] = benchmark::Counter(
        kKiB, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The device gets its 4096 records and the plan's tag list before Open starts serving it on the
// pty, so the link sees them from its first request; the document holds only a HARDWARE group with
// SDCARD set to 1.
struct Family1Setup : zel::bench::Family1OnPty {
    Family1Setup() : Family1OnPty(zel::sim::Family1Sim::Zel93III(1, 4)) {
        zel::sim::Family1RecordPlan plan;
        plan.records = kRecords935xx;
        device.Records().Normal().Fill(zel::sim::MakeFamily1RecordText(plan));
        device.SetTagList(zel::sim::MakeFamily1TagList(plan.tags));
        Open();
        auto hardware = std::make_unique<TZelParameter>("HARDWARE", "");
        hardware->Parameters = std::make_unique<TZelParameters>();
        hardware->Parameters->Add(std::make_unique<TZelParameter>("SDCARD", "1"));
        document.Parameters = std::make_unique<TZelParameters>();
        document.Parameters->Add(std::move(hardware));
    }
    TZelConfigXml document;
};

// Records the device sent per iteration, probes of the searches included.
void Records935xx(benchmark::State& state, Family1Setup& s) {
    // The device's count of records sent is divided by the iterations to give a per-iteration
    // figure.
    state.counters["records_sent"] = static_cast<double>(s.device.Records().RecordsSent()) /
                                     static_cast<double>(state.iterations());
}

// Every record of the memory: the window covers the year the plan fills and more.
const sys_seconds kStart935xx = sys_days{2018y / January / 1};
const sys_seconds kEnd935xx = sys_days{2030y / January / 1};

void BM_Document935xxToTable(benchmark::State& state) {
    Family1Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    const zel::test::TempFolder folder;
    for (auto _ : state) {
        // Each iteration writes the same table path in the one folder, so a later run replaces the
        // earlier table; a failure ends the benchmark with the document's own error text.
        if (!zel::DownloadData935xx(s.document, *s.link, folder.File("table.csv"), kStart935xx,
                                    kEnd935xx, 1, true, false))
            return state.SkipWithError(s.document.LastError.c_str());
    }
    Records935xx(state, s);
    PerKiB(state);
}
// Real time, since much of each run is spent waiting on the pty, which the calling thread's CPU
// clock would not count.
BENCHMARK(BM_Document935xxToTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Transfer935xx(benchmark::State& state) {
    Family1Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    const zel::test::TempFolder folder;
    for (auto _ : state) {
        // Blocks 0 to 4095 are every record the setup filled; an empty string from DownloadData
        // means success, anything else skips the benchmark.
        if (!s.link->DownloadData(0, kRecords935xx - 1, false, folder.File("raw.txt")).empty())
            return state.SkipWithError("download failed");
    }
    Records935xx(state, s);
    PerKiB(state);
}
BENCHMARK(BM_Transfer935xx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const zel::sim::Family4Time kFrom070{18, 3, 5, 0, 0, 0};
const zel::sim::Family4Time kTo070{18, 3, 7, 0, 0, 0};

// One record a second, each line padded to the same length.
std::vector<zel::sim::Family4Record> Records070() {
    std::vector<zel::sim::Family4Record> records;
    // Records start at kFrom070 and run one a second, so the 32768 of them span 9 h 6 min 8 s.
    const sys_seconds start = kFrom070.ToSys();
    for (std::size_t i = 0; i < kRecords070; ++i) {
        const auto time = zel::sim::Family4Time::FromSys(start + seconds(i));
        std::string line = "D;" + time.Stamp() + ";LV;" + std::to_string(i % 400) + ".5;WT;" +
                           std::to_string(i % 97) + "*A;FL;1.25;TOT;1013;";
        // Padding with '0', or cutting, to 62 characters leaves two for CR LF, so each line counts
        // 64 bytes and the records total 2 MiB.
        line.resize(kLine070 - 2, '0');
        records.push_back({time, line});
    }
    return records;
}

// The family 4 counterpart of Family1OnPty: records and pauses are set on the device before OnPty
// starts serving it, then the link opens at 115200 baud.
struct Family4Setup {
    Family4Setup() : device(zel::sim::Family4Sim::Zel70()) {
        device.Records() = Records070();
        device.GetPauses().answer = zel::Millis(0);
        device.GetPauses().afterTransfer = zel::Millis(1);
        runner = zel::sim::SimPeerRunner::OnPty(device);
        link = std::make_unique<TZel070Interface>(runner->SlaveName(), &cancel);
        link->SetLog(log);
        link->OpenSettleTime = zel::Millis(0);
        ok = link->OpenComPort(115200).empty();
        // Each column pairs a code found in the records with a name and a unit.
        columns = {{"LV", "Level", "m"},
                   {"WT", "Water temp", "degC"},
                   {"FL", "Flow", "m3/h"},
                   {"TOT", "Total", "m3"}};
    }
    ~Family4Setup() {
        link->Close();
        runner->Stop();
    }
    // Declared before link, which is handed &cancel and log; members are destroyed in reverse
    // order, so link goes before them and runner before device.
    std::atomic<bool> cancel{false};
    zel::CommunicationLog log;  // no path: writes nothing
    zel::sim::Family4Sim device;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;
    std::unique_ptr<TZel070Interface> link;
    TZelConfigXml document;
    zel::LogColumns070 columns;
    bool ok = false;
};

void BM_Document070ToTable(benchmark::State& state) {
    Family4Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    const zel::test::TempFolder folder;
    for (auto _ : state) {
        if (!zel::DownloadData070(s.document, *s.link, s.columns, folder.File("table.csv"),
                                  kFrom070.ToSys(), kTo070.ToSys(), 1, true))
            return state.SkipWithError(s.document.LastError.c_str());
    }
    PerKiB(state);
}
BENCHMARK(BM_Document070ToTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Transfer070(benchmark::State& state) {
    Family4Setup s;
    if (!s.ok) return state.SkipWithError("pty open failed");
    const zel::test::TempFolder folder;
    for (auto _ : state) {
        // The same window as the table download, its epoch count carried into local_seconds for
        // this interface.
        if (!s.link
                 ->DownloadData(local_seconds{kFrom070.ToSys().time_since_epoch()},
                                local_seconds{kTo070.ToSys().time_since_epoch()},
                                folder.File("raw.txt"))
                 .empty())
            return state.SkipWithError("download failed");
    }
    PerKiB(state);
}
BENCHMARK(BM_Transfer070)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
