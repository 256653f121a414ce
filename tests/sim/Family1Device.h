#pragma once
// A ZEL93III / ZEL93II / ZEL520 simulator set up as tools/zelsim serves it: the model by its
// key, the configuration image from a file or a configured station, and the logged records of both
// memories from a text file or a made-up month up to now, with a tag list to match.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "tests/sim/Family1Sim.h"

namespace zel::sim {

struct Family1DeviceOptions {
    std::string model;  // "ZEL93III", "ZEL93II" or "ZEL520"
    int major = 1;
    int minor = 0;
    std::string imageFile;    // the raw configuration image; empty: a configured station
                              // as found in the field (Family1FieldImage.h)
    std::string recordsFile;  // record text; empty: generated
    // Generated records run every 15 minutes over the 30 days up to this moment.
    std::chrono::sys_seconds now{};
};

bool IsFamily1Model(std::string_view model);

// Record text as a device holds it: CR LF becomes LF, a last line gets its line feed, blank
// lines go; every other line must be a record line "K;YY/MM/DD hh:mm:ss;" with fields after
// it. False with the line's number in `why` otherwise.
bool NormaliseFamily1RecordText(std::string& text, std::string& why);

// The device, or null with the reason in `error` (unknown model or version, an unreadable or
// too large image, a records file that is not record text).
std::unique_ptr<Family1Sim> MakeFamily1Device(const Family1DeviceOptions& options,
                                              std::string& error);

}  // namespace zel::sim
