// The ZEL-6912 configuration codec on its own: the numbers of the "#CF" answer lines, the
// group built from the lines, and the values the writer accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "exchange/ZelConfig6912.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

// A ConfigLineValue6912 case: the name gtest prints, the answer line, and the text expected back.
struct LineCase {
    const char* name;
    std::string line;
    const char* value;
};
// Prints only the case's name wherever gtest prints the parameter.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class Zel6912LineValue : public ::testing::TestWithParam<LineCase> {};

TEST_P(Zel6912LineValue, ReadsTheNumberAfterTheTag) {
    EXPECT_EQ(ConfigLineValue6912(GetParam().line), GetParam().value);
}

// The first two characters are a tag and are skipped even when they are digits; then come blanks
// and tabs, an optional sign, and digits up to the first other character, so "12 34" gives "34"
// and "IV 2.5" gives "2". No digits, or a number outside the 32-bit int range, gives "0". The
// explicit length 6 keeps the NUL and the "6" in the EmbeddedNul line, and reading stops at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, Zel6912LineValue,
    ::testing::Values(LineCase{"TagBlankNumber", "SL 15", "15"}, LineCase{"NoBlank", "SL15", "15"},
                      LineCase{"LettersOnly", "SL abc", "0"}, LineCase{"TagOnly", "SL", "0"},
                      LineCase{"OneCharacter", "S", "0"}, LineCase{"Empty", "", "0"},
                      LineCase{"ThreeCharacters", "SL7", "7"}, LineCase{"Negative", "SA -7", "-7"},
                      LineCase{"NegativeNoBlank", "SA-7", "-7"}, LineCase{"Plus", "SA +8", "8"},
                      LineCase{"SignWithoutDigits", "SA -", "0"},
                      LineCase{"BlanksAndTab", "IV  \t42", "42"},
                      LineCase{"StopsAtFirstNonDigit", "IV 12ab3", "12"},
                      LineCase{"DecimalPointStops", "IV 2.5", "2"},
                      LineCase{"TagDigitsNotRead", "12 34", "34"},
                      LineCase{"LargestInt", "EA 2147483647", "2147483647"},
                      LineCase{"SmallestInt", "EA -2147483648", "-2147483648"},
                      LineCase{"OneBeyondLargest", "EA 2147483648", "0"},
                      LineCase{"OneBeyondSmallest", "EA -2147483649", "0"},
                      LineCase{"FarBeyond", "EA 99999999999999999999999", "0"},
                      LineCase{"LeadingZeros", "EA 0000000000000012", "12"},
                      LineCase{"EmbeddedNul",
                               std::string("EA 5\0"
                                           "6",
                                           6),
                               "5"}),
    test::PrintedName());

// The answer lists BD first, but the members come out in the table's order, with SYSID (read from
// the "ID" line) first, and the group itself has an empty value.
TEST(Zel6912Codec, GroupMembersFollowTheTableNotTheLines) {
    const std::vector<std::string> lines = {"BD 19200", "IV 11", "ID 42",  "SL 15", "PT 7",
                                            "RT 4",     "SA -3", "EA 250", "SB 1",  "EB 99"};
    const ParamNode group = DecodeConfig6912(lines);
    EXPECT_EQ(group.Id, "SYSCFG");
    EXPECT_EQ(group.Value, "");
    const std::vector<ParamNode> expected = {
        {"SYSID", "42", {}}, {"SL", "15", {}}, {"BD", "19200", {}}, {"IV", "11", {}},
        {"PT", "7", {}},     {"RT", "4", {}},  {"SA", "-3", {}},    {"EA", "250", {}},
        {"SB", "1", {}},     {"EB", "99", {}}};
    EXPECT_EQ(group.Members, expected);
}

// Every table entry names an answer line within kReadLines6912 and a three-character command
// starting with '#'; counting the hits per line and requiring all ones shows that no line is read
// twice or skipped.
TEST(Zel6912Codec, TableCoversEveryLineOnceAndSendsRateThird) {
    std::vector<int> seen(kReadLines6912, 0);
    for (const ConfigField6912& field : kConfigFields6912) {
        ASSERT_GE(field.Line, 0);
        ASSERT_LT(field.Line, kReadLines6912);
        ++seen[static_cast<std::size_t>(field.Line)];
        EXPECT_EQ(field.Command.size(), 3u);
        EXPECT_TRUE(field.Command.starts_with('#'));
    }
    EXPECT_EQ(seen, std::vector<int>(kReadLines6912, 1));
    EXPECT_EQ(kConfigFields6912[2].Id, kRateId6912);
    EXPECT_EQ(kConfigFields6912[2].Command, "#BD");
}

// A single line fills only BD, which sits at member 2; the group still has ten members, and the
// rest, SYSID included, read as "0".
TEST(Zel6912Codec, ShortAnswerReadsMissingLinesAsZero) {
    const ParamNode group = DecodeConfig6912({"BD 9600"});
    ASSERT_EQ(group.Members.size(), 10u);
    EXPECT_EQ(group.Members[2].Value, "9600");
    EXPECT_EQ(group.Members[0].Value, "0");
}

