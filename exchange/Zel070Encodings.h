#pragma once
// Value conversions of the family 4 images, between image numbers and the texts and numbers of
// the document. Moments are seconds since 1970-01-01 00:00:00 UTC and are broken down as UTC
// whatever the machine's time zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// "YYYY/MM/DD" of a moment.
std::string UtcDateText070(std::uint32_t seconds);

struct Moment070 {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
};
Moment070 BreakDownUtc070(std::uint32_t seconds);
// The moment of a calendar date and time of day (second 0); none when the date is no calendar
// date, the time no time of day, or the moment outside what 32 unsigned bits hold.
std::optional<std::uint32_t> MomentSeconds070(const Moment070& moment);

// A whole decimal number of up to 64 bits (surrounding blanks allowed); `fallback` for a text
// that is none.
std::int64_t IntegerFromText070(std::string_view text, std::int64_t fallback);

// A real number cut toward zero or rounded to the nearest whole, as a 64-bit integer: NaN
// gives 0, values beyond the range clamp.
std::int64_t Truncated070(double value);
std::int64_t Rounded070(double value);

// Quarter units (seconds or hours) as the document's number text.
std::string QuartersText070(std::int64_t quarters);
// A number text (default 0) times 4, cut toward zero.
std::int64_t QuartersFromText070(std::string_view text);

}  // namespace zel
