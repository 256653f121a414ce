#pragma once
// The bytes and command codes of the ZEL70/ZEL62 wire, as the simulator's files share them.

#include <cstddef>
#include <cstdint>

namespace zel::sim::family4 {

inline constexpr std::uint8_t kSoh = 0x01;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kAck = 6;
inline constexpr std::uint8_t kNak = 21;
inline constexpr std::uint8_t kBusy = 22;
inline constexpr std::uint8_t kCan = 0x18;
// Sent alone, without SOH and EOT: ends a redirect.
inline constexpr std::uint8_t kCloseDirect = 26;

inline constexpr std::uint32_t kPort1Redirect = 49;
inline constexpr std::uint32_t kPort2Redirect = 51;
inline constexpr std::uint32_t kDownloadInfo = 161;
inline constexpr std::uint32_t kDownloadConfig = 162;
inline constexpr std::uint32_t kUploadConfig = 163;
inline constexpr std::uint32_t kSetDateTime = 164;
inline constexpr std::uint32_t kUpgradeFirmware = 165;
inline constexpr std::uint32_t kDownloadData = 166;
inline constexpr std::uint32_t kActualValues = 167;
inline constexpr std::uint32_t kSdFilling = 168;
inline constexpr std::uint32_t kFirstTest = 177;
inline constexpr std::uint32_t kLastPoll = 188;
// A redirect's settings: the setting's low 16 bits, then the baud rate in 32 bits.
inline constexpr std::size_t kRedirectSettings = 6;

}  // namespace zel::sim::family4
