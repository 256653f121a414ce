#pragma once
// zelsim's ZEL70 / ZEL62 devices: which --model values they are, and the device built from the
// options (--version, --serial, --option-board, --image, --records).

#include <memory>
#include <string>

#include "tests/sim/Family4Device.h"

namespace zelsim {

// The major version without --version: one the family's device masks accept.
inline constexpr int kFamily4DefaultMajor = 2;
// The internal port of the GPS receiver without --gps-port: the one the device masks offer
// the receiver's sensor.
inline constexpr int kFamily4GpsPort = 3;

bool IsFamily4Model(const std::string& model);

// The device; null with the reason in `error`.
std::unique_ptr<zel::sim::Family4Sim> MakeFamily4Model(
    const zel::sim::Family4DeviceOptions& options, std::string& error);

}  // namespace zelsim
