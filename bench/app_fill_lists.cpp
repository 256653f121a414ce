// The refresh chain every edit of a configuration runs: the device type selected again, then
// the parameter groups, the sensor lists, the tag and actual-value tables and the output lists
// rebuilt and shown, on a generated ZEL-93 III document that the shipped catalogue accepts
// (250 sensors, 100 calculations, 50 data outputs and 100 alarms at 1x, then 4x and 8x), in
// the window on the offscreen platform. "per_row" is the time per item of the document: a
// refresh whose rows each look the document up again grows it with the size.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/MainForm.h"
#include "bench/AppBenchMain.h"
#include "bench/ShippedConfig.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "tests/uisupport/AppFixture.h"

namespace {

void BM_SelectConfiguredDeviceType(benchmark::State& state) {
    const auto shape = zel::bench::ShippedConfigShape::Scaled(static_cast<int>(state.range(0)));
    zel::test::AppFixture app(zel::test::FixtureFolder::Language::AsShipped);
    std::unique_ptr<TMainForm> form = app.Form();
    auto document = std::make_unique<TZelConfigXml>();
    if (!form->StartUp() || !document->LoadFromFile(zel::bench::ShippedConfigPath(shape)) ||
        !form->ReplaceDocument(std::move(document))) {
        state.SkipWithError("the window or the document did not load");
        return;
    }
    // A document the catalogue refuses shows only its failures: that is not what is measured.
    form->SelectConfiguredDeviceType();
    bool valid = false;
    const std::string failure = ConfigXml->ValidateAll(valid, CurrentDeviceType, ProgramXml);
    if (!valid) {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (auto _ : state) form->SelectConfiguredDeviceType();
    state.SetComplexityN(shape.Items());
    state.counters["per_row"] = benchmark::Counter(
        shape.Items(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectConfiguredDeviceType)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zel::bench::RunWindowBenchmarks(argc, argv); }
