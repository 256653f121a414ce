// Validation of a whole configuration against the test catalogue, beside the bare parse of the
// same files. The base document holds 250 sensors, 100 calculations, 50 data outputs and 100
// alarms; the argument multiplies that size (1x, 4x and 16x, far enough for a growth faster than
// linear to show).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GeneratedConfig.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "platform/XmlDom.h"
#include "tests/sim/CatalogueFixture.h"

namespace {

// The catalogue and a document loaded into the globals, as the program holds them.
struct World {
    std::unique_ptr<TZelProgramXml> catalogue;
    std::unique_ptr<TZelConfigXml> config;
    TZelDeviceMask* mask = nullptr;
    std::string error;

    explicit World(int scale) {
        catalogue = zel::sim::LoadFixtureCatalogue(&error);
        if (!catalogue) return;
        ProgramXml = catalogue.get();
        config = std::make_unique<TZelConfigXml>();
        ConfigXml = config.get();
        if (!config->LoadFromFile(zel::bench::GeneratedConfigPath(scale))) {
            error = config->LastError;
            return;
        }
        mask = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
        CurrentDeviceType = mask;
    }
    ~World() {
        ConfigXml = nullptr;
        CurrentDeviceType = nullptr;
        ProgramXml = nullptr;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

// The bare parse of the catalogue and the document, without building any object.
void BM_ParseOnly(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::string& path = zel::bench::GeneratedConfigPath(scale);
    const std::string catalogue = zel::sim::FixtureCataloguePath();
    for (auto _ : state) {
        zel::XmlDocument program;
        zel::XmlDocument document;
        benchmark::DoNotOptimize(program.Load(catalogue));
        benchmark::DoNotOptimize(document.Load(path));
    }
    state.SetComplexityN(zel::bench::GeneratedItems(scale));
}
BENCHMARK(BM_ParseOnly)->RangeMultiplier(4)->Range(1, 16)->Complexity();

// Validates the loaded document once; false (and the benchmark skipped) when it fails.
bool Validated(benchmark::State& state, const World& world) {
    bool ok = false;
    const std::string text = world.config->ValidateAll(ok, world.mask, world.catalogue.get());
    if (!ok) state.SkipWithError(text.c_str());
    return ok;
}

// False (and the benchmark skipped) when the world could not be loaded.
bool Loaded(benchmark::State& state, const World& world) {
    if (world.error.empty()) return true;
    state.SkipWithError(world.error.c_str());
    return false;
}

// Scales 1, 4 and 16, timed in milliseconds.
void Scaled(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(4)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
}

// Loading both files into their objects, and the validation of the loaded document.
void BM_LoadAndValidate(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        World world(scale);
        if (!Loaded(state, world) || !Validated(state, world)) return;
    }
    state.SetComplexityN(zel::bench::GeneratedItems(scale));
}
BENCHMARK(BM_LoadAndValidate)->Apply(Scaled);

// The validation alone, over the same loaded document again and again.
void BM_ValidateAll(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    World world(scale);
    if (!Loaded(state, world)) return;
    for (auto _ : state) {
        if (!Validated(state, world)) return;
    }
    state.SetComplexityN(zel::bench::GeneratedItems(scale));
}
BENCHMARK(BM_ValidateAll)->Apply(Scaled);

}  // namespace

BENCHMARK_MAIN();
