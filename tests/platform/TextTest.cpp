#include "platform/Text.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(Trim, RemovesControlAndBlankAtBothEnds) {
    struct Case { std::string in, out; } cases[] = {
        {"", ""}, {"   ", ""}, {" a b ", "a b"}, {"\t\r\nx\x01", "x"}, {"\x7f", "\x7f"},
        {"\xc3\xa9 ", "\xc3\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(Trim(c.in), c.out) << c.in;
}

TEST(SameId, IgnoresAsciiAndLatin1Case) {
    EXPECT_TRUE(SameId("Sensor1", "SENSOR1"));
    EXPECT_TRUE(SameId("\xc3\x84pfel", "\xc3\xa4PFEL"));   // Äpfel / äPFEL
    EXPECT_FALSE(SameId("\xc3\x97", "\xc3\xb7"));           // × is not ÷
    EXPECT_FALSE(SameId("a", "ab"));
    EXPECT_FALSE(SameId("a1", "a2"));
}

TEST(FormatText, SubstitutesOnlyPercentS) {
    struct Case { std::string format; std::vector<std::string> args; std::string out; } cases[] = {
        {"File %s not found", {"a.xml"}, "File a.xml not found"},
        {"%s/%s", {"1"}, "1/"},
        {"%s", {"a", "b"}, "a"},
        {"100%%", {}, "100%"},
        {"%d %n %x", {"a"}, "%d %n %x"},
        {"end %", {}, "end %"},
        {"%s", {"%s%n"}, "%s%n"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.out) << c.format;
}

}  // namespace
}  // namespace zel
