/*
 * Converts between the device's numeric encodings and ordinary values. Seconds since 1970 in UTC
 * become calendar moments and dated text, and valid moments become seconds that fit an unsigned
 * 32-bit field. Text becomes whole numbers with a fallback, and seconds become whole quarter
 * seconds. Every double-to-integer path ends in Whole, so NaN and out-of-range values never
 * overflow.
 */
#include "exchange/Zel070Encodings.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "exchange/Zel935xxEncodings.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

namespace chrono = std::chrono;

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();

// A double already cut to a whole number, into 64 bits without overflow.
std::int64_t Whole(double value) {
    // NaN has no whole value and becomes 0 rather than reaching an undefined cast.
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or beyond it clamps.
    if (value >= 9223372036854775808.0) return kLargest;
    // -2^63 is exactly the smallest int64, so this clamps everything below it and returns that
    // same value for it.
    if (value <= -9223372036854775808.0) return kSmallest;
    return static_cast<std::int64_t>(value);
}

}  // namespace

// Gives only the date part, zero-padded with slashes, e.g. 86400 seconds gives "1970/01/02"; a
// 32-bit count never passes year 2106, so 16 bytes always fit.
std::string UtcDateText070(std::uint32_t seconds) {
    const Moment070 m = BreakDownUtc070(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", m.Year, m.Month, m.Day);
    return text;
}

// Floors to the day first so the time of day is the remainder; seconds within the minute are
// dropped.
Moment070 BreakDownUtc070(std::uint32_t seconds) {
    const chrono::sys_seconds moment{chrono::seconds{seconds}};
    const auto day = chrono::floor<chrono::days>(moment);
    const chrono::year_month_day date{day};
    const chrono::hh_mm_ss time{moment - day};
    Moment070 m;
    m.Year = static_cast<int>(date.year());
    m.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    m.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    m.Hour = static_cast<int>(time.hours().count());
    m.Minute = static_cast<int>(time.minutes().count());
    return m;
}

std::optional<std::uint32_t> MomentSeconds070(const Moment070& m) {
    // Years outside this span can never give a moment the field holds (and would leave the
    // range of the calendar types).
    if (m.Year < 1969 || m.Year > 2107 || m.Month < 1 || m.Month > 12 || m.Day < 1 || m.Day > 31 ||
        m.Hour < 0 || m.Hour > 23 || m.Minute < 0 || m.Minute > 59)
        return std::nullopt;
    const chrono::year_month_day date{chrono::year{m.Year},
                                      chrono::month{static_cast<unsigned>(m.Month)},
                                      chrono::day{static_cast<unsigned>(m.Day)}};
    // The per-field bounds accept impossible days such as 30 February; year_month_day::ok rejects
    // them.
    if (!date.ok()) return std::nullopt;
    const auto moment = chrono::sys_days{date} + chrono::hours{m.Hour} + chrono::minutes{m.Minute};
    const std::int64_t seconds =
        chrono::duration_cast<chrono::seconds>(moment.time_since_epoch()).count();
    // Rejects moments before 1970 (so a 1969 year passes the bounds but fails here) and after the
    // last minute an unsigned 32-bit count reaches.
    if (seconds < 0 || seconds > 0xFFFFFFFFLL) return std::nullopt;
    return static_cast<std::uint32_t>(seconds);
}

std::int64_t IntegerFromText070(std::string_view text, std::int64_t fallback) {
    return WholeNumberFromText(text).value_or(fallback);
}

// Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
std::int64_t Truncated070(double value) { return Whole(std::trunc(value)); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int64_t Rounded070(double value) { return Whole(std::round(value)); }

// Four quarters per second, so 10 gives the text of 2.5.
std::string QuartersText070(std::int64_t quarters) {
    return FormatValue(static_cast<double>(quarters) * 0.25);
}

// Seconds text to whole quarters, cut toward zero: "1.3" gives 5.2, then 5.
std::int64_t QuartersFromText070(std::string_view text) {
    return Truncated070(NumberFromText(text) * 4);
}

}  // namespace zel
