// A 1 MiB hex file streamed through the family 1 boot loader simulator over a pseudo-terminal:
// the upload as the firmware upgrade sends it (16384-byte chunks, the boot loader's answer
// looked at between them), next to one write of the same bytes to the same reader. Both run
// the same ERASE and HEX FILE UPLOAD before and wait for the same answer after; the chunked
// upload should cost under 10% more.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/PtyBench.h"
#include "link/Zel935xxInterface.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/HexFixtures.h"
#include "tests/sim/SimPeerRunner.h"

namespace {

constexpr std::size_t kDataBytes = 380 * 1024;  // about 1 MiB of Intel HEX text

struct Setup : zel::bench::Family1OnPty {
    Setup() : Family1OnPty(zel::sim::Family1Sim::Zel520(1, 0)) {
        auto& pauses = device.BootLoader().GetPauses();
        pauses.answer = pauses.restart = pauses.erase = pauses.copy = zel::Millis(0);
        pauses.afterTransfer = zel::Millis(0);
        Open();
        std::vector<std::uint8_t> data(kDataBytes);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
        std::string why;
        const auto text =
            zel::sim::MakeHexFile(zel::sim::HexFormat::IntelHex, data, zel::sim::LineEnd::Lf, why);
        ok = ok && text && link->GotoBootLoader();
        if (text) hex.assign(text->begin(), text->end());
    }
    // ERASE and HEX FILE UPLOAD, both accepted.
    bool Start() { return Command('1') && Command('2'); }
    bool Command(std::uint8_t command) {
        return link->SendBootLoaderCommand(command) && link->ReceiveBootLoaderAnswer(false) &&
               link->ParseBootLoaderAnswer(true) == zel::kAnswerAck;
    }
    bool Taken() {
        return link->ReceiveBootLoaderAnswer(false) &&
               link->ParseBootLoaderAnswer(true) == zel::kAnswerAck;
    }
    std::vector<std::uint8_t> hex;
};

void Counters(benchmark::State& state, const Setup& s) {
    state.counters["hex_bytes"] = static_cast<double>(s.hex.size());
}

void BM_UploadHexFile(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("set-up failed (pty or srec_cat)");
    for (auto _ : state) {
        if (!s.Start() || !s.link->UploadHexFile("firmware.hex", s.hex) || !s.Taken())
            return state.SkipWithError("upload failed");
    }
    Counters(state, s);
}
BENCHMARK(BM_UploadHexFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWrite(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("set-up failed (pty or srec_cat)");
    std::vector<std::uint8_t> bytes = s.hex;
    bytes.insert(bytes.end(), {'\r', '\n'});
    for (auto _ : state) {
        if (!s.Start() || !s.link->Write(bytes, true) || !s.Taken())
            return state.SkipWithError("write failed");
    }
    Counters(state, s);
}
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
