/*
 * Turns a time point into the device clock's six one-byte fields. DeviceTimeOf splits a local time
 * into calendar date and time of day. DeviceClockAt first shifts a UTC time by an offset and then
 * reads it the same way.
 */
#include "link/FrameBasics.h"

namespace zel {

DeviceTime DeviceTimeOf(std::chrono::local_seconds when) {
    using namespace std::chrono;
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{when - day};
    DeviceTime result;
    result.hour = static_cast<std::uint8_t>(time.hours().count());
    result.minute = static_cast<std::uint8_t>(time.minutes().count());
    result.second = static_cast<std::uint8_t>(time.seconds().count());
    result.day = static_cast<std::uint8_t>(static_cast<unsigned>(date.day()));
    result.month = static_cast<std::uint8_t>(static_cast<unsigned>(date.month()));
    // For example, 2024 gives (2024 + 48) & 0xFF = 2072 & 0xFF = 24.
    result.year = static_cast<std::uint8_t>((static_cast<int>(date.year()) + 48) & 0xFF);
    return result;
}

DeviceTime DeviceClockAt(WallTime utc, std::chrono::minutes offset) {
    using namespace std::chrono;
    // Flooring to seconds drops the milliseconds before the offset is added; the sum is then read
    // as local time, with no time zone applied.
    const sys_seconds when = floor<seconds>(utc) + offset;
    return DeviceTimeOf(local_seconds{when.time_since_epoch()});
}

}  // namespace zel
