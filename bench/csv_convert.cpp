// Converting a raw record file of 100 MB into a table, for each family, next to a plain copy
// of the same bytes: reading in text mode, picking the records of a kind, formatting each row
// and writing the table aside. The resident memory the runs add is reported to show it stays flat.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/CsvWriter.h"
#include "exchange/LoggedData.h"
#include "link/Zel935xxInterface.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Files.h"
#include "platform/TextLineReader.h"
#include "platform/TextModeFile.h"
#include "tests/sim/Family1Records.h"
#include "tests/sim/TempFolder.h"

namespace {

using namespace std::chrono;

constexpr std::size_t kRawBytes = 100u << 20;

const zel::test::TempFolder& Folder() {
    static const zel::test::TempFolder folder;
    return folder;
}

// The raw file of a family 1 download: 100 MB of records, CR LF on disk.
const std::string& Raw935xx() {
    static const std::string path = [] {
        zel::sim::Family1RecordPlan plan;
        plan.records = static_cast<std::uint32_t>(kRawBytes / zel::sim::kFamily1RecordSize);
        const std::string path = Folder().File("raw935xx.txt");
        zel::AtomicWrite(path, zel::TextModeFile::ToDisk(zel::sim::MakeFamily1RecordText(plan)));
        return path;
    }();
    return path;
}

// The file a family 4 device sends: 100 MB of "D;" records, CR LF.
const std::string& Raw070() {
    static const std::string path = [] {
        std::string text;
        text.reserve(kRawBytes + 256);
        const sys_seconds start = sys_days{2018y / March / 1};
        for (long i = 0; text.size() < kRawBytes; ++i) {
            const auto when = start + minutes(i);
            const year_month_day day{floor<days>(when)};
            const hh_mm_ss time{when - floor<days>(when)};
            char line[160];
            std::snprintf(line, sizeof line,
                          "D;%02d%02u%02u%02ld%02ld%02ld;LV;%ld.%ld;WT;%ld.5*A;FL;%ld;TOT;1e%ld;"
                          "CNT;%ld*E\r\n",
                          static_cast<int>(day.year()) % 100, static_cast<unsigned>(day.month()),
                          static_cast<unsigned>(day.day()), time.hours().count(),
                          time.minutes().count(), time.seconds().count(), i % 300, i % 10, i % 40,
                          i % 1000, i % 30, i);
            text += line;
        }
        const std::string path = Folder().File("raw070.txt");
        zel::AtomicWrite(path, text);
        return path;
    }();
    return path;
}

// Resident memory now, in MiB.
double ResidentMiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Bytes of raw data per second, and how much resident memory the runs added.
void Report(benchmark::State& state, const std::string& path, double residentBefore) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["rss_added_MiB"] = ResidentMiB() - residentBefore;
}

template <class ReadRecord, class FormatRow>
void Convert(benchmark::State& state, const std::string& raw, ReadRecord readRecord,
             FormatRow formatRow) {
    const std::string table = Folder().File("table.csv");
    const double resident = ResidentMiB();
    std::string line;
    for (auto _ : state) {
        zel::TextLineReader in(raw);
        zel::LoggedDataFile out(table);
        while (readRecord(in, line)) {
            const std::string row = formatRow(line);
            if (!row.empty() && !out.Write(row)) return state.SkipWithError("write failed");
        }
        if (!out.Commit()) return state.SkipWithError("commit failed");
    }
    Report(state, raw, resident);
}

void BM_Convert935xx(benchmark::State& state) {
    const std::vector<std::string> codes{"T1", "RH", "P1"};
    Convert(
        state, Raw935xx(),
        [](zel::TextLineReader& in, std::string& line) {
            return zel::ReadDataRecord935xx(in, 1, line);
        },
        [&](const std::string& line) { return zel::FormatCsvRow935xx(line, codes); });
}
BENCHMARK(BM_Convert935xx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Convert070(benchmark::State& state) {
    const std::vector<std::string> codes{"LV", "WT", "FL", "TOT", "CNT"};
    Convert(
        state, Raw070(),
        [](zel::TextLineReader& in, std::string& line) {
            return zel::ReadDataRecord070(in, 1, line);
        },
        [&](const std::string& line) { return zel::FormatCsvRow070(line, codes); });
}
BENCHMARK(BM_Convert070)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor: the same bytes read in chunks and written aside unchanged.
void BM_PlainCopy(benchmark::State& state) {
    const std::string& raw = Raw935xx();
    const std::string copy = Folder().File("copy.txt");
    std::vector<char> buffer(64 * 1024);
    const double resident = ResidentMiB();
    for (auto _ : state) {
        std::FILE* in = std::fopen(raw.c_str(), "rb");
        if (in == nullptr) return state.SkipWithError("open failed");
        zel::AtomicFileWriter out(copy);
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
            if (!out.Write(std::string_view(buffer.data(), n))) break;
        std::fclose(in);
        if (!out.Commit()) return state.SkipWithError("commit failed");
    }
    Report(state, raw, resident);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
