#pragma once
// zelsim's ZEL93III / ZEL93II / ZEL520 devices: which --model values they are, and the device
// built from the options (--version, --image, --records).

#include <memory>
#include <string>

#include "tests/sim/Family1Sim.h"

namespace zelsim {

bool IsFamily1Model(const std::string& model);

// The device; null with the reason in `error`.
std::unique_ptr<zel::sim::Family1Sim> MakeFamily1Model(const std::string& model, int major,
                                                       int minor, const std::string& image,
                                                       const std::string& records,
                                                       std::string& error);

}  // namespace zelsim
