#pragma once
// The value encodings shared by the sections of the family 1 configuration image, between the
// image's numbers and the decimal texts of the document's parameters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// Time codes: below 240 a code is quarter steps (v / 4, 0 to 59.75); from 240 up whole minutes
// ((v - 239) * 60). Log rates, intervals and switch times in seconds use them.
double DecodeTimeCode(std::uint32_t code);

// Encoding cuts toward zero to the next smaller step (90 becomes 240, read back as 60). Values
// beyond the field clamp to its largest code rather than wrapping, so a long interval can never
// turn into a short one on the device; negative values and NaN give 0.
std::uint16_t EncodeTimeCode16(double value);
std::uint8_t EncodeTimeCode8(double value);

// Decimal texts of parameter values, as the codec reads and writes them: numbers in the
// "0.######" form; a text that is not a number counts as 0.
double NumberFromText(std::string_view text);
// Whole numbers of up to 64 bits: the whole text (surrounding blanks and a '+' allowed) must be
// one, else no value.
std::optional<std::int64_t> WholeNumberFromText(std::string_view text);
// The same, 0 for a text that is none.
std::int64_t WholeFromText(std::string_view text);

// 16-bit and 8-bit time codes as texts (the decoded value in the "0.######" form).
std::string TimeCodeText(std::uint32_t code);
std::uint16_t TimeCode16FromText(std::string_view text);
std::uint8_t TimeCode8FromText(std::string_view text);

// Quarters: a 16-bit count of quarter units. Reads as n / 4; writes x * 4 cut toward zero,
// clamped to the field.
std::string QuartersText(std::uint16_t quarters);
std::uint16_t QuartersFromText(std::string_view text);

// Halves: an 8-bit count of double units. Reads as n * 2; writes x / 2 cut toward zero,
// clamped to the field.
std::string HalvesText(std::uint8_t halves);
std::uint8_t HalvesFromText(std::string_view text);

// Plain bytes: decimal text; writing keeps the low 8 bits of the whole number (32-bit range,
// else 0).
std::string ByteText(std::uint8_t value);
std::uint8_t ByteFromText(std::string_view text);
std::string SignedByteText(std::uint8_t raw);

// Low 32 bits of a whole number of up to 64 bits (serial and option-board numbers).
std::uint32_t Low32FromText(std::string_view text);

// The device's time zone: a signed byte of whole hours. The interface's TimeOffset takes the
// value the device will hold, so the clock set after a write lands in the device's zone.
struct TimeZoneField {
    std::uint8_t Byte = 0;
    int TimeOffset = 0;
};
TimeZoneField TimeZoneFromText(std::string_view text);

}  // namespace zel
