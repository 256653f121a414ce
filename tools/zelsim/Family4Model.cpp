#include "tools/zelsim/Family4Model.h"

#include <chrono>

#include "tests/sim/Family4Device.h"

namespace zelsim {

bool IsFamily4Model(const std::string& model) { return zel::sim::IsFamily4Model(model); }

std::unique_ptr<zel::sim::Family4Sim> MakeFamily4Model(const std::string& model, int major,
                                                       int minor, const std::string& image,
                                                       const std::string& records,
                                                       std::string& error) {
    zel::sim::Family4DeviceOptions options;
    options.model = model;
    options.major = static_cast<std::uint32_t>(major);
    options.minor = static_cast<std::uint32_t>(minor);
    options.imageFile = image;
    options.recordsFile = records;
    // Made-up records end at the present moment, so "the last days" hold data.
    options.now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return zel::sim::MakeFamily4Device(options, error);
}

}  // namespace zelsim
