#pragma once
// A large configuration that the shipped catalogue accepts, for the benchmarks that measure what
// a user sees: a ZEL-93 III 1.0 station of Modbus sensors (two values each) on its serial bus,
// difference calculations between them, data outputs sending a sensor's and a calculation's
// value, and limit alarms on the sensors' first values. Its size is a ShippedConfigShape, one
// count per kind of item; Scaled multiplies the base shape (250 sensors, 100 calculations, 50
// data outputs, 100 alarms).

#include <fstream>
#include <map>
#include <string>

#include "platform/PrivateTempDir.h"

namespace zel::bench {

struct ShippedConfigShape {
    int sensors = 250;
    int calculations = 100;
    int actuators = 50;
    int alarms = 100;

    static ShippedConfigShape Scaled(int scale) {
        ShippedConfigShape shape;
        shape.sensors *= scale;
        shape.calculations *= scale;
        shape.actuators *= scale;
        shape.alarms *= scale;
        return shape;
    }
    int Items() const { return sensors + calculations + actuators + alarms; }
};

// The document as a configuration file. Calculations, data outputs and alarms take their values
// from the sensors in turn, so the shape needs at least two sensors.
inline std::string GenerateShippedConfig(const ShippedConfigShape& shape) {
    // The serial terminals 0 to 10 carry the sensors' bus; 11 is the data outputs' port.
    constexpr int kBusTerminals = 11;
    constexpr int kAddresses = 247;  // Modbus addresses 1 to 247 on each terminal
    const auto sensorOf = [&](int i) { return std::to_string((i - 1) % shape.sensors + 1); };
    std::string xml =
        "<zelconfig name=\"Bench\" devicetype=\"ZEL93III\" major=\"1\" minor=\"0\">\n"
        "<parameters><parameter id=\"SYSCFG\"><parameters>"
        "<parameter id=\"SYSID\" value=\"BENCH\"/><parameter id=\"TYPE\" value=\"Bench\"/>"
        "<parameter id=\"TZ\" value=\"1\"/><parameter id=\"NLR\" value=\"900\"/>"
        "<parameter id=\"ALR\" value=\"60\"/></parameters></parameter></parameters>\n"
        "<hardware><optionboard id=\"0\"/></hardware>\n<sensors>\n";
    for (int i = 1; i <= shape.sensors; ++i) {
        const std::string id = std::to_string(i);
        xml += "<sensor id=\"" + id +
               "\" driver=\"10\" normalinterval=\"900\" alarminterval=\"60\">"
               "<parameters><parameter id=\"POWER\" value=\"7\"/>"
               "<parameter id=\"1\" value=\"" +
               std::to_string(i % 32768) +
               "\"/><parameter id=\"2\" value=\"2\"/></parameters>"
               "<inputs><input id=\"1\" terminaltype=\"COMPORT\" terminal=\"" +
               std::to_string((i - 1) / kAddresses % kBusTerminals) +
               "\" terminalmode=\"2\" baudrate=\"5\" protocol=\"MODBUS\" address=\"" +
               std::to_string((i - 1) % kAddresses + 1) + "\"/></inputs><outputs>";
        for (int o = 1; o <= 2; ++o) {
            const std::string n = std::to_string(2 * i - 2 + o);
            xml += "<output id=\"" + std::to_string(o) + "\" name=\"Tag " + n + "\" code=\"M" + n +
                   "\" decimals=\"2\"/>";
        }
        xml += "</outputs></sensor>\n";
    }
    xml += "</sensors>\n<calculations>\n";
    for (int i = 1; i <= shape.calculations; ++i) {
        const std::string id = std::to_string(i);
        xml += "<calculation id=\"" + id +
               "\" driver=\"2\" normalinterval=\"900\" alarminterval=\"60\"><inputs>"
               "<input id=\"1\" input=\"sensor." +
               sensorOf(i) + ".1\"/><input id=\"2\" input=\"sensor." + sensorOf(i + 1) +
               ".2\"/></inputs><outputs><output id=\"1\" name=\"Difference " + id +
               "\" code=\"D" + id + "\" decimals=\"2\"/></outputs></calculation>\n";
    }
    xml += "</calculations>\n<actuators>\n";
    for (int i = 1; i <= shape.actuators; ++i) {
        const std::string id = std::to_string(i);
        std::string inputs = "<input id=\"1\" input=\"sensor." + sensorOf(i) + ".1\"/>";
        if (shape.calculations > 0)
            inputs += "<input id=\"2\" input=\"calculation." +
                      std::to_string((i - 1) % shape.calculations + 1) + ".1\"/>";
        xml += "<actuator id=\"" + id +
               "\" driver=\"1\" normalinterval=\"900\" alarminterval=\"60\"><inputs>" + inputs +
               "</inputs><outputs><output id=\"1\" terminaltype=\"COMPORT\" terminal=\"11\" "
               "terminalmode=\"1\" baudrate=\"5\"/></outputs></actuator>\n";
    }
    xml += "</actuators>\n<alarms>\n";
    for (int i = 1; i <= shape.alarms; ++i) {
        xml += "<alarm id=\"" + std::to_string(i) +
               "\" driver=\"1\" lowlowlimit=\"0\" lowlimit=\"10\" highlimit=\"90\" "
               "highhighlimit=\"100\" hysteresis=\"1\" alarmmodes=\"1\"><inputs>"
               "<input id=\"1\" input=\"sensor." +
               sensorOf(i) + ".1\"/></inputs></alarm>\n";
    }
    xml += "</alarms>\n</zelconfig>\n";
    return xml;
}

// The document of `shape` in a file of the process's private temporary folder, written once.
inline const std::string& ShippedConfigPath(const ShippedConfigShape& shape) {
    static std::map<std::string, std::string> paths;
    const std::string key = std::to_string(shape.sensors) + "," +
                            std::to_string(shape.calculations) + "," +
                            std::to_string(shape.actuators) + "," + std::to_string(shape.alarms);
    std::string& path = paths[key];
    if (path.empty()) {
        path = zel::PrivateTempDir::UniqueName("bench", ".xml");
        std::ofstream(path, std::ios::binary) << GenerateShippedConfig(shape);
    }
    return path;
}

}  // namespace zel::bench
