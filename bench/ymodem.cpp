// 1 MiB by Ymodem over a socketpair: our sender to rb and sb to our receiver, beside sb to rb
// on the same kind of link. Prints the ratios at the end (below 1: we are faster).
// rb settles for about a second at the start and twice at the end of a file, so every run
// that involves rb carries about 3 s of its own waiting.

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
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

constexpr std::size_t kSize = 1024 * 1024;
std::map<std::string, double> g_seconds;

void WriteSource(const std::filesystem::path& path) {
    std::mt19937 gen(42);
    std::vector<char> bytes(kSize);
    for (auto& b : bytes) b = static_cast<char>(gen());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(kSize));
}

bool Pair(int (&sv)[2]) { return ::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0; }

void Record(benchmark::State& state, const char* name, double total) {
    g_seconds[name] = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

// Runs `transfer` once per iteration on a fresh socket pair, with a fresh target folder, and
// records the mean time under `name`. `transfer` gives false when the transfer failed.
template <typename Transfer>
void TimeTransfers(benchmark::State& state, const char* name, Transfer transfer) {
    TempFolder source;
    WriteSource(source.Path() / "data.bin");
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
        return ok && std::filesystem::file_size(target / "data.bin") == kSize && status == 0;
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

BENCHMARK(BM_OursToRb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SbToOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SbToRb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto lrzsz = g_seconds.find("sb->rb");
    if (lrzsz == g_seconds.end() || lrzsz->second <= 0) return 0;
    for (const char* ours : {"ours->rb", "sb->ours"}) {
        const auto it = g_seconds.find(ours);
        if (it == g_seconds.end()) continue;
        std::printf("%-9s %8.1f ms   ratio to sb->rb (%.1f ms): %.3f\n", ours, it->second * 1000,
                    lrzsz->second * 1000, it->second / lrzsz->second);
    }
    return 0;
}
