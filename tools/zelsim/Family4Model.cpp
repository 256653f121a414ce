#include "tools/zelsim/Family4Model.h"

#include <chrono>

namespace zelsim {

bool IsFamily4Model(const std::string& model) { return zel::sim::IsFamily4Model(model); }

std::unique_ptr<zel::sim::Family4Sim> MakeFamily4Model(
    const zel::sim::Family4DeviceOptions& options, std::string& error) {
    zel::sim::Family4DeviceOptions o = options;
    // Made-up records end at the present moment, so "the last days" hold data.
    o.now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return zel::sim::MakeFamily4Device(o, error);
}

}  // namespace zelsim
