/*
 * Holds a table of family 4 documents that must be refused, each named for what it breaks and each
 * giving the text key of the expected error. Every case starts from the document that Base builds
 * and then changes it through `make`. The writer's tests and the device side's tests run over this
 * same table.
 */
#pragma once
// Documents the family 4 image cannot hold, each refused before anything is built or sent:
// the writer's own tests and the device side's run over the same table.

#include <functional>
#include <string>

#include "exchange/Zel070Image.h"
#include "model/ZelParameters.h"
#include "tests/exchange/Family4World.h"

namespace zel::test {

struct Refusal {
    const char* name;
    std::function<void(TZelConfigXml&)> make;
    // The default key; only the cases that pass a limit name another one.
    const char* key = "SYS_CONFIG_UPDATE_FAILED";
    ImageLayout070 layout = kStandardLayout070;
    // Whether the case can reach a connected device: one of another version is asked about
    // first, and the link always carries the standard layout.
    bool onDevice = true;
};
// Names each parameterised case in the test output.
inline void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

// Adds `count` sensors with ids from "100" on, all of driver `driver`.
inline void Sensors(TZelConfigXml& doc, int count, const char* driver = "5") {
    for (int i = 0; i < count; ++i) AddSensor(doc, std::to_string(100 + i), driver);
}

// A sensor "3" with output "1", logged: the document every case starts from.
inline TZelSensor* Base(TZelConfigXml& doc) {
    TZelSensor* sensor = AddSensor(doc, "3", "4");
    AddOutput(*sensor, "1", "Flow");
    AddInput(*AddActuator(doc, "1", "LOG", "log"), "1", "sensor.3.1");
    return sensor;
}

// Cases that give only a name and `make` keep the default key, the standard layout and onDevice
// true.
inline const Refusal kRefusals070[] = {
    {"NoDeviceMask", [](TZelConfigXml& doc) { doc.Minor = 4; }, "SYS_CONFIG_UPDATE_FAILED",
     kStandardLayout070, false},
    {"NoParameters", [](TZelConfigXml& doc) { doc.Parameters->Child.reset(); }},
    {"NoLayout", [](TZelConfigXml&) {}, "SYS_CONFIG_UPDATE_FAILED", ImageLayout070{}, false},
    {"DanglingLogReference",
     [](TZelConfigXml& doc) { AddInput(*test::Find(doc.Actuators, "1"), "2", "sensor.9.1"); }},
    {"CalculationReference",
     [](TZelConfigXml& doc) { AddInput(*test::Find(doc.Actuators, "1"), "2", "calculation.3.1"); }},
    {"OutputNotWritten",
     [](TZelConfigXml& doc) {
         // References output 2 of sensor 3, which Base never adds.
         AddInput(*AddActuator(doc, "2", "10", "transponder"), "1", "sensor.3.2");
     }},
    {"OutputIdThatIsNoNumber",
     [](TZelConfigXml& doc) {
         AddOutput(*test::Find(doc.Sensors, "3"), "A");
         // The alarm watches output "A", an identifier that is no number.
         AddAlarm(doc, "1", "sensor.3.A");
     }},
    {"EmptyReference",
     [](TZelConfigXml& doc) { AddInput(*AddActuator(doc, "2", "11", "data"), "1", ""); }},
    {"AlarmWithoutInput", [](TZelConfigXml& doc) { AddAlarm(doc, "1", ""); }},
    {"AlarmOnNoOutput", [](TZelConfigXml& doc) { AddAlarm(doc, "1", "sensor.3.7"); }},
    {"TwoAlarmsOnOneOutput",
     [](TZelConfigXml& doc) {
         AddAlarm(doc, "1", "sensor.3.1");
         // Both alarms watch output 1 of sensor 3, the one Base logs.
         AddAlarm(doc, "2", "sensor.3.1");
     }},
    {"DuplicateItemIdentifier",
     [](TZelConfigXml& doc) {
         AddSensor(doc, "abc", "5");  // takes 4, the next free identifier
         AddSensor(doc, "4", "5");
     }},
    {"DuplicateOutputIdentifier",
     [](TZelConfigXml& doc) { AddOutput(*test::Find(doc.Sensors, "3"), "01"); }},
    {"NoIdentifierLeft",
     [](TZelConfigXml& doc) {
         // 2147483647 is the largest value a 32-bit int holds.
         AddSensor(doc, "2147483647", "5");
         AddActuator(doc, "9", "12", "display");
     }},
    {"DeploymentMonth13",
     [](TZelConfigXml& doc) {
         AddParameter(AddGroup(doc.Parameters, "DEPLOYMENT")->Parameters, "DEP_M", "13");
     }},
    {"DeploymentAfter2106",
     [](TZelConfigXml& doc) {
         AddParameter(AddGroup(doc.Parameters, "DEPLOYMENT")->Parameters, "DEP_Y", "2107");
     }},
    {"SeventeenItems",
     [](TZelConfigXml& doc) {
         Sensors(doc, 10);
         for (int i = 0; i < 6; ++i) AddActuator(doc, std::to_string(10 + i), "12", "display");
     },
     "MAX_ZEL70_DRIVERS_REACHED"},
    {"SeventeenSensors", [](TZelConfigXml& doc) { Sensors(doc, 16); }, "MAX_ZEL70_DRIVERS_REACHED"},
    {"SixtyFiveAttributes",
     [](TZelConfigXml& doc) {
         TZelSensor* sensor = test::Find(doc.Sensors, "3");
         // 40 parameters here and 25 on the display make 65 in all.
         for (int i = 1; i <= 40; ++i) AddParameter(sensor->Parameters, std::to_string(i), "1");
         TZelActuator* display = AddActuator(doc, "2", "12", "display");
         for (int i = 1; i <= 25; ++i) AddParameter(display->Parameters, std::to_string(i), "1");
     },
     "MAX_ZEL70_ATTRIBUTES_REACHED"},
    {"SixtyFiveOutputs",
     [](TZelConfigXml& doc) {
         TZelSensor* sensor = test::Find(doc.Sensors, "3");
         // Outputs 2 to 40 add 39 to Base's output 1, and the other sensor adds 25, making 65 in
         // all.
         for (int i = 2; i <= 40; ++i) AddOutput(*sensor, std::to_string(i));
         TZelSensor* other = AddSensor(doc, "4", "4");
         for (int i = 1; i <= 25; ++i) AddOutput(*other, std::to_string(i));
     },
     "MAX_ZEL70_PARAMETRES_REACHED"},
};

}  // namespace zel::test
