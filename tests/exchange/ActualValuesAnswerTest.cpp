// The actual-values and SD-card answers read without a link, one table per answer kind.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ZelConfigActualValues.h"

namespace zel {
namespace {

using V935 = ActualValue935xx;

struct Row935xx {
    const char* name;
    std::string answer;
    std::size_t outputs;
    // nullopt means the whole answer is refused, not just read as empty.
    std::optional<std::vector<V935>> expected;
};

// Each output takes three fields after the time stamp: an int32 number, a float value and a uint32
// status. Only the value field decides an entry's validity flag: "x" as value gives {1, 0, 0,
// false}, but "x" as status still reads as 0 in a valid entry. Outputs beyond the fields given
// come back flagged false, and numbers past their type's range clamp to its maximum.
TEST(ActualValues935xx, AnswersReadInOrderWithinTheirFields) {
    const Row935xx rows[] = {
        {"three outputs", "D;18/03/01 10:00:00;1;2.5;0;2;-7.25;3;3;1e3;4294967295;", 3,
         std::vector<V935>{{1, 2.5F, 0}, {2, -7.25F, 3}, {3, 1000.0F, 0xFFFFFFFFU}}},
        // An output whose value the answer does not give is not read (no made-up 0).
        {"fewer fields than outputs", "D;stamp;5;1.5;1;6;", 3,
         std::vector<V935>{{5, 1.5F, 1}, {6, 0, 0, false}, {0, 0, 0, false}}},
        {"a value that is no number", "D;t;1;x;0;", 1, std::vector<V935>{{1, 0, 0, false}}},
        {"last field without its ';'", "D;t;7;8.5;9", 1, std::vector<V935>{{7, 8.5F, 9}}},
        {"leading numbers only", "D;t; 12abc;3.5kPa;x;", 1, std::vector<V935>{{12, 3.5F, 0}}},
        {"text before the mark", "\x03junk D;t;1;1;1;", 1, std::vector<V935>{{1, 1.0F, 1}}},
        {"status -1 is every bit", "D;t;0;0;-1;", 1, std::vector<V935>{{0, 0, 0xFFFFFFFFU}}},
        {"numbers beyond range clamp", "D;t;99999999999;1e60;99999999999;", 1,
         std::vector<V935>{{std::numeric_limits<std::int32_t>::max(),
                            std::numeric_limits<float>::max(), 0xFFFFFFFFU}}},
        {"no outputs", "D;t;1;2;3;", 0, std::vector<V935>{}},
        {"no D; mark", "18/03/01;1;2;3;", 1, std::nullopt},
        {"no ';' after the time stamp", "D;18/03/01 10:00:00", 1, std::nullopt},
        {"empty answer", "", 2, std::nullopt},
        {"plain ACK byte", "\x03", 1, std::nullopt},
    };
    for (const Row935xx& row : rows) {
        SCOPED_TRACE(row.name);
        // The optional vectors are compared whole; SCOPED_TRACE names the failing row.
        EXPECT_EQ(ParseActualValues935xx(row.answer, row.outputs), row.expected);
    }
}

using C070 = CodedValue070;

struct Row070 {
    const char* name;
    std::string answer;
    std::optional<std::vector<C070>> expected;
};

// A '*' after a value adds a status letter stored as its unsigned byte: 'B' becomes 66 and 0xC4
// becomes 196, not a negative char. Unlike the 935xx answer, an empty answer gives an empty list
// here, not nullopt.
TEST(ActualValues070, PairsOfCodeAndValueWithTheStatusLetter) {
    const Row070 rows[] = {
        {"value and status letter", "D;240101120000;LV;7.5*B;",
         std::vector<C070>{{"LV", 7.5F, 66}}},
        {"several pairs", "D;t;LV;1.25;WT;-3*A;XX;9;",
         std::vector<C070>{{"LV", 1.25F, 0}, {"WT", -3.0F, 65}, {"XX", 9.0F, 0}}},
        {"no closing ';'", "D;t;LV;2", std::vector<C070>{{"LV", 2.0F, 0}}},
        {"a '*' at the end has no letter", "D;t;LV;4*", std::vector<C070>{{"LV", 4.0F, 0}}},
        {"a code without value", "D;t;LV;1;WT",
         std::vector<C070>{{"LV", 1.0F, 0}, {"WT", 0, 0, false}}},
        {"letter beyond ASCII", "D;t;LV;1*\xC4;", std::vector<C070>{{"LV", 1.0F, 0xC4}}},
        {"time stamp only", "D;240101120000;", std::vector<C070>{}},
        {"empty answer (nothing to report)", "", std::vector<C070>{}},
        {"no D; mark", "LV;7.5;", std::nullopt},
        {"no ';' after the time stamp", "D;240101", std::nullopt},
    };
    for (const Row070& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseActualValues070(row.answer), row.expected);
    }
}

TEST(ActualValuesAnswer, TextEndsAtTheFirstNulOrTheBuffer) {
    const std::array<std::uint8_t, 6> withNul{'D', ';', 0, 'x', 'y', 'z'};
    // Reading stops at the first NUL, so "xyz" after it is dropped; a buffer without NUL is taken
    // whole.
    EXPECT_EQ(AnswerText(withNul), "D;");
    const std::array<std::uint8_t, 3> full{'a', 'b', 'c'};
    EXPECT_EQ(AnswerText(full), "abc");
}

struct SdRow {
    const char* name;
    std::int64_t cardType;
    std::uint32_t lastUsed;
    std::optional<std::uint32_t> firstProbe;
    SdCardFilling expected;
};

// Card types 1 to 3 each give a range whose FullBlocks is twice FirstProbe. The percent is
// lastUsed * 100 / FullBlocks, rounded down and never clamped: on card 1 (262144 blocks), 65536
// gives 25 and 262143 gives 99, and on card 3, 4194303 gives 199. The second field is lastUsed /
// 2, rounded down: 2621 gives 1310. Types 0, 4 and -1 give no range.
TEST(SdCardFilling935xx, RangeByCardTypeAndFillingOfTheLastUsedBlock) {
    const SdRow rows[] = {
        {"card 1 a quarter full", 1, 65536, 131072, {25, 32768}},
        {"card 1 empty", 1, 0, 131072, {0, 0}},
        {"card 1 just below one percent", 1, 2621, 131072, {0, 1310}},
        {"card 1 full", 1, 262143, 131072, {99, 131071}},
        {"card 2 half full", 2, 2097152, 2097152, {50, 1048576}},
        {"card 3 three quarters", 3, 1572864, 1048576, {75, 786432}},
        {"card 3 past its end", 3, 4194303, 1048576, {199, 2097151}},
        {"no card", 0, 0, std::nullopt, {}},
        {"card type 4", 4, 0, std::nullopt, {}},
        {"negative card type", -1, 0, std::nullopt, {}},
    };
    for (const SdRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<SdCardRange935xx> range = SdCardRangeOf935xx(row.cardType);
        ASSERT_EQ(range.has_value(), row.firstProbe.has_value());
        if (!range) continue;
        EXPECT_EQ(range->FirstProbe, *row.firstProbe);
        EXPECT_EQ(range->FullBlocks, 2 * *row.firstProbe);
        EXPECT_EQ(SdCardFillingOf935xx(row.lastUsed, *range), row.expected);
    }
}

// Only the exact texts "1", "2" and "3" are taken; a leading zero, a sign or a space on either
// side refuses the type.
TEST(SdCardFilling935xx, TheDownloadTakesOnlyTheExactTypeText) {
    const struct {
        const char* value;
        std::optional<std::uint32_t> fullBlocks;
    } rows[] = {
        {"1", 262144},        {"2", 4194304},       {"3", 2097152},       {"0", std::nullopt},
        {"4", std::nullopt},  {"", std::nullopt},   {"01", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"+1", std::nullopt}, {"A", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        const std::optional<SdCardRange935xx> range = SdCardRangeOfText935xx(row.value);
        ASSERT_EQ(range.has_value(), row.fullBlocks.has_value());
        if (!range) continue;
        EXPECT_EQ(range->FullBlocks, *row.fullBlocks);
    }
}

// The first four bytes are the percent and the next four the size, each read little-endian: 0x00,
// 0x04, 0, 0 gives 0x0400 = 1024. A percent of 0xFFFFFFFF and a size of 0x80000000 both clamp to
// INT_MAX, while 0x7FFFFFFF equals INT_MAX exactly and is kept.
TEST(SdCardFilling070, LittleEndianPercentAndSizeClampedToInt) {
    // 1024 KiB holds the byte 0x04, the end-of-frame byte of the protocol.
    const std::array<std::uint8_t, 8> withEot{12, 0, 0, 0, 0x00, 0x04, 0, 0};
    EXPECT_EQ(SdCardFillingOf070(withEot), (SdCardFilling{12, 1024}));
    const std::array<std::uint8_t, 8> large{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(SdCardFillingOf070(large),
              (SdCardFilling{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}));
    const std::array<std::uint8_t, 8> atLimit{100, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_EQ(SdCardFillingOf070(atLimit), (SdCardFilling{100, std::numeric_limits<int>::max()}));
}

}  // namespace
}  // namespace zel
