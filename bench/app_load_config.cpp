// A configuration file loaded through the load page and shown: the document read, every page's
// lists filled and the configuration menu's buttons set, in a window already built on the
// offscreen platform. The document is the generated ZEL-93 III station of the shipped catalogue
// (250 sensors, 100 calculations, 50 data outputs and 100 alarms at 1x), at 1x, 4x, 16x, 64x and 256x;
// each size runs three times and reports the median. A load whose time grows faster than the
// document shows as "per_item" growing with the size.

#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QString>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/MenuPages.h"
#include "bench/AppBenchMain.h"
#include "bench/ShippedConfig.h"
#include "model/ZelConfigXml.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"

namespace {

void BM_LoadConfiguration(benchmark::State& state) {
    const auto shape = zel::bench::ShippedConfigShape::Scaled(static_cast<int>(state.range(0)));
    const QString path = QString::fromStdString(zel::bench::ShippedConfigPath(shape));
    zel::test::AppFixture app(zel::test::FixtureFolder::Language::AsShipped);
    std::unique_ptr<TMainForm> form = app.Form();
    if (!form->StartUp()) {
        state.SkipWithError("the window did not start");
        return;
    }
    QPushButton* const load = zel::test::Named<QPushButton>(*form->PageOf(zel::PageId::loadPage),
                                                            "ReadConfigurationFromFileBTN");
    QPushButton* const save = zel::test::Named<QPushButton>(*form->PageOf(zel::PageId::configPage),
                                                            "SaveConfigurationBTN");
    for (auto _ : state) {
        // Every run starts where a user starts: an empty configuration on the load page.
        state.PauseTiming();
        form->ReplaceDocument(std::make_unique<TZelConfigXml>("zelconfig"));
        form->ShowPage(zel::PageId::loadPage);
        app.Files.ExpectOpen(path);
        state.ResumeTiming();

        load->click();

        // A document that stops the menu at a failing step is not what is measured.
        state.PauseTiming();
        const bool shown = form->CurrentPageId() == zel::PageId::configPage && save->isEnabled() &&
                           app.Boxes.Calls().empty();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the configuration was not shown with every step valid");
            break;
        }
    }
    state.SetComplexityN(shape.Items());
    state.counters["per_item"] = benchmark::Counter(
        shape.Items(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadConfiguration)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zel::bench::RunWindowBenchmarks(argc, argv); }
