#pragma once
// The control bytes of a Ymodem transfer, as both simulated ends send and expect them.

#include <cstdint>

namespace zel::sim::ymodem {

inline constexpr std::uint8_t kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06, kNak = 0x15,
                              kCan = 0x18;

}  // namespace zel::sim::ymodem
