/*
 * Parses and formats numbers with fixed rules that do not depend on the C locale. ReadInt needs
 * the whole text to be an int, the Leading readers take the longest numeric prefix after blanks,
 * and ReadValue takes ',' or '.' as the point. FormatValue trims FormatFixed6's output and writes
 * the process-wide separator in place of the point.
 */
#include "platform/Numbers.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Text.h"

namespace zel {

namespace {
std::atomic<char> g_separator{'.'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int ReadInt(std::string_view text, int fallback) {
    if (text.empty()) return fallback;
    std::size_t start = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        start = 1;
    }
    if (start == text.size()) return fallback;
    for (std::size_t i = start; i < text.size(); ++i)
        if (!IsDigit(text[i])) return fallback;
    long long value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        value = value * 10 + (text[i] - '0');
        // The limit is 2147483648 rather than the int maximum, so that "-2147483648" parses;
        // checking on each digit also keeps long long from overflowing on long inputs.
        if (value > 2147483648LL) return fallback;
    }
    if (negative) value = -value;
    // Example: "2147483648" gets through the loop but is rejected here, while "-2147483648" is
    // accepted.
    if (value > 2147483647LL || value < -2147483648LL) return fallback;
    return static_cast<int>(value);
}

double ReadLeadingReal(std::string_view text) { return LeadingReal(text).value_or(0.0); }

std::optional<double> LeadingReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
    // Find the longest prefix of the decimal form by hand: from_chars would accept "inf"/"nan".
    std::size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    std::size_t digits = 0;
    while (end < text.size() && IsDigit(text[end])) ++end, ++digits;
    if (end < text.size() && text[end] == '.') {
        std::size_t frac = end + 1;
        std::size_t fracDigits = 0;
        while (frac < text.size() && IsDigit(text[frac])) ++frac, ++fracDigits;
        // A lone "." or "-." counts as having no digits, while "5." and ".5" both take the point.
        if (digits + fracDigits > 0) {
            end = frac;
            digits += fracDigits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        std::size_t expStart = exp;
        while (exp < text.size() && IsDigit(text[exp])) ++exp;
        // An 'e' without exponent digits, as in "3e" or "3e+", is left out of the number.
        if (exp > expStart) end = exp;
    }
    std::string_view number = text.substr(i, end - i);
    // from_chars does not accept a leading '+', so it is stripped here; a '-' is kept.
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Out of range: saturate like strtod does.
        bool negative = !number.empty() && number[0] == '-';
        std::size_t e = number.find_first_of("eE");
        // A negative exponent means underflow and gives 0.0; otherwise the sign picks HUGE_VAL or
        // -HUGE_VAL. For example, "1e-400" gives 0.0 and "-1e400" gives -HUGE_VAL.
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        return tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

std::int64_t ReadLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulated as a negative number, whose range holds the 64-bit minimum.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // value*10 - digit must not go below kMin. For example, value -922337203685477580 with
        // digit 8 lands exactly on kMin, while digit 9 saturates.
        if (value < (kMin + digit) / 10) {
            value = kMin;
            while (i < text.size() && IsDigit(text[i])) ++i;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    // A positive input that reached kMin has overflowed and becomes the maximum; a negative one
    // returns kMin unchanged.
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

float ReadLeadingFloat(std::string_view text) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // The value is clamped to float's finite range first, so a huge double becomes the float
    // maximum rather than infinity.
    return static_cast<float>(std::clamp(ReadLeadingReal(text), -kMax, kMax));
}

std::string FormatFixed6(double value) {
    if (!std::isfinite(value)) return value != value ? "nan" : (value < 0 ? "-inf" : "inf");
    // 400 characters hold any finite double in fixed form with six decimals, since the largest
    // double has 309 integer digits.
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (ec != std::errc()) return "0.000000";
    std::string out(buffer, ptr);
    // Small negatives round to "-0.000000", and the sign is dropped.
    if (out == "-0.000000") out.erase(0, 1);
    return out;
}

char DecimalSeparator() { return g_separator.load(); }
void SetDecimalSeparator(char separator) { g_separator.store(separator); }

std::string FormatValue(double value) {
    std::string out = FormatFixed6(value);
    std::size_t point = out.find('.');
    if (point != std::string::npos) {
        std::size_t last = out.find_last_not_of('0');
        // Example: "2.500000" becomes "2.5", and "3.000000" also loses its point to become "3".
        out.erase(last == point ? point : last + 1);
        point = out.find('.');
        if (point != std::string::npos) out[point] = DecimalSeparator();
    }
    if (out == "-0") out = "0";
    return out;
}

std::optional<double> ReadValue(std::string_view text) {
    std::string number = Trim(text);
    if (number.empty()) return std::nullopt;
    for (char& c : number)
        if (c == ',') c = '.';
    std::string_view view = number;
    if (view[0] == '+') view.remove_prefix(1);
    if (view.empty()) return std::nullopt;
    // Digits, one point, an exponent: no inf, nan or hex.
    for (char c : view)
        if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return std::nullopt;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // ptr must reach the end, so text such as "1.2.3" or "1-2" is rejected.
    if (ec != std::errc() || ptr != view.data() + view.size()) return std::nullopt;
    return value;
}

int HexDigitValue(char c) {
    if (IsDecimalDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int SaturatedInt(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace zel
