#pragma once
// The configuration image of a ZEL93III / ZEL93II / ZEL520 station as one is found in the
// field, built byte by byte from the image plan of the wire description (its own offsets and
// counts, not the codec's): every section and every kind of record in use, with values away
// from any default. The round-trip tests read it, write it back and compare, and tools/zelsim
// serves it as its default station.
//
// What it holds (sensor positions k, outputs g, tag numbers from 25):
//   header      name, id, type, deployment, time zone +2, log rates 900 s and 60 s
//   hardware    every setting, option board 1, serial terminals as the sensors use them
//   commset     bridge, e-mail, access point, links: every text
//   sensors     k0 analog (driver 1) on AI 2; k1 two analog inputs (driver 2) on AI 5 and
//               AI 6; k2 Modbus (driver 10) on COM 3, address 17, four registers read (two
//               driver parameters); k3 serial text (driver 11) on COM 4; k4 counter (driver 20)
//               on DI 1
//   calculations c0 average (driver 1) of k0 with one driver parameter; c1 difference
//               (driver 2) of k1's two values
//   actuators   a0 data output (driver 1) sending four values (k0's, k2's two, c1's), three
//               of them with an output id; a1 analog output (driver 2) of k1's first value on
//               AO 3
//   alarms      record 0 free, record 1 on k0, record 2 on c0
// Free records are 0xFF, as a device keeps them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::sim {

// Where the sections lie and how many records they have, for one model.
struct Family1FieldPlan {
    bool bigEndian = false;
    bool extension = false;       // terminal settings of COM 8 to 11
    bool longAccessPoint = false;  // three 36-byte texts, else three 15-byte ones
    std::size_t hardware = 94, extensionBlock = 130, commset = 0, accessPoint = 0, links = 0;
    std::size_t sensors = 0, sensorOutputs = 0, calcInputs = 0, calcOutputs = 0, calcs = 0;
    std::size_t parameters = 0, internalTags = 0, actuatorInputs = 0, alarms = 0, actuators = 0;
    std::size_t analogRanges = 0, analogScales = 0, tags = 0, sensorDrivers = 0, analogInputs = 0;
    std::size_t size = 0;
    int tagRecords = 0;  // tag records (tag numbers less the internal ones)
    int sensorCount = 20, outputCount = 0, calcInputCount = 60, calcOutputCount = 60;
    int calcCount = 0, parameterCount = 50, alarmCount = 30, actuatorCount = 25;
    int actuatorInputCount = 0, analogInputCount = 9, analogOutputCount = 5;
};

// The plan of "ZEL93III", "ZEL93II" or "ZEL520"; throws for another model.
Family1FieldPlan Family1FieldPlanOf(const std::string& model);

// The station of the model; the version is the device's, the image does not carry it.
std::vector<std::uint8_t> Family1FieldImage(const std::string& model);

// Where the station keeps what the program writes from its catalogue instead: the test names
// the bytes a write changes.
struct Family1FieldSpots {
    std::size_t unusedTerminal;  // mode and baud-rate bytes of COM 6, which nothing uses
};
Family1FieldSpots Family1FieldSpotsOf(const std::string& model);

}  // namespace zel::sim
