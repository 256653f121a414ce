// Files by Ymodem over a socketpair: our sender to rb and sb to our receiver, beside sb to rb
// on the same kind of link, each at two sizes (1 MiB and 8 MiB).
// rb settles for about a second at the start and twice at the end of a file, so every run
// that involves rb carries about 3 s of its own waiting, whatever the size. What is compared
// is therefore the slope: the time the larger file takes beyond the smaller one, per MiB, in
// which those fixed waits cancel out. Prints the slopes and their ratios at the end (below 1:
// we are faster).

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "link/ZelInterface.h"
#include "tests/sim/FdTransport.h"
#include "tests/sim/LrzszProcess.h"
#include "tests/sim/TempFolder.h"

namespace {

using zel::sim::FdTransport;
using zel::sim::LrzszProcess;
using zel::test::TempFolder;

constexpr std::int64_t kSmall = 1024 * 1024;
constexpr std::int64_t kLarge = 8 * 1024 * 1024;
// Mean seconds per transfer by name and file size.
std::map<std::string, std::map<std::int64_t, double>> g_seconds;

void WriteSource(const std::filesystem::path& path, std::int64_t size) {
    std::mt19937 gen(42);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (auto& b : bytes) b = static_cast<char>(gen());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

bool Pair(int (&sv)[2]) { return ::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0; }

void Record(benchmark::State& state, const char* name, double total) {
    g_seconds[name][state.range(0)] = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Runs `transfer` once per iteration on a fresh socket pair, with a fresh target folder, and
// records the mean time under `name`. `transfer` gives false when the transfer failed.
template <typename Transfer>
void TimeTransfers(benchmark::State& state, const char* name, Transfer transfer) {
    TempFolder source;
    WriteSource(source.Path() / "data.bin", state.range(0));
    double total = 0;
    for (auto _ : state) {
        TempFolder target;
        int sv[2];
        if (!Pair(sv)) return state.SkipWithError("socketpair");
        const auto start = std::chrono::steady_clock::now();
        const bool ok = transfer(source.Path(), target.Path(), sv);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) return state.SkipWithError("transfer failed");
    }
    Record(state, name, total);
}

using Path = std::filesystem::path;

void BM_OursToRb(benchmark::State& state) {
    const std::string rb = LrzszProcess::Find("rb");
    if (rb.empty()) return state.SkipWithError("lrzsz is not installed");
    TimeTransfers(state, "ours->rb", [&](const Path& source, const Path& target, int(&sv)[2]) {
        LrzszProcess peer(rb, {"-q"}, target, sv[1]);
        ::close(sv[1]);
        TZelInterface link("socketpair", nullptr);
        link.AttachTransport(std::make_unique<FdTransport>(sv[0]), TZelInterface::kLinkSerial);
        const bool ok = link.YmodemSendFile(source / "data.bin");
        const int status = peer.Wait(std::chrono::seconds(60));
        return ok && status == 0;
    });
}

void BM_SbToOurs(benchmark::State& state) {
    const std::string sb = LrzszProcess::Find("sb");
    if (sb.empty()) return state.SkipWithError("lrzsz is not installed");
    TimeTransfers(state, "sb->ours", [&](const Path& source, const Path& target, int(&sv)[2]) {
        LrzszProcess peer(sb, {"-q", "-k", "data.bin"}, source, sv[1]);
        ::close(sv[1]);
        TZelInterface link("socketpair", nullptr);
        link.AttachTransport(std::make_unique<FdTransport>(sv[0]), TZelInterface::kLinkSerial);
        const bool ok = link.YmodemReceiveToFile(target / "data.bin");
        const int status = peer.Wait(std::chrono::seconds(60));
        return ok &&
               std::filesystem::file_size(target / "data.bin") ==
                   static_cast<std::uintmax_t>(state.range(0)) &&
               status == 0;
    });
}

void BM_SbToRb(benchmark::State& state) {
    const std::string sb = LrzszProcess::Find("sb");
    const std::string rb = LrzszProcess::Find("rb");
    if (sb.empty() || rb.empty()) return state.SkipWithError("lrzsz is not installed");
    TimeTransfers(state, "sb->rb", [&](const Path& source, const Path& target, int(&sv)[2]) {
        LrzszProcess receiver(rb, {"-q"}, target, sv[1]);
        LrzszProcess sender(sb, {"-q", "-k", "data.bin"}, source, sv[0]);
        ::close(sv[0]);
        ::close(sv[1]);
        const int sent = sender.Wait(std::chrono::seconds(60));
        const int received = receiver.Wait(std::chrono::seconds(60));
        return sent == 0 && received == 0;
    });
}

// Both sizes, three transfers each.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}
BENCHMARK(BM_OursToRb)->Apply(Sizes);
BENCHMARK(BM_SbToOurs)->Apply(Sizes);
BENCHMARK(BM_SbToRb)->Apply(Sizes);

// Seconds per MiB beyond the smaller file; 0 when a size is missing.
double Slope(const std::string& name) {
    const auto found = g_seconds.find(name);
    if (found == g_seconds.end()) return 0;
    const auto& times = found->second;
    if (!times.contains(kSmall) || !times.contains(kLarge)) return 0;
    constexpr double kMiB = 1024.0 * 1024.0;
    return (times.at(kLarge) - times.at(kSmall)) / (static_cast<double>(kLarge - kSmall) / kMiB);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double lrzsz = Slope("sb->rb");
    if (lrzsz <= 0) return 0;
    for (const char* ours : {"ours->rb", "sb->ours"}) {
        const double slope = Slope(ours);
        if (slope <= 0) continue;
        std::printf("%-9s %8.1f ms/MiB   ratio to sb->rb (%.1f ms/MiB): %.3f\n", ours, slope * 1000,
                    lrzsz * 1000, slope / lrzsz);
    }
    return 0;
}
