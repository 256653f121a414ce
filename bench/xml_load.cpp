// Loading and walking a configuration-sized XML file through our document layer, beside
// pugixml's own bare parse of the same file.

#include <benchmark/benchmark.h>

#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "platform/PrivateTempDir.h"
#include "platform/XmlDom.h"

namespace {

// Where the generated file was written and how many bytes it holds.
struct Sample {
    std::string path;
    std::size_t size = 0;
};

// About 5 MB of nested lists with attributes and text children, shaped like a configuration.
const Sample& GetSample() {
    // Built once on first use. Every later benchmark reuses the same file and size.
    static const Sample sample = [] {
        std::string xml = "<zelconfig id=\"bench\" name=\"Generated\">\n";
        int sensorId = 0;
        // Adds whole groups of 50 sensors until the text reaches 5,000,000 bytes, so the last
        // group is always complete and the file ends just past that size.
        for (int group = 0; xml.size() < 5'000'000; ++group) {
            xml += "  <sensors name=\"group " + std::to_string(group) + "\">\n";
            for (int i = 0; i < 50; ++i, ++sensorId) {
                std::string id = std::to_string(sensorId);
                xml += "    <sensor id=\"" + id + "\" name=\"Sensor " + id +
                       "\" type=\"analog\" interval=\"60\" enabled=\"1\">\n"
                       "      <unit>\xc2\xb0"
                       "C</unit>\n"
                       "      <description>Temperature at point " +
                       id +
                       " &amp; more</description>\n"
                       "      <parameters><parameter id=\"1\" value=\"0.5\"/><parameter id=\"2\" "
                       "value=\"12\"/>"
                       "</parameters>\n"
                       "    </sensor>\n";
            }
            xml += "  </sensors>\n";
        }
        xml += "</zelconfig>\n";
        Sample s;
        // Written in binary mode so the file's length equals the recorded size.
        s.path = zel::PrivateTempDir::UniqueName("bench", ".xml");
        s.size = xml.size();
        // The temporary stream is flushed and closed at the end of this statement, before the
        // sample is returned.
        std::ofstream(s.path, std::ios::binary) << xml;
        return s;
    }();
    return sample;
}

// Visits every node the way the model layer does: children by name, attributes, leaf texts.
std::size_t Walk(const zel::XmlNode& root) {
    std::size_t seen = 0;
    // Only children named "sensors", then "sensor", are visited. The sum of string lengths keeps
    // the reads from being optimised away and has no other use.
    for (zel::XmlNode sensors = root.FirstChild(); sensors; sensors = sensors.NextSibling()) {
        if (sensors.BaseName() != "sensors") continue;
        for (zel::XmlNode sensor = sensors.FirstChild(); sensor; sensor = sensor.NextSibling()) {
            if (sensor.BaseName() != "sensor") continue;
            seen += sensor.GetAttribute("id").value_or("").size();
            seen += sensor.GetAttribute("name").value_or("").size();
            for (zel::XmlNode child = sensor.FirstChild(); child; child = child.NextSibling()) {
                if (child.BaseName() == "parameters") {
                    // Inside "parameters" each child's "value" attribute is counted. Other sensor
                    // children add their text, here unit and description.
                    for (zel::XmlNode p : child.ChildNodes())
                        seen += p.GetAttribute("value").value_or("").size();
                } else {
                    seen += child.Text().size();
                }
            }
        }
    }
    return seen;
}

// Every iteration went through the whole sample once.
void CountSampleBytes(benchmark::State& state, const Sample& sample) {
    // Reports throughput as the sample's size times the number of iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(sample.size));
}

void BM_ZelLoadAndWalk(benchmark::State& state) {
    const Sample& sample = GetSample();
    for (auto _ : state) {
        zel::XmlDocument doc;
        if (!doc.Load(sample.path)) state.SkipWithError("load failed");
        auto roots = doc.GetElementsByTagName("zelconfig");
        benchmark::DoNotOptimize(Walk(roots.at(0)));
    }
    CountSampleBytes(state, sample);
}
BENCHMARK(BM_ZelLoadAndWalk)->Unit(benchmark::kMillisecond);

// Load alone. The gap to the load-and-walk run is the cost of the walk.
void BM_ZelLoad(benchmark::State& state) {
    const Sample& sample = GetSample();
    for (auto _ : state) {
        zel::XmlDocument doc;
        benchmark::DoNotOptimize(doc.Load(sample.path));
    }
    CountSampleBytes(state, sample);
}
BENCHMARK(BM_ZelLoad)->Unit(benchmark::kMillisecond);

// The same walk straight on pugixml, to show what the layer itself costs.
std::size_t PugiWalk(const pugi::xml_node& root) {
    std::size_t seen = 0;
    // children() with a name filters as Walk does with BaseName, so both walks touch the same
    // nodes.
    for (pugi::xml_node sensors : root.children("sensors")) {
        for (pugi::xml_node sensor : sensors.children("sensor")) {
            // Copies into std::string only to take the length, matching the size calls in Walk.
            seen += std::string(sensor.attribute("id").value()).size();
            seen += std::string(sensor.attribute("name").value()).size();
            for (pugi::xml_node child : sensor.children()) {
                if (std::string_view(child.name()) == "parameters") {
                    for (pugi::xml_node p : child.children())
                        seen += std::string(p.attribute("value").value()).size();
                } else {
                    seen += std::string(child.text().get()).size();
                }
            }
        }
    }
    return seen;
}

void BM_PugiLoadAndWalk(benchmark::State& state) {
    const Sample& sample = GetSample();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_file(sample.path.c_str());
        benchmark::DoNotOptimize(PugiWalk(doc.document_element()));
    }
    CountSampleBytes(state, sample);
}
BENCHMARK(BM_PugiLoadAndWalk)->Unit(benchmark::kMillisecond);

// pugixml's parse with no walk: the baseline for the layer's own load.
void BM_PugiBareLoadFile(benchmark::State& state) {
    const Sample& sample = GetSample();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(sample.path.c_str()));
    }
    CountSampleBytes(state, sample);
}
BENCHMARK(BM_PugiBareLoadFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
