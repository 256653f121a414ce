/*
 * Copies zelsim's command-line values into the simulator library's Family1DeviceOptions, adds the
 * clock, and hands them to MakeFamily1Device. The model check simply passes through to the
 * library's own test.
 */
#include "tools/zelsim/Family1Model.h"

#include <chrono>

#include "tests/sim/Family1Device.h"

namespace zelsim {

bool IsFamily1Model(const std::string& model) { return zel::sim::IsFamily1Model(model); }

std::unique_ptr<zel::sim::Family1Sim> MakeFamily1Model(const std::string& model, int major,
                                                       int minor, const std::string& image,
                                                       const std::string& records,
                                                       std::string& error) {
    zel::sim::Family1DeviceOptions options;
    options.model = model;
    options.major = major;
    options.minor = minor;
    options.imageFile = image;
    options.recordsFile = records;
    // Made-up records end at the present moment, so "the last days" hold data.
    options.now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // The clock is the moment of this call, cut to whole seconds, so each device made has its own
    // end for made-up records. Failure reporting comes unchanged from the library.
    return zel::sim::MakeFamily1Device(options, error);
}

}  // namespace zelsim
