/*
 * Interval arithmetic in seconds. A divisibility test treats a zero base as dividing everything,
 * and a second count is turned into h:mm:s text with the user's decimal separator.
 */
#include "model/ZelIntervals.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/Numbers.h"

namespace zel {

bool IsWholeMultiple(double value, double base) {
    // Checked before fmod, which would give NaN for a zero base.
    if (base == 0) return true;
    // The comparison is exact: fmod(0.3, 0.1) leaves a tiny nonzero remainder, so 0.3 does not
    // count as a multiple of 0.1.
    return std::fmod(value, base) == 0;
}

std::string DurationText(double seconds) {
    // Bounded so that a hand-made file cannot overflow the integer part.
    constexpr double limit = 9.0e15;
    if (!std::isfinite(seconds)) seconds = 0;
    if (seconds > limit) seconds = limit;
    if (seconds < -limit) seconds = -limit;
    const auto whole = static_cast<std::int64_t>(std::trunc(seconds));
    // Example: 65.25 gives whole 65 and fraction 0.25, then 0 hours, 1 minute and 5.25 seconds, so
    // "0:01:5.25".
    const double fraction = seconds < 1 ? 0.0 : seconds - static_cast<double>(whole);
    const std::int64_t hours = whole / 3600;
    const std::int64_t minutes = (whole % 3600) / 60;
    const double secs = static_cast<double>((whole % 3600) % 60) + fraction;

    // "0.##": two decimals at most, trailing zeros and a bare separator dropped.
    char buffer[64];
    // Two fixed decimals, then trimmed: 5.50 becomes "5.5" and 5.00 becomes "5".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, secs, std::chars_format::fixed, 2);
    std::string secondsText(buffer, result.ptr);
    if (secondsText.find('.') != std::string::npos) {
        while (secondsText.back() == '0') secondsText.pop_back();
        if (secondsText.back() == '.') secondsText.pop_back();
    }
    if (secondsText == "-0") secondsText = "0";
    for (char& c : secondsText)
        if (c == '.') c = DecimalSeparator();

    char head[64];
    std::snprintf(head, sizeof head, "%lld:%02lld:", static_cast<long long>(hours),
                  static_cast<long long>(minutes < 0 ? -minutes : minutes));
    return head + secondsText;
}

}  // namespace zel
