// Validation of a whole configuration against the test catalogue, beside the bare parse of the
// same files. The base document holds 250 sensors, 100 calculations, 50 data outputs and 100
// alarms; the argument multiplies that size (1x to 4x). The uniqueness checks compare pairs of
// outputs, so quadratic growth is the ceiling.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "platform/Files.h"
#include "platform/XmlDom.h"
#include "tests/sim/CatalogueFixture.h"

namespace {

std::string Generate(int scale) {
    const int sensors = 250 * scale;
    const int calculations = 100 * scale;
    const int actuators = 50 * scale;
    const int alarms = 100 * scale;
    std::string xml = "<zelconfig name=\"Bench\" devicetype=\"ZEL717\" major=\"1\" minor=\"2\">\n";
    int outputId = 0;
    xml += "<sensors>\n";
    for (int i = 1; i <= sensors; ++i) {
        const std::string id = std::to_string(i);
        // Bus sensors share the multiuse port with one protocol setting.
        xml += "<sensor id=\"" + id +
               "\" driver=\"M\" normalinterval=\"60\" alarminterval=\"60\">"
               "<parameters><parameter id=\"REGISTER\" value=\"" +
               id +
               "\"/></parameters>"
               "<inputs><input id=\"1\" terminal=\"COM1\" terminalmode=\"RS485\" "
               "baudrate=\"B9600\" protocol=\"SDI12\" address=\"" +
               id + "\"/></inputs><outputs>";
        for (int o = 1; o <= 2; ++o) {
            const std::string n = std::to_string(2 * i - 2 + o);
            xml += "<output id=\"" + std::to_string(o) + "\" name=\"Tag " + n + "\" code=\"M" + n +
                   "\" outputid=\"" + std::to_string(++outputId) +
                   "\" lowboundary=\"0\" highboundary=\"100\"/>";
        }
        xml += "</outputs></sensor>\n";
    }
    xml += "</sensors>\n<calculations>\n";
    for (int i = 1; i <= calculations; ++i) {
        const std::string id = std::to_string(i);
        xml += "<calculation id=\"" + id +
               "\" driver=\"S\"><parameters><parameter id=\"FACTOR\" value=\"2\"/></parameters>"
               "<inputs><input id=\"1\" input=\"sensor." +
               id + ".1\"/><input id=\"2\" input=\"sensor." + std::to_string(i + 1) +
               ".2\"/></inputs><outputs><output id=\"1\" name=\"Sum " + id + "\" code=\"S" + id +
               "\" outputid=\"" + std::to_string(++outputId) +
               "\" lowboundary=\"0\" highboundary=\"100\"/></outputs></calculation>\n";
    }
    xml += "</calculations>\n<actuators>\n";
    for (int i = 1; i <= actuators; ++i) {
        const std::string id = std::to_string(i);
        xml += "<actuator id=\"" + id +
               "\" driver=\"G\" normalinterval=\"120\"><inputs><input id=\"1\" input=\"sensor." +
               id + ".1\"/><input id=\"2\" input=\"calculation." + id +
               ".1\"/></inputs></actuator>\n";
    }
    xml += "</actuators>\n<alarms>\n";
    for (int i = 1; i <= alarms; ++i) {
        const std::string id = std::to_string(i);
        xml += "<alarm id=\"" + id +
               "\" driver=\"L\" lowlowlimit=\"0\" lowlimit=\"10\" highlimit=\"90\" "
               "highhighlimit=\"100\" hysteresis=\"1\"><inputs><input id=\"1\" input=\"sensor." +
               id + ".1\"/></inputs></alarm>\n";
    }
    xml += "</alarms>\n</zelconfig>\n";
    return xml;
}

const std::string& DocumentPath(int scale) {
    static std::map<int, std::string> paths;
    std::string& path = paths[scale];
    if (path.empty()) {
        path = zel::PrivateTempDir::UniqueName("bench", ".xml");
        std::ofstream(path, std::ios::binary) << Generate(scale);
    }
    return path;
}

// The catalogue and a document loaded into the globals, as the program holds them.
struct World {
    std::unique_ptr<TZelProgramXml> catalogue;
    std::unique_ptr<TZelConfigXml> config;
    std::string error;

    explicit World(int scale) {
        catalogue = zel::sim::LoadFixtureCatalogue(&error);
        if (!catalogue) return;
        ProgramXml = catalogue.get();
        config = std::make_unique<TZelConfigXml>();
        ConfigXml = config.get();
        if (!config->LoadFromFile(DocumentPath(scale))) {
            error = config->LastError;
            return;
        }
        CurrentDeviceType = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
    }
    ~World() {
        ConfigXml = nullptr;
        CurrentDeviceType = nullptr;
        ProgramXml = nullptr;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

int Items(int scale) { return (250 + 100 + 50 + 100) * scale; }

// The bare parse of the catalogue and the document, without building any object.
void BM_ParseOnly(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::string& path = DocumentPath(scale);
    const std::string catalogue = zel::sim::FixtureCataloguePath();
    for (auto _ : state) {
        zel::XmlDocument program;
        zel::XmlDocument document;
        benchmark::DoNotOptimize(program.Load(catalogue));
        benchmark::DoNotOptimize(document.Load(path));
    }
    state.SetComplexityN(Items(scale));
}
BENCHMARK(BM_ParseOnly)->RangeMultiplier(2)->Range(1, 4)->Complexity();

// Validates the loaded document once; false (and the benchmark skipped) when it fails.
bool Validated(benchmark::State& state, const World& world) {
    bool ok = false;
    const std::string text = world.config->ValidateAll(ok);
    if (!ok) state.SkipWithError(text.c_str());
    return ok;
}

// False (and the benchmark skipped) when the world could not be loaded.
bool Loaded(benchmark::State& state, const World& world) {
    if (world.error.empty()) return true;
    state.SkipWithError(world.error.c_str());
    return false;
}

// Scales 1, 2 and 4, timed in milliseconds.
void Scaled(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(2)->Range(1, 4)->Complexity()->Unit(benchmark::kMillisecond);
}

// Loading both files into their objects, and the validation of the loaded document.
void BM_LoadAndValidate(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        World world(scale);
        if (!Loaded(state, world) || !Validated(state, world)) return;
    }
    state.SetComplexityN(Items(scale));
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
    state.SetComplexityN(Items(scale));
}
BENCHMARK(BM_ValidateAll)->Apply(Scaled);

}  // namespace

BENCHMARK_MAIN();
