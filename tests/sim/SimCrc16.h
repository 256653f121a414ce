#pragma once
// The CRC-16s the simulators compute, bit by bit and independent of the production code, so a
// wrong table there cannot hide behind the same wrong table here.

#include <cstdint>
#include <span>

namespace zel::sim {

// CRC-16/XMODEM, as Ymodem uses it.
inline std::uint16_t XmodemCrc16(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0;
    for (std::uint8_t b : data) {
        crc ^= static_cast<std::uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// CRC-16/MODBUS (reflected 0x8005, start 0xFFFF), as the family 1 blocks carry it.
inline std::uint16_t ModbusCrc16(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : data) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001U)
                             : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

}  // namespace zel::sim
