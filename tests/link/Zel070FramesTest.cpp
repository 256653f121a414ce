// The ZEL-070 frames: every command with its bytes and log text, the refused codes, the
// redirect settings, the device clock in quarter hours, and the check of each kind of answer.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/Zel070Frames.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono;

// Lets the tables write frames as plain int and character literals; each value is narrowed to its
// low 8 bits, and every literal used here stays within 0 to 255.
Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(Zel070Frames, EveryCommandCode) {
    Command070Context context;
    // DeviceTime holds hour, minute, second, day, month and year, with the year counted from 2000.
    // The frame of code 164 sends these fields in reverse order, so {9, 8, 7, 5, 3, 18} goes out
    // as 18, 3, 5, 9, 8, 7.
    context.time = {9, 8, 7, 5, 3, 18};
    context.from = {0, 0, 0, 5, 3, 18};
    context.to = {23, 59, 59, 6, 3, 18};
    struct Row {
        std::uint32_t code;
        Bytes bytes;
        std::string_view log;
    };
    // Every frame but code 26 is byte 1 (SOH), the code and byte 4 (EOT). DOWNLOAD DATA puts the
    // from and to times between them, each as year, month, day, hour, minute, second, which makes
    // it the 15-byte frame of the table.
    const std::vector<Row> rows = {
        {26, B({26}), "CLOSE COM DIRECT send"},
        {49, B({1, 49, 4}), "PORT1 REDIRECT send"},
        {50, B({1, 50, 4}), "MODEM REDIRECT send"},
        {51, B({1, 51, 4}), "PORT2 REDIRECT send"},
        {161, B({1, 161, 4}), "DOWNLOAD INFO send"},
        {162, B({1, 162, 4}), "DOWNLOAD CONFIG send"},
        {163, B({1, 163, 4}), "UPLOAD CONFIG send"},
        {164, B({1, 164, 18, 3, 5, 9, 8, 7, 4}), "SET DATE TIME send"},
        {165, B({1, 165, 4}), "UPGRADE FIRMWARE send"},
        {166, B({1, 166, 18, 3, 5, 0, 0, 0, 18, 3, 6, 23, 59, 59, 4}), "DOWNLOAD DATA send"},
        {167, B({1, 167, 4}), "GET ACTUAL VALUES send"},
        {168, B({1, 168, 4}), "GET SDCARD FILLING send"},
        {177, B({1, 177, 4}), "SEND TEST SMS send"},
        {179, B({1, 179, 4}), "TEST APN LOGIN send"},
        {181, B({1, 181, 4}), "SEND TEST EMAIL send"},
        {183, B({1, 183, 4}), "SEND TEST FTP send"},
        {185, B({1, 185, 4}), "SEND TEST TCP send"},
        {187, B({1, 187, 4}), "SEND TEST NTP send"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const auto frame = Build070Command(row.code, context);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->bytes, row.bytes);
        // Each frame must fit within kLongestFrame070, and its log data must carry the same bytes,
        // marked for hex output.
        EXPECT_LE(frame->bytes.size(), kLongestFrame070);
        EXPECT_EQ(frame->logText, row.log);
        EXPECT_EQ(frame->logData.bytes, row.bytes);
        EXPECT_TRUE(frame->logData.hex);
    }
    // The result polls go out without a log line.
    for (std::uint32_t poll = 178; poll <= 188; poll += 2) {
        SCOPED_TRACE(poll);
        // The polls are the six codes one above each test code (177 to 187). They build the same
        // three-byte frame as the plain commands, but their logText is empty.
        EXPECT_TRUE(Is070ResultPoll(poll));
        const auto frame = Build070Command(poll, context);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->bytes, B({1, static_cast<int>(poll), 4}));
        EXPECT_TRUE(frame->logText.empty());
    }
}

