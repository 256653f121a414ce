// The refresh chain every edit of a configuration runs: the device type selected again, then
// the parameter groups, the sensor lists, the tag and actual-value tables and the output lists
// rebuilt and shown, on the generated document of 250 sensors, 100 calculations, 50 data
// outputs and 100 alarms (1x to 4x), in the window on the offscreen platform. The list
// builders validate the items, so their growth follows the validation's.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/MainForm.h"
#include "bench/AppBenchMain.h"
#include "bench/GeneratedConfig.h"
#include "model/ZelConfigXml.h"
#include "tests/uisupport/AppFixture.h"

namespace {

void BM_SelectConfiguredDeviceType(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    zel::test::AppFixture app(zel::test::FixtureFolder::Language::AsShipped);
    std::unique_ptr<TMainForm> form = app.Form();
    auto document = std::make_unique<TZelConfigXml>();
    if (!form->StartUp() || !document->LoadFromFile(zel::bench::GeneratedConfigPath(scale)) ||
        !form->ReplaceDocument(std::move(document))) {
        state.SkipWithError("the window or the document did not load");
        return;
    }
    for (auto _ : state) form->SelectConfiguredDeviceType();
    state.SetComplexityN(zel::bench::GeneratedItems(scale));
}
BENCHMARK(BM_SelectConfiguredDeviceType)
    ->RangeMultiplier(2)
    ->Range(1, 4)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zel::bench::RunWindowBenchmarks(argc, argv); }
