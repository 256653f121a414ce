#pragma once
// A ZEL70 / ZEL62 simulator set up as tools/zelsim serves it: the model by its key, a full
// information file, the configuration image and the logged records from files, or a
// configured station and a week of made-up records.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tests/sim/Family4Sim.h"

namespace zel::sim {

struct Family4DeviceOptions {
    std::string model;  // "ZEL70" or "ZEL62"
    std::uint32_t major = 2;
    std::uint32_t minor = 0;
    // The information file: serial number, and whether option board "9" is fitted.
    std::uint32_t serialNumber = 4711;
    bool optionBoard = true;
    std::string imageFile;    // the raw configuration image; empty: a configured station
                              // as found in the field (Family4FieldImage.h)
    int gpsPort = 0;          // 1 to 3: the configured station has its GPS receiver on
                              // that internal port; 0: it has none
    std::string recordsFile;  // record lines; empty: generated
    // Generated records run every ten minutes over the seven days before this moment.
    std::chrono::sys_seconds now{};
};

bool IsFamily4Model(std::string_view model);

// The device, or null with the reason in `error` (unknown model, unreadable or wrong-sized
// image, a records file with a line that is not a record).
std::unique_ptr<Family4Sim> MakeFamily4Device(const Family4DeviceOptions& options,
                                              std::string& error);

}  // namespace zel::sim
