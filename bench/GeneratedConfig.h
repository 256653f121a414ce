/*
 * Builds a test-catalogue configuration as one XML string, writes it once per scale to a private
 * temporary file, and gives the item count that scale yields. Sensors are written first, and the
 * later sections refer back to them by id. Calculations read their own sensor and the next one,
 * data outputs their own sensor and calculation, and alarms their own sensor. So for any scale of
 * one or more, every reference lands on an item already written.
 */
#pragma once
// The benchmarks' generated ZEL717 configuration for the test catalogue: 250 sensors (bus
// sensors with two outputs each), 100 calculations, 50 data outputs and 100 alarms, times
// `scale`.

#include <fstream>
#include <map>
#include <string>

#include "platform/PrivateTempDir.h"

namespace zel::bench {

inline std::string GenerateConfig(int scale) {
    const int sensors = 250 * scale;
    const int calculations = 100 * scale;
    const int actuators = 50 * scale;
    const int alarms = 100 * scale;
    std::string xml = "<zelconfig name=\"Bench\" devicetype=\"ZEL717\" major=\"1\" minor=\"2\">\n";
    // Shared by sensors and calculations so each output gets its own number: at scale 1 the
    // sensors take 1 to 500 and the calculations 501 to 600.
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
            // Tag numbers run on across sensors: sensor 3 gives Tag 5 and Tag 6, with codes M5 and
            // M6.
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
        // The second input is sensor i+1: with 100*scale calculations against 250*scale sensors,
        // calculation 100 at scale 1 reads sensor 101, which exists.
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

inline const std::string& GeneratedConfigPath(int scale) {
    static std::map<int, std::string> paths;
    std::string& path = paths[scale];
    // paths[scale] inserts an empty string on first use, so empty means not yet written; std::map
    // keeps the element in place, so the returned reference stays valid as other scales are added.
    // The temporary ofstream closes at the end of its statement, so the file is complete before
    // the path is returned.
    if (path.empty()) {
        path = zel::PrivateTempDir::UniqueName("bench", ".xml");
        std::ofstream(path, std::ios::binary) << GenerateConfig(scale);
    }
    return path;
}

// The items of the generated document, the size the benchmarks report their growth against.
inline int GeneratedItems(int scale) { return (250 + 100 + 50 + 100) * scale; }

}  // namespace zel::bench
