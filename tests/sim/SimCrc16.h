#pragma once
// CRC-16/XMODEM as the Ymodem simulators compute it, bit by bit and independent of the
// production code, so a wrong table there cannot hide behind the same wrong table here.

#include <cstdint>
#include <span>

namespace zel::sim {

inline std::uint16_t XmodemCrc16(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0;
    for (std::uint8_t b : data) {
        crc ^= static_cast<std::uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

}  // namespace zel::sim
