#pragma once
// zelsim's ZEL70 / ZEL62 devices: which --model values they are, and the device built from the
// options (--version, --image, --records).

#include <memory>
#include <string>

#include "tests/sim/Family4Sim.h"

namespace zelsim {

// The major version without --version: one the family's device masks accept.
inline constexpr int kFamily4DefaultMajor = 2;

bool IsFamily4Model(const std::string& model);

// The device; null with the reason in `error`.
std::unique_ptr<zel::sim::Family4Sim> MakeFamily4Model(const std::string& model, int major,
                                                       int minor, const std::string& image,
                                                       const std::string& records,
                                                       std::string& error);

}  // namespace zelsim
