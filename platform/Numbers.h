#pragma once
// Locale-free number conversion. Qt sets the C locale from the user's, so printf/strtod
// would read and write ',' on some machines: everything here uses from_chars/to_chars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// The whole text must be an optional sign and decimal digits within the 32-bit signed range;
// anything else gives `fallback`.
int ReadInt(std::string_view text, int fallback = 0);

// Like C's atof: skips leading blanks, reads the longest leading decimal number ('.' point,
// sign, exponent; no hex, inf or nan); 0 when there is none.
double ReadLeadingReal(std::string_view text);
// The same number, or nothing when the text does not start with one.
std::optional<double> LeadingReal(std::string_view text);

// Like C's strtoll: skips leading blanks, reads an optional sign and the leading decimal
// digits; 0 when there are none; beyond the 64-bit range it saturates.
std::int64_t ReadLeadingInteger(std::string_view text);

// ReadLeadingReal as a 32-bit float, values beyond its range clamped to the largest finite one.
float ReadLeadingFloat(std::string_view text);

// "%f": six decimals with '.'; never "-0.000000".
std::string FormatFixed6(double value);

// The separator of the user's locale, used only by the "0.######" form. Default '.'.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// "0.######": at most six decimals, trailing zeros dropped, DecimalSeparator() as the point;
// never "-0".
std::string FormatValue(double value);

// Reads the "0.######" form (surrounding blanks allowed), accepting '.' or ',' as the point.
// No value when the text is not a number.
std::optional<double> ReadValue(std::string_view text);

// '0' to '9' only, whatever the locale.
inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit (either case), or -1 for any other character.
int HexDigitValue(char c);

// `value` as an int, the largest int where it does not fit (byte counts shown as progress).
int SaturatedInt(std::uint64_t value);

}  // namespace zel