// --- What the writer sends. ---

ParamList Config(std::vector<ParamNode> members) { return {{"SYSCFG", "", std::move(members)}}; }

// A full valid group; SB is "+1" so the writer's output shows that a leading plus is kept as
// written.
std::vector<ParamNode> TenMembers() {
    return {{"SYSID", "42", {}}, {"SL", "15", {}}, {"BD", "19200", {}}, {"IV", "11", {}},
            {"PT", "7", {}},     {"RT", "4", {}},  {"SA", "-3", {}},    {"EA", "250", {}},
            {"SB", "+1", {}},    {"EB", "99", {}}};
}

// Even with the group reversed, the values come out in table order, one per slot of the ten.
TEST(Zel6912Codec, ValuesInTableOrderWhateverTheGroupOrder) {
    std::vector<ParamNode> members = TenMembers();
    std::reverse(members.begin(), members.end());
    members[0].Id = "eb";  // members are found ignoring case, as parameters are
    std::array<std::string, 10> values;
    std::string why;
    ASSERT_TRUE(ConfigValues6912(Config(members), values, why)) << why;
    EXPECT_EQ(values, (std::array<std::string, 10>{"42", "15", "19200", "11", "7", "4", "-3", "250",
                                                   "+1", "99"}));
}

// A ConfigValues6912 refusal: the change made to TenMembers and the exact reason expected.
struct RefusalCase {
    const char* name;
    const char* id;     // the member changed; null removes the group's members
    const char* value;  // its value; null removes the member
    const char* why;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Zel6912ValueRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Zel6912ValueRefusal, NamesWhatIsWrong) {
    const RefusalCase& c = GetParam();
    std::vector<ParamNode> members = TenMembers();
    if (c.id == nullptr) members.clear();
    // Changes only the first member whose id matches exactly; the break after erase leaves the
    // loop before the invalidated iterator is used again.
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->Id != c.id) continue;
        if (c.value == nullptr) {
            members.erase(it);
        } else {
            it->Value = c.value;
        }
        break;
    }
    std::array<std::string, 10> values;
    std::string why;
    EXPECT_FALSE(ConfigValues6912(Config(members), values, why));
    EXPECT_EQ(why, c.why);
}

// A value must be an optional sign followed only by digits, and must fit a 32-bit int; blanks, a
// CR, a fraction, a lone or doubled sign, and values one past either end are refused, and the
// message quotes the raw value.
INSTANTIATE_TEST_SUITE_P(
    Refused, Zel6912ValueRefusal,
    ::testing::Values(
        RefusalCase{"NoMembers", nullptr, nullptr, "no SYSCFG values"},
        RefusalCase{"MissingMember", "EB", nullptr, "EB missing"},
        RefusalCase{"Letters", "SL", "12a", "SL is not a whole number: \"12a\""},
        RefusalCase{"Empty", "SYSID", "", "SYSID is not a whole number: \"\""},
        RefusalCase{"CarriageReturn", "IV", "1\r2", "IV is not a whole number: \"1\r2\""},
        RefusalCase{"Blank", "PT", " 7", "PT is not a whole number: \" 7\""},
        RefusalCase{"Fraction", "RT", "2.5", "RT is not a whole number: \"2.5\""},
        RefusalCase{"SignOnly", "SA", "-", "SA is not a whole number: \"-\""},
        RefusalCase{"TwoSigns", "SA", "+-3", "SA is not a whole number: \"+-3\""},
        RefusalCase{"Beyond32Bits", "EA", "2147483648", "EA is not a whole number: \"2147483648\""},
        RefusalCase{"Below32Bits", "SB", "-2147483649",
                    "SB is not a whole number: \"-2147483649\""}),
    test::PrintedName());

// Only a group whose id is exactly "SYSCFG" counts: no group, another id, or the same id in lower
// case are all refused, unlike member ids, which are matched ignoring case.
TEST(Zel6912Codec, NoGroupOrAGroupOfAnotherNameIsRefused) {
    std::array<std::string, 10> values;
    std::string why;
    EXPECT_FALSE(ConfigValues6912({}, values, why));
    EXPECT_EQ(why, "no SYSCFG values");
    EXPECT_FALSE(ConfigValues6912({{"SYSINFO", "", TenMembers()}}, values, why));
    EXPECT_FALSE(ConfigValues6912({{"syscfg", "", TenMembers()}}, values, why));
}

// LeadingInt6912 skips leading blanks, reads digits up to the first other character, and gives 0
// when no digit comes first, as for "fast" or an empty text.
TEST(Zel6912Codec, LeadingNumberOfACheckText) {
    EXPECT_EQ(LeadingInt6912("19200"), 19200);
    EXPECT_EQ(LeadingInt6912(" 9600 bps"), 9600);
    EXPECT_EQ(LeadingInt6912("fast"), 0);
    EXPECT_EQ(LeadingInt6912(""), 0);
}

}  // namespace
}  // namespace zel::test