// The codes from 256 up are real codes plus 256. Refusing them shows that a code is not cut to its
// low byte before it is matched; 0xFFFFFFFF checks the top of the range.
TEST(Zel070Frames, RefusedCodes) {
    // Codes of the other families, neighbours of real ones, and real ones beyond one byte.
    for (std::uint32_t code : {0u, 1u, 3u, 6u, 25u, 27u, 48u, 52u, 160u, 169u, 176u, 189u, 190u,
                               255u, 256u + 26u, 256u + 49u, 256u + 161u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        // An empty context is used because a refused code never needs its fields.
        EXPECT_FALSE(Build070Command(code, {}));
        EXPECT_FALSE(Is070ResultPoll(code));
    }
}

// A baud of zero or below sends the bare three-byte frame. A positive baud adds the setting as a
// little-endian 16-bit value and then the baud as a little-endian 32-bit value, so 9600 = 0x2580
// gives 0x80, 0x25, 0, 0.
TEST(Zel070Frames, RedirectSettings) {
    struct Row {
        std::int32_t baud;
        std::uint32_t setting;
        Bytes bytes;
    };
    const std::vector<Row> rows = {
        {0, 3, B({1, 49, 4})},
        {-9600, 3, B({1, 49, 4})},
        {9600, 3, B({1, 49, 3, 0, 0x80, 0x25, 0, 0, 4})},
        // Only the low 16 bits of the setting travel.
        {115200, 0x12345, B({1, 49, 0x45, 0x23, 0x00, 0xC2, 0x01, 0, 4})},
    };
    // For 115200 = 0x0001C200 the baud bytes are 0x00, 0xC2, 0x01, 0x00. The setting 0x12345 keeps
    // only 0x2345, which is sent as 0x45, 0x23.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.baud);
        Command070Context context;
        context.redirectBaud = row.baud;
        context.redirectSetting = row.setting;
        const auto frame = Build070Command(code070::Port1Redirect, context);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->bytes, row.bytes);
    }
}

TEST(Zel070Frames, DeviceTimeFieldsAsGivenAndInQuarterHours) {
    // DeviceTimeOf takes local time fields as they are, with no offset applied.
    EXPECT_EQ(DeviceTimeOf(local_days{2018y / March / 5}), (DeviceTime{0, 0, 0, 5, 3, 18}));
    EXPECT_EQ(DeviceTimeOf(local_days{2018y / March / 6} + 23h + 59min + 59s),
              (DeviceTime{23, 59, 59, 6, 3, 18}));

    struct Row {
        sys_seconds utc;
        int quarters;
        DeviceTime expected;
    };
    // DeviceClockAt adds the quarter-hour offset to UTC and carries across days, months and years.
    // For example, 23:50:30 plus one quarter becomes 00:05:30 the next day. 28 February 2018 23:00
    // plus eight quarters becomes 1 March 01:00, while in 2020 it becomes 29 February. The year
    // 2100 comes out as 100 rather than wrapping to 0.
    const std::vector<Row> rows = {
        {sys_days{2018y / March / 5} + 23h + 50min + 30s, 1, {0, 5, 30, 6, 3, 18}},
        {sys_days{2018y / March / 6} + 10min, -4, {23, 10, 0, 5, 3, 18}},
        {sys_days{2018y / February / 28} + 23h, 8, {1, 0, 0, 1, 3, 18}},
        {sys_days{2020y / February / 28} + 23h, 8, {1, 0, 0, 29, 2, 20}},
        {sys_days{2099y / December / 31} + 23h + 59min, 1, {0, 14, 0, 1, 1, 100}},
        {sys_days{2000y / January / 1} + 1h, 0, {1, 0, 0, 1, 1, 0}},
        {sys_days{2018y / June / 1} + 12h, 96, {12, 0, 0, 2, 6, 18}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quarters);
        // The added 999 ms must not show in the seconds: the sub-second part is dropped, not
        // rounded up.
        EXPECT_EQ(DeviceClockAt(row.utc + 999ms, minutes(15 * row.quarters)), row.expected);
    }
}

