/*
 * Tests the number parsers and formatters. The strict readers take the whole text or give a
 * fallback or nullopt, while the leading readers take the longest prefix and clamp instead of
 * failing. FormatValue uses a decimal separator set globally by SetDecimalSeparator, which the
 * formatting test puts back to '.' for later tests.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace zel {
namespace {

TEST(ReadInt, WholeTextSignAndDigitsOnly) {
    struct Case { const char* in; int out; } cases[] = {
        {"0", 0}, {"42", 42}, {"-7", -7}, {"+7", 7}, {"", -1}, {"-", -1}, {" 1", -1},
        {"1 ", -1}, {"0x10", -1}, {"$10", -1}, {"1.5", -1}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", -1}, {"99999999999999999999", -1},
    };
    // Any text beyond an optional sign and decimal digits, or a value outside int, returns the
    // fallback -1 given here. -2147483647 - 1 is written that way because 2147483648 does not fit
    // an int.
    for (const auto& c : cases) EXPECT_EQ(ReadInt(c.in, -1), c.out) << c.in;
}

TEST(ReadLeadingReal, LongestDecimalPrefix) {
    struct Case { const char* in; double out; } cases[] = {
        {"1.5", 1.5}, {"  -2.25xyz", -2.25}, {"1e3", 1000}, {"1e", 1}, {".5", 0.5},
        {"5.", 5}, {"abc", 0}, {"inf", 0}, {"nan", 0}, {"0x1A", 0}, {"1,5", 1}, {"+3", 3},
        {"-", 0}, {".", 0}, {"2E-2", 0.02},
    };
    // Leading whitespace is skipped and the longest decimal prefix is read: "1e" stops before the
    // bare e and "1,5" stops at the comma. inf, nan and hex give 0.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingReal(c.in), c.out) << c.in;
}

TEST(ReadLeadingInteger, LeadingDigitsSaturatingAt64Bits) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case { const char* in; std::int64_t out; } cases[] = {
        {"42", 42}, {"  -17;", -17}, {"+8x", 8}, {"\t\n5", 5}, {"", 0}, {"-", 0}, {"x1", 0},
        {"1.9", 1}, {"0x10", 0}, {"9223372036854775807", kMax}, {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin}, {"-99999999999999999999", kMin},
        {"123456789012345678901234567890", kMax},
    };
    // Past the int64 range the value saturates: 9223372036854775808 is max + 1 and reads as max.
    for (const auto& c : cases) EXPECT_EQ(ReadLeadingInteger(c.in), c.out) << c.in;
}

TEST(ReadLeadingFloat, ClampedToTheFloatRange) {
    constexpr float kMax = std::numeric_limits<float>::max();
    EXPECT_FLOAT_EQ(ReadLeadingFloat("7.5*B"), 7.5F);
    // Beyond the float range the result clamps to ±max, a value too small gives 0, and nan gives
    // 0.
    EXPECT_EQ(ReadLeadingFloat("1e39"), kMax);
    EXPECT_EQ(ReadLeadingFloat("-1e400"), -kMax);
    EXPECT_EQ(ReadLeadingFloat("1e-400"), 0.0F);
    EXPECT_EQ(ReadLeadingFloat("nan"), 0.0F);
}

TEST(FormatFixed6, SixDecimalsNeverNegativeZero) {
    EXPECT_EQ(FormatFixed6(1.5), "1.500000");
    EXPECT_EQ(FormatFixed6(-0.0), "0.000000");
    // -0.0000001 rounds to zero at six decimals and is shown without its sign.
    EXPECT_EQ(FormatFixed6(-0.0000001), "0.000000");
    EXPECT_EQ(FormatFixed6(-2), "-2.000000");
}

// Up to six decimals are shown, with trailing zeros and a bare separator dropped: 0.1234567 gives
// 0.123457, and 10 stays 10.
TEST(FormatValue, HashFormWithSeparator) {
    struct Case { double in; const char* dot; const char* comma; } cases[] = {
        {0, "0", "0"}, {1.5, "1.5", "1,5"}, {-0.0000001, "0", "0"}, {1234567.25, "1234567.25", "1234567,25"},
        {0.1234567, "0.123457", "0,123457"}, {-3, "-3", "-3"}, {10, "10", "10"},
    };
    for (const auto& c : cases) {
        SetDecimalSeparator('.');
        EXPECT_EQ(FormatValue(c.in), c.dot);
        SetDecimalSeparator(',');
        EXPECT_EQ(FormatValue(c.in), c.comma);
    }
    SetDecimalSeparator('.');
}

TEST(ReadValue, AcceptsPointOrComma) {
    EXPECT_EQ(ReadValue("1.5"), 1.5);
    // Spaces around the number are allowed, and the comma is read like the point.
    EXPECT_EQ(ReadValue(" 1,5 "), 1.5);
    EXPECT_EQ(ReadValue("-2"), -2.0);
    EXPECT_EQ(ReadValue("1e2"), 100.0);
    // Trailing text, a second point, a bare sign, inf, nan and hex are all refused.
    for (const char* bad : {"", "abc", "1.5x", "inf", "nan", "0x10", "1.2.3", "+", "-"})
        EXPECT_FALSE(ReadValue(bad).has_value()) << bad;
}

}  // namespace
}  // namespace zel
