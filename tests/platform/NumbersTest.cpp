#include "platform/Numbers.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(ReadInt, WholeTextSignAndDigitsOnly) {
    struct Case { const char* in; int out; } cases[] = {
        {"0", 0}, {"42", 42}, {"-7", -7}, {"+7", 7}, {"", -1}, {"-", -1}, {" 1", -1},
        {"1 ", -1}, {"0x10", -1}, {"$10", -1}, {"1.5", -1}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", -1}, {"99999999999999999999", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadInt(c.in, -1), c.out) << c.in;
}

TEST(ReadLeadingReal, LongestDecimalPrefix) {
    struct Case { const char* in; double out; } cases[] = {
        {"1.5", 1.5}, {"  -2.25xyz", -2.25}, {"1e3", 1000}, {"1e", 1}, {".5", 0.5},
        {"5.", 5}, {"abc", 0}, {"inf", 0}, {"nan", 0}, {"0x1A", 0}, {"1,5", 1}, {"+3", 3},
        {"-", 0}, {".", 0}, {"2E-2", 0.02},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingReal(c.in), c.out) << c.in;
}

TEST(FormatFixed6, SixDecimalsNeverNegativeZero) {
    EXPECT_EQ(FormatFixed6(1.5), "1.500000");
    EXPECT_EQ(FormatFixed6(-0.0), "0.000000");
    EXPECT_EQ(FormatFixed6(-0.0000001), "0.000000");
    EXPECT_EQ(FormatFixed6(-2), "-2.000000");
}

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
    EXPECT_EQ(ReadValue(" 1,5 "), 1.5);
    EXPECT_EQ(ReadValue("-2"), -2.0);
    EXPECT_EQ(ReadValue("1e2"), 100.0);
    for (const char* bad : {"", "abc", "1.5x", "inf", "nan", "0x10", "1.2.3", "+", "-"})
        EXPECT_FALSE(ReadValue(bad).has_value()) << bad;
}

}  // namespace
}  // namespace zel
