#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zel {
namespace {

using testing::PrintToString;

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

// Every string of up to `length` bytes over `alphabet`.
std::vector<std::string> AllStrings(std::string_view alphabet, std::size_t length) {
    std::vector<std::string> out{""};
    for (std::size_t begin = 0, size = 1; size <= length; ++size) {
        const std::size_t end = out.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet) out.push_back(out[i] + c);
        begin = end;
    }
    return out;
}

// SameId and FoldedIdHash work without folding copies; they must agree with the folded ids,
// also on a lead byte at the end, a lead byte followed by another and bytes around the folded
// ranges.
TEST(SameId, AgreesWithComparingFoldedIds) {
    const struct { std::string_view alphabet; std::size_t length; } sets[] = {
        {"aAzZ@[`{1\xc3\x80\x84\x97\x9e\x9f\xa4\xb7\xbe", 2},
        {"Aa\xc3\x84\xa4", 4},
    };
    for (const auto& set : sets) {
        const std::vector<std::string> strings = AllStrings(set.alphabet, set.length);
        for (const std::string& a : strings)
            for (const std::string& b : strings) {
                const bool same = FoldId(a) == FoldId(b);
                ASSERT_EQ(SameId(a, b), same) << PrintToString(a) << " / " << PrintToString(b);
                if (same) {
                    ASSERT_EQ(FoldedIdHash(a), FoldedIdHash(b)) << PrintToString(a);
                }
            }
    }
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