// An answer is SOH, a body and EOT. A body starting with 6 (ACK) or 21 (NAK) returns that code
// with its log text, even with bytes behind it. A 22 returns 22 with no text, and a 7 returns 0.
// Each framing error returns 0, with a text naming what is missing.
TEST(Zel070Answers, EveryKindOfAnswer) {
    struct Row {
        std::uint32_t lastCode;
        Bytes gathered;
        int result;
        std::string_view log;
        Bytes data;  // what lands in the data buffer (NUL behind); empty: nothing
    };
    // The filling body is two little-endian 32-bit values, the percentage and the size in KiB.
    // 0x00078000 is 491520, and 1024 = 0x400 places a 4, the EOT value, inside the body.
    const Bytes filling = B({1, 12, 0, 0, 0, 0, 0x80, 7, 0, 4});    // 12 %, 491520 KiB
    const Bytes filling1024 = B({1, 100, 0, 0, 0, 0, 4, 0, 0, 4});  // 100 %, 1024 KiB
    // After 167, a body other than ACK or NAK is text data. After 168, only the full 10-byte frame
    // counts as data: the 7-byte frame is too short and the 11-byte one too long.
    const std::vector<Row> rows = {
        {164, B({1, 6, 4}), 6, "ACK received", {}},
        {164, B({1, 6, 1, 2, 4}), 6, "ACK received", {}},
        {164, B({1, 21, 4}), 21, "NAK received", {}},
        {164, B({1, 22, 4}), 22, "", {}},
        {164, B({1, 7, 4}), 0, "Wrong command code received", {}},
        {164, {}, 0, "No answer received", {}},
        {164, B({2, 6, 4}), 0, "No <SOH> in answer", {}},
        {164, B({1, 6}), 0, "Data length of answer to short", {}},
        {164, B({1, 6, 1, 2}), 0, "No <EOT> in answer", {}},
        {167, B({1, 'T', 'A', ';', '1', '.', '5', 4}), 6, "Answer received",
         B({'T', 'A', ';', '1', '.', '5'})},
        {167, B({1, 6, 4}), 6, "ACK received", {}},
        {167, B({1, 21, 4}), 21, "NAK received", {}},
        {168, filling, 6, "Answer received", B({12, 0, 0, 0, 0, 0x80, 7, 0})},
        {168, filling1024, 6, "Answer received", B({100, 0, 0, 0, 0, 4, 0, 0})},
        {168, B({1, 6, 4}), 6, "ACK received", {}},
        {168, B({1, 21, 4}), 21, "NAK received", {}},
        {168, B({1, 22, 4}), 22, "", {}},
        {168, B({1, 100, 0, 0, 0, 0, 4}), 0, "Data length of answer to short", {}},
        {168, B({1, 100, 0, 0, 0, 0, 4, 0, 0, 0, 4}), 0, "Answer too long", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.gathered) + " after " +
                     std::to_string(row.lastCode));
        // The 0xEE fill reveals any byte the check writes. Quiet mode (last argument true) must
        // give the same result with an empty log text.
        Bytes buffer(64, 0xEE);
        const auto quiet = Check070Answer(row.gathered, row.lastCode, buffer, true);
        EXPECT_EQ(quiet.result, row.result);
        EXPECT_TRUE(quiet.logText.empty());
        buffer.assign(64, 0xEE);
        const auto check = Check070Answer(row.gathered, row.lastCode, buffer, false);
        EXPECT_EQ(check.result, row.result);
        EXPECT_EQ(check.logText, row.log);
        EXPECT_EQ(check.data, !row.data.empty());
        if (!row.data.empty()) {
            // Data is copied to the start of the buffer and followed by a NUL. The log shows it as
            // hex only after 168, whose body is binary.
            EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + row.data.size()), row.data);
            EXPECT_EQ(buffer[row.data.size()], 0);
            EXPECT_EQ(check.logData.bytes, row.data);
            EXPECT_EQ(check.logData.hex, row.lastCode == 168);
        } else {
            // With no data, the buffer is left untouched.
            EXPECT_EQ(buffer, Bytes(64, 0xEE));
        }
    }
}

// Every proper prefix of the filling answer returns 0. This includes the 7-byte prefix, which ends
// in a 4 and so looks framed. Only all ten bytes give the ACK result 6.
TEST(Zel070Answers, TheFillingIsCompleteOnlyAtItsFullLength) {
    const Bytes filling = B({1, 100, 0, 0, 0, 0, 4, 0, 0, 4});
    Bytes buffer(16, 0);
    for (std::size_t n = 1; n < filling.size(); ++n) {
        SCOPED_TRACE(n);
        // first(n) views the first n bytes without copying them.
        const auto prefix = std::span(filling).first(n);
        EXPECT_EQ(Check070Answer(prefix, code070::GetSdCardFilling, buffer, true).result, 0);
    }
    EXPECT_EQ(Check070Answer(filling, code070::GetSdCardFilling, buffer, true).result, 6);
}

}  // namespace
}  // namespace zel
