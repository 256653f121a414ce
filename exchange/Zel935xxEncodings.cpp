/*
 * Converts between the numeric fields of the configuration image and the decimal texts of the
 * document's parameters. Time codes, quarter and half units, bytes and 32-bit numbers each get a
 * pair of text functions built on NumberFromText or WholeNumberFromText. Scaled values are cut and
 * clamped, never wrapped, while the byte and 32-bit paths keep the low bits.
 */
#include "exchange/Zel935xxEncodings.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// First code of the whole-minute range; codes below it count quarter steps.
constexpr std::uint32_t kFirstMinuteCode = 240;

// Cuts toward zero and clamps into [0, max]; NaN gives 0.
std::uint32_t CutAndClamp(double value, std::uint32_t max) {
    if (std::isnan(value) || value <= 0) return 0;
    double cut = std::trunc(value);
    if (cut >= static_cast<double>(max)) return max;
    return static_cast<std::uint32_t>(cut);
}

std::uint32_t EncodeTimeCode(double value, std::uint32_t max) {
    if (std::isnan(value)) return 0;
    // Below one minute the value is stored in quarters, so 12.6 becomes 50 and reads back as 12.5;
    // a negative value lands here and gives 0.
    if (value < 60) return CutAndClamp(value * 4, max);
    // From 60 up, whole minutes offset by 239: 90 gives 240.5, cut to 240; an 8-bit field clamps
    // at 255, which reads back as 960.
    return CutAndClamp(value / 60 + (kFirstMinuteCode - 1), max);
}

}  // namespace

double DecodeTimeCode(std::uint32_t code) {
    if (code < kFirstMinuteCode) return code / 4.0;
    return (static_cast<double>(code) - (kFirstMinuteCode - 1)) * 60.0;
}

std::uint16_t EncodeTimeCode16(double value) {
    return static_cast<std::uint16_t>(EncodeTimeCode(value, 0xFFFF));
}

std::uint8_t EncodeTimeCode8(double value) {
    return static_cast<std::uint8_t>(EncodeTimeCode(value, 0xFF));
}

double NumberFromText(std::string_view text) { return ReadValue(text).value_or(0.0); }

std::optional<std::int64_t> WholeNumberFromText(std::string_view text) {
    const std::string whole = Trim(text);
    std::string_view digits = whole;
    // std::from_chars takes no leading '+', so one is dropped, but not before '-', so "+-5" still
    // fails.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Trailing characters or a number beyond 64 bits give no value.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::int64_t WholeFromText(std::string_view text) { return WholeNumberFromText(text).value_or(0); }

std::string TimeCodeText(std::uint32_t code) { return FormatValue(DecodeTimeCode(code)); }

std::uint16_t TimeCode16FromText(std::string_view text) {
    return EncodeTimeCode16(NumberFromText(text));
}

std::uint8_t TimeCode8FromText(std::string_view text) {
    return EncodeTimeCode8(NumberFromText(text));
}

std::string QuartersText(std::uint16_t quarters) { return FormatValue(quarters / 4.0); }

std::uint16_t QuartersFromText(std::string_view text) {
    return static_cast<std::uint16_t>(CutAndClamp(NumberFromText(text) * 4, 0xFFFF));
}

std::string HalvesText(std::uint8_t halves) { return std::to_string(halves * 2); }

std::uint8_t HalvesFromText(std::string_view text) {
    // One code per two units: 7 gives 3.5, cut to 3, which reads back as 6.
    return static_cast<std::uint8_t>(CutAndClamp(NumberFromText(text) * 0.5, 0xFF));
}

std::string ByteText(std::uint8_t value) { return std::to_string(value); }

std::uint8_t ByteFromText(std::string_view text) {
    // The cast through 32 bits keeps the low byte of a negative result too, so -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(ReadInt(Trim(text), 0)) & 0xFFu);
}

std::string SignedByteText(std::uint8_t raw) {
    // Reinterprets the byte as signed: 255 prints as -1.
    return std::to_string(std::bit_cast<std::int8_t>(raw));
}

std::uint32_t Low32FromText(std::string_view text) {
    // A negative number keeps its two's-complement low half, so -1 gives 0xFFFFFFFF; a text that
    // is no whole number gives 0.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(WholeFromText(text)) &
                                      0xFFFFFFFFu);
}

TimeZoneField TimeZoneFromText(std::string_view text) {
    TimeZoneField field;
    field.Byte = ByteFromText(text);
    // The same byte read as signed: text "-2" stores 254 and an offset of -2 hours.
    field.TimeOffset = std::bit_cast<std::int8_t>(field.Byte);
    return field;
}

}  // namespace zel
