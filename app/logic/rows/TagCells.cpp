/*
 * Turns raw device numbers into table texts: a status word into a message chosen by the family's
 * status coding, an interval into a rate, and a value into its decimals. Both bit codings share
 * FirstBitText, which scans fixed tables in order.
 */
#include "app/logic/rows/TagCells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "model/FamilyTraits.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

struct StatusBit {
    std::uint32_t Bit;
    std::string_view TextKey;
};

// The worst condition first.
constexpr StatusBit kWorstFirstBits[] = {
    {0x80, "STS_NO_DATA"},
    {0x20, "STS_ABOVE_BOUNDARY"},
    {0x10, "STS_BELOW_BOUNDARY"},
    {0x40, "STS_DATA_INVALID"},
};

// Flag bits; 0x01 (no data) is tested before these and stands alone.
constexpr StatusBit kFlagBits[] = {
    {0x04, "STS_ABOVE_BOUNDARY"}, {0x08, "STS_BELOW_BOUNDARY"}, {0x10, "STS_SENSOR_TIMEOUT"},
    {0x02, "STS_DATA_INVALID"},   {0x80, "STS_LOGGED"},         {0x20, "STS_LOGGED"},
    {0x40, "STS_DATA_SENT"},
};

// The status as one letter.
constexpr StatusBit kStatusLetters[] = {
    {'I', "STS_DATA_INVALID"},
    {'T', "STS_SENSOR_TIMEOUT"},
    {'O', "STS_NO_DATA"},
    {'A', "STS_DATA_ALARM"},
};

// Table order decides which set bit wins. With the worst-first table, status 0x30 skips 0x80, hits
// 0x20 and gives "48; " plus the above-boundary text. 0x20 alone gives the bare text, and 0 gives
// STS_OK.
std::string FirstBitText(std::uint32_t status, std::span<const StatusBit> bits) {
    for (const StatusBit& entry : bits) {
        if ((status & entry.Bit) == 0) continue;
        // The number tells what else is set; alone, the bit says it all.
        const std::string prefix = status == entry.Bit ? "" : std::to_string(status) + "; ";
        return prefix + Text(entry.TextKey);
    }
    return Text("STS_OK");
}

// The "0.##" family of forms: at most `decimals` decimals (0 to 6), rounded half away from
// zero, trailing zeros dropped.
std::string FormatDecimals(double value, int decimals) {
    // Decimals are clamped to 0..6. A scaled value that is not finite (an infinite or NaN input,
    // or an overflow from scaling) is formatted unrounded.
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 6));
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) return FormatValue(value);
    return FormatValue(std::round(scaled) / scale);
}

}  // namespace

std::string FormatValueStatus(std::uint32_t status, int family) {
    switch (TraitsOfFamily(family).StatusCoding) {
        case ValueStatusCoding::WorstFirstBits:
            return FirstBitText(status, kWorstFirstBits);
        case ValueStatusCoding::Letter:
            // Letter coding compares the whole status with each letter's character code; any other
            // status, 0 included, reads as OK.
            for (const StatusBit& letter : kStatusLetters)
                if (status == letter.Bit) return Text(letter.TextKey);
            return Text("STS_OK");
        case ValueStatusCoding::FlagBits:
            break;
    }
    if ((status & 0x01) != 0) return Text("STS_NO_DATA");
    return FirstBitText(status, kFlagBits);
}

std::string RateText(double seconds, bool sensorInterval) {
    if (sensorInterval && seconds == 0) return Text("NONE");
    // 3725 s gives total 3725, then 3725/3600 = 1 hour and 125/60 = 2 minutes, so "1:02". The cap
    // keeps the cast from overflowing. Values below 60, negatives included, take the seconds form.
    if (seconds >= 60) {
        const double whole = std::trunc(seconds);
        const long long total = whole < 9.0e15 ? static_cast<long long>(whole) : 9000000000000000LL;
        char text[48];
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 3600, (total % 3600) / 60);
        return text;
    }
    return "0:00:" + FormatDecimals(seconds, 2);
}

std::string ActualValueText(double value, int decimals) { return FormatDecimals(value, decimals); }

}  // namespace zel
