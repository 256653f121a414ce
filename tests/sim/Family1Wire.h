#pragma once
// The bytes of the ZEL93II/ZEL93III/ZEL520 wire, as the simulator's files share them, and the
// BLOCK answer that carries an image block or a logged record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/sim/SimCrc16.h"

namespace zel::sim::family1 {

inline constexpr std::uint8_t kSoh = 0x01;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kAck = 3;
inline constexpr std::uint8_t kNak = 4;
inline constexpr std::uint8_t kBlock = 5;
inline constexpr std::uint8_t kDone = 6;
inline constexpr std::size_t kBlockSize = 512;

// SOH, 5, the number (4 bytes), the length (2 bytes), the data, its CRC-16 high byte first
// (broken when `badCrc`), EOT.
inline std::vector<std::uint8_t> BlockFrame(std::uint32_t number,
                                            std::span<const std::uint8_t> data, bool badCrc) {
    std::vector<std::uint8_t> frame;
    frame.reserve(data.size() + 11);
    frame.push_back(kSoh);
    frame.push_back(kBlock);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<std::uint8_t>(number >> shift));
    frame.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    frame.push_back(static_cast<std::uint8_t>(data.size() & 0xFF));
    frame.insert(frame.end(), data.begin(), data.end());
    const auto crc = static_cast<std::uint16_t>(ModbusCrc16(data) ^ (badCrc ? 1U : 0U));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(kEot);
    return frame;
}

}  // namespace zel::sim::family1
