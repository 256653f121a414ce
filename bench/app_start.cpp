// The time from nothing to the first window: TMainForm built with the shipped language file and
// the catalogue, through its start-up and first language switch, on the offscreen platform.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/MainForm.h"
#include "bench/AppBenchMain.h"
#include "tests/uisupport/AppFixture.h"

namespace {

void BM_FirstWindow(benchmark::State& state) {
    zel::test::AppFixture app(zel::test::FixtureFolder::Language::AsShipped);
    for (auto _ : state) {
        std::unique_ptr<TMainForm> form = app.Form();
        if (!form->StartUp()) {
            state.SkipWithError("start-up failed");
            break;
        }
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zel::bench::RunWindowBenchmarks(argc, argv); }
