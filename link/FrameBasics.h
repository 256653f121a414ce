#pragma once
// What the framed device protocols (families 1 and 4) share, free of any link: the frame
// bytes, a command frame with its log line, and the device clock fields.

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace zel {

inline constexpr std::uint8_t kSoh = 0x01;
inline constexpr std::uint8_t kEot = 0x04;

// Data of one log line: plain text or bytes in hex form.
struct LogData {
    std::vector<std::uint8_t> bytes;
    bool hex = true;
};

struct CommandFrame {
    std::vector<std::uint8_t> bytes;
    // Empty for the result polls, which are sent without a log line.
    std::string_view logText;
    LogData logData;
};

// Device clock fields, milliseconds dropped; the year as one byte, (year + 48) & 0xFF, which
// is year - 2000 for 2000..2207.
struct DeviceTime {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;

    bool operator==(const DeviceTime&) const = default;
};

// The fields of a calendar time as it stands, without any time-zone change.
DeviceTime DeviceTimeOf(std::chrono::local_seconds when);
// The fields of UTC plus `offset`.
DeviceTime DeviceClockAt(WallTime utc, std::chrono::minutes offset);

}  // namespace zel
