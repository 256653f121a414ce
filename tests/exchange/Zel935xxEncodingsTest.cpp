/*
 * Checks the 935xx field encodings through tables of inputs and expected results. Time codes count
 * quarters up to 239, then 60 per step from 240; they have 16- and 8-bit encoders that round down
 * and clamp. The tests also cover quarter and half units, byte and whole-number parsing that wraps
 * or gives 0, and the signed time-zone byte. The fixture sets the decimal separator to '.' before
 * and after each test, because one test switches it to ','.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exchange/Zel935xxEncodings.h"
#include "platform/Numbers.h"

namespace zel {
namespace {

class Encodings935xx : public ::testing::Test {
protected:
    // Resetting on both sides means a test that switches to ',' cannot leave it for the next one.
    void SetUp() override { SetDecimalSeparator('.'); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(Encodings935xx, TimeCodeDecoding) {
    struct Case {
        std::uint32_t code;
        double value;
        const char* text;
    } cases[] = {
        {0, 0, "0"},       {1, 0.25, "0.25"},     {2, 0.5, "0.5"},
        {4, 1, "1"},       {239, 59.75, "59.75"}, {240, 60, "60"},
        {241, 120, "120"}, {255, 960, "960"},     {65535, 3917760, "3917760"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DecodeTimeCode(c.code), c.value) << c.code;
        EXPECT_EQ(TimeCodeText(c.code), c.text) << c.code;
    }
}

TEST_F(Encodings935xx, TimeCodeEncodingCutsAndClamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::uint16_t code16;
        std::uint8_t code8;
    } cases[] = {
        {0, 0, 0},          {0.25, 1, 1},          {0.5, 2, 2},
        {0.3, 1, 1},        {15, 60, 60},          {59.75, 239, 239},
        {59.9, 239, 239},   {60, 240, 240},        {90, 240, 240},
        {119.9, 240, 240},  {120, 241, 241},       {960, 255, 255},
        {1019, 255, 255},   {1020, 256, 255},      {3600, 299, 255},
        {1e12, 65535, 255}, {3917760, 65535, 255}, {3917820, 65535, 255},
        {-1, 0, 0},         {-0.1, 0, 0},          {-1e9, 0, 0},
        {nan, 0, 0},        {inf, 65535, 255},     {-inf, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeTimeCode16(c.value), c.code16) << c.value;
        EXPECT_EQ(EncodeTimeCode8(c.value), c.code8) << c.value;
    }
}

TEST_F(Encodings935xx, TimeCodeTextsRoundTrip) {
    struct Case {
        const char* in;
        std::uint16_t code;
        const char* back;
    } cases[] = {
        {"0.25", 1, "0.25"}, {"90", 240, "60"},  {"120", 241, "120"},
        {"0,5", 2, "0.5"},   {" 15 ", 60, "15"}, {"abc", 0, "0"},
        {"", 0, "0"},        {"1e999", 0, "0"},  {"59.9", 239, "59.75"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeCode16FromText(c.in), c.code) << c.in;
        EXPECT_EQ(TimeCodeText(TimeCode16FromText(c.in)), c.back) << c.in;
    }
    EXPECT_EQ(TimeCode8FromText("120"), 241);
    EXPECT_EQ(TimeCode8FromText("1020"), 255);
    SetDecimalSeparator(',');
    EXPECT_EQ(TimeCodeText(1), "0,25");
    EXPECT_EQ(TimeCode16FromText("0,25"), 1);
}

TEST_F(Encodings935xx, QuartersAndHalves) {
    EXPECT_EQ(QuartersFromText("2.5"), 10);
    EXPECT_EQ(QuartersText(10), "2.5");
    // 0.3 is 1.2 quarters and rounds down to 1; values above 16383.75 clamp to 65535.
    EXPECT_EQ(QuartersFromText("0.3"), 1);
    EXPECT_EQ(QuartersFromText("-1"), 0);
    EXPECT_EQ(QuartersFromText("x"), 0);
    EXPECT_EQ(QuartersFromText("16383.75"), 65535);
    EXPECT_EQ(QuartersFromText("20000"), 65535);
    EXPECT_EQ(QuartersText(65535), "16383.75");

    // Halves divides by 2 and rounds down: "7" gives 3, which reads back as "6"; "1.9" gives 0 and
    // "600" clamps to 255.
    EXPECT_EQ(HalvesFromText("7"), 3);
    EXPECT_EQ(HalvesText(3), "6");
    EXPECT_EQ(HalvesFromText("1.9"), 0);
    EXPECT_EQ(HalvesFromText("510"), 255);
    EXPECT_EQ(HalvesFromText("600"), 255);
    EXPECT_EQ(HalvesFromText("-4"), 0);
    EXPECT_EQ(HalvesText(255), "510");
}

TEST_F(Encodings935xx, BytesAndWholeNumbers) {
    struct Case {
        const char* in;
        std::uint8_t byte;
    } cases[] = {{"0", 0},   {"255", 255}, {"300", 44}, {"-1", 255},      {" 7 ", 7},
                 {"7.5", 0}, {"", 0},      {"x", 0},    {"4294967340", 0}};
    for (const auto& c : cases) EXPECT_EQ(ByteFromText(c.in), c.byte) << c.in;
    EXPECT_EQ(ByteText(200), "200");
    EXPECT_EQ(SignedByteText(0xFE), "-2");
    EXPECT_EQ(SignedByteText(0x7F), "127");

    EXPECT_EQ(Low32FromText("000001234"), 1234u);
    // Only the low 32 bits are kept: 2^32 gives 0 and 2^32 + 1 gives 1. A number beyond the 64-bit
    // range gives 0.
    EXPECT_EQ(Low32FromText("4294967296"), 0u);
    EXPECT_EQ(Low32FromText("4294967297"), 1u);
    EXPECT_EQ(Low32FromText("1234567890"), 1234567890u);
    EXPECT_EQ(Low32FromText("-1"), 0xFFFFFFFFu);
    EXPECT_EQ(Low32FromText("99999999999999999999"), 0u);
    EXPECT_EQ(Low32FromText("12a"), 0u);
    EXPECT_EQ(WholeFromText("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(WholeFromText("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // One past the int64 maximum gives 0, not a clamped value; a sign on its own or a doubled sign
    // also gives 0.
    EXPECT_EQ(WholeFromText("9223372036854775808"), 0);
    EXPECT_EQ(WholeFromText("+"), 0);
    EXPECT_EQ(WholeFromText(" +5 "), 5);
    EXPECT_EQ(WholeFromText("+-5"), 0);
    EXPECT_EQ(WholeFromText("-"), 0);
}

TEST_F(Encodings935xx, SignedTimeZoneAndTimeOffset) {
    struct Case {
        const char* in;
        std::uint8_t byte;
        int offset;
    } cases[] = {{"-2", 0xFE, -2}, {"1", 1, 1},        {"0", 0, 0},   {"", 0, 0},
                 {"x", 0, 0},      {"-12", 0xF4, -12}, {"14", 14, 14}};
    for (const auto& c : cases) {
        const TimeZoneField tz = TimeZoneFromText(c.in);
        EXPECT_EQ(tz.Byte, c.byte) << c.in;
        EXPECT_EQ(tz.TimeOffset, c.offset) << c.in;
        EXPECT_EQ(SignedByteText(tz.Byte), std::to_string(c.offset)) << c.in;
    }
}

}  // namespace
}  // namespace zel
