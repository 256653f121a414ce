#pragma once
// The configuration image of a ZEL70 / ZEL62 station as one is found in the field, built byte
// by byte from the image plan of the wire description (its own offsets, not the codec's
// tables): every system field, every kind of item, attribute and output record, with values
// away from any default. The round-trip tests read it, write it back and compare, and
// tools/zelsim serves it as its default station.
//
// What it holds (item identifiers in brackets):
//   sensors      [1] analog (driver 1) on AI 2 with a range, an initial value and
//                auto-calibration; [2] SDI-12 (driver 2) at address '3' with values 1, 2, 3
//                and 5 of its measurement and its measurement command; [3] Modbus (driver 10) at
//                address 17 on COM 0 with two values and its first register; [5] battery
//                voltage (driver 4), no input; with a GPS receiver asked for, [4] the receiver
//                (driver 3) on the internal port given, with no values
//   data output  [6] the transponder (driver 10) on COM 0 with its protocol, sending two values
//   fixed        the log (four values logged) and the command channel
//   alarms       on [1]'s level (modes 1 and 8) and on [2]'s second value (modes 2 and 64)

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::sim {

// The station of "ZEL70" or "ZEL62" at a version; `gpsPort` 1 to 3 adds the GPS receiver on
// that internal port, 0 leaves it out.
std::vector<std::uint8_t> Family4FieldImage(const std::string& model, std::uint32_t major,
                                            std::uint32_t minor, int gpsPort = 0);

// Where the station keeps what the program does not read back.
struct Family4FieldSpots {
    // The 32-byte name of each item record the station may use, the receiver's included.
    std::vector<std::size_t> itemNames;
};
Family4FieldSpots Family4FieldSpotsOf();

}  // namespace zel::sim
