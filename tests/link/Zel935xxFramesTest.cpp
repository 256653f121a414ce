/*
 * Exercises the 935xx frame layer without a device: the Modbus CRC, Build935xxCommand turning a
 * command code and a CommandContext into wire bytes plus log text, DeviceTimeAt turning UTC and an
 * hour offset into device clock fields, and Check935xxAnswer classifying gathered bytes and
 * storing block payloads into the caller's buffer. The helpers B, Ascii and BlockAnswer build byte
 * sequences, and BlockAnswer plays the device's side so answer checks can be fed good and spoiled
 * frames. Several tests make sure image payloads reach the log only as block number, length and
 * CRC, never as bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "link/Zel935xxFrames.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each int is narrowed to a byte, so table rows can mix small numbers with constants such as kSoh;
// a value above 255 keeps only its low byte.
Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Copies the characters byte for byte with no terminating NUL.
Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Reads log data back as text so tests can search it for substrings.
std::string AsText(const LogData& data) {
    return std::string(data.bytes.begin(), data.bytes.end());
}

// A BLOCK answer as a device sends it.
Bytes BlockAnswer(std::uint32_t number, const Bytes& data, bool breakCrc = false) {
    // Layout: SOH, code 5, block number in four bytes high first, data length in two bytes high
    // first, the data, its CRC high byte first, then EOT; block 3 with 512 bytes gives the header
    // 1,5,0,0,0,3,2,0.
    Bytes out =
        B({kSoh, 5, int(number >> 24), int((number >> 16) & 0xFF), int((number >> 8) & 0xFF),
           int(number & 0xFF), int(data.size() >> 8), int(data.size() & 0xFF)});
    out.insert(out.end(), data.begin(), data.end());
    std::uint16_t crc = Crc16Modbus(data);
    // Flipping one bit of the CRC's high byte spoils the checksum while the frame keeps its length
    // and its EOT, so only the CRC check can reject it.
    if (breakCrc) crc ^= 0x0100;
    out.push_back(static_cast<std::uint8_t>(crc >> 8));
    out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    out.push_back(kEot);
    return out;
}

// 0x4B37 for "123456789" is the well-known CRC-16/MODBUS check value, and empty input yields the
// initial value 0xFFFF untouched.
TEST(Zel935xxCrc, CheckValues) {
    struct Row {
        Bytes input;
        std::uint16_t crc;
    };
    const std::vector<Row> rows = {
        {Ascii("123456789"), 0x4B37}, {{}, 0xFFFF},
        {B({0x00}), 0x40BF},          {B({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}), 0xCDC5},
        {Bytes(512, 0x00), 0xBB41},   {Bytes(512, 0xFF), 0x0F00},
    };
    for (const auto& row : rows) EXPECT_EQ(Crc16Modbus(row.input), row.crc);
}

TEST(Zel935xxCrc, BlockFrameCarriesHighByteFirst) {
    // The block is taken from the context's buffer at blockNumber × 512, so the digits are placed
    // at 3 × 512 to appear at the start of block 3's data.
    Bytes buffer(kImageBufferSize, 0);
    const auto digits = Ascii("123456789");
    std::copy(digits.begin(), digits.end(), buffer.begin() + 512 * 3);
    CommandContext context;
    context.blockNumber = 3;
    context.dataBuffer = buffer;
    const auto frame = Build935xxCommand(code935xx::Block, context);
    ASSERT_TRUE(frame);
    // 523 bytes = 8 header bytes + 512 data bytes + 2 CRC bytes + EOT.
    ASSERT_EQ(frame->bytes.size(), 523u);
    EXPECT_EQ(Bytes(frame->bytes.begin(), frame->bytes.begin() + 8), B({1, 5, 0, 0, 0, 3, 2, 0}));
    EXPECT_EQ(Bytes(frame->bytes.begin() + 8, frame->bytes.begin() + 17), digits);
    // The CRC covers the 512 data bytes only, not the header.
    const std::uint16_t crc = Crc16Modbus(std::span(buffer).subspan(512 * 3, 512));
    EXPECT_EQ(frame->bytes[520], crc >> 8);
    EXPECT_EQ(frame->bytes[521], crc & 0xFF);
    EXPECT_EQ(frame->bytes[522], kEot);
    // The log shows number, length and CRC; never the image bytes.
    EXPECT_EQ(frame->logText, "BLOCK send");
    // A non-hex log entry is a text summary rather than a dump of the frame.
    EXPECT_FALSE(frame->logData.hex);
    EXPECT_EQ(AsText(frame->logData).find("123"), std::string::npos);
    EXPECT_NE(AsText(frame->logData).find("block 3, length 512, CRC"), std::string::npos);
}

// One fixed context serves every code, so the parameterised frames show where each field goes:
// blockNumber 0x01020304 appears as 1,2,3,4 after codes 16 and 17, and the time fields split into
// SET TIME and SET DATE. Codes 26 and 27 go out as a single bare byte, and the poll codes 178,
// 180, 182 and 184 carry no log text.
TEST(Zel935xxFrames, EveryCommandCode) {
    CommandContext context;
    context.blockNumber = 0x01020304;
    // Field order is hour, minute, second, day, month, year: 9,8,7 go into SET TIME, 5,3,18 into
    // SET DATE.
    context.time = {9, 8, 7, 5, 3, 18};
    struct Row {
        std::uint32_t code;
        Bytes frame;
        std::string_view log;
    };
    const std::vector<Row> rows = {
        {1, B({1, 1, 4}), "BREAK send"},
        {2, B({1, 2, 4}), "START send"},
        {3, B({1, 3, 4}), "ACK send"},
        {4, B({1, 4, 4}), "NAK send"},
        {6, B({1, 6, 4}), "DONE send"},
        {16, B({1, 16, 1, 2, 3, 4, 4}), "GIMME DATA send"},
        {17, B({1, 17, 1, 2, 3, 4, 4}), "GIMME BACKUP DATA send"},
        {26, B({26}), "CLOSE COM DIRECT send"},
        {27, B({27}), "CLOSE COM DIRECT send"},
        {32, B({1, 32, 4}), "GIMME CONFIG send"},
        {33, B({1, 33, 4}), "NEW CONFIG send"},
        {34, B({1, 34, 4}), "UPDATE CONFIG send"},
        {48, B({1, 48, 4}), "GIMME SYS send"},
        {49, B({1, 49, 4}), "NEW SYS send"},
        {50, B({1, 50, 4}), "UPDATE SYS send"},
        {57, B({1, 57, 4}), "PROC RESET send"},
        {79, B({1, 79, 4}), "COM1 DIRECT send"},
        {80, B({1, 80, 4}), "COM2 DIRECT send"},
        {81, B({1, 81, 4}), "COM3 DIRECT send"},
        {82, B({1, 82, 4}), "COM4 DIRECT send"},
        {83, B({1, 83, 4}), "COM5 DIRECT send"},
        {84, B({1, 84, 4}), "COM6 DIRECT send"},
        {85, B({1, 85, 4}), "COM7 DIRECT send"},
        {97, B({1, 97, 9, 8, 7, 4}), "SET TIME send"},
        {99, B({1, 99, 5, 3, 18, 4}), "SET DATE send"},
        {117, B({1, 117, 4}), "CLEAR CODE LOADER SECURITY send"},
        {128, B({1, 128, 4}), "UPGRADE FIRMWARE send"},
        {136, B({1, 136, 4}), "GOTO BOOT LOADER send"},
        {144, B({1, 144, 4}), "COM8 DIRECT send"},
        {145, B({1, 145, 4}), "COM9 DIRECT send"},
        {146, B({1, 146, 4}), "COM10 DIRECT send"},
        {147, B({1, 147, 4}), "COM11 DIRECT send"},
        {160, B({1, 160, 4}), "GET TAG LIST send"},
        {161, B({1, 161, 4}), "GET ACTUAL VALUES send"},
        {177, B({1, 177, 4}), "SEND TEST SMS send"},
        {178, B({1, 178, 4}), ""},
        {179, B({1, 179, 4}), "TEST APN LOGIN send"},
        {180, B({1, 180, 4}), ""},
        {181, B({1, 181, 4}), "SEND TEST EMAIL send"},
        {182, B({1, 182, 4}), ""},
        {183, B({1, 183, 4}), "SEND TEST FTP send"},
        {184, B({1, 184, 4}), ""},
        {204, B({1, 204, 4}), "DELETE CONFIG send"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const auto frame = Build935xxCommand(row.code, context);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->bytes, row.frame);
        EXPECT_EQ(frame->logText, row.log);
        // Only frames that are logged are checked for a hex dump equal to the frame itself.
        if (!row.log.empty()) {
            EXPECT_TRUE(frame->logData.hex);
            EXPECT_EQ(frame->logData.bytes, row.frame);
        }
    }
    // Codes between the known ones are refused; 257 shows a code is not cut to its low byte, which
    // would have turned it into BREAK.
    for (std::uint32_t code :
         {0u, 7u, 8u, 25u, 28u, 78u, 86u, 100u, 143u, 148u, 185u, 205u, 256u + 1u}) {
        EXPECT_FALSE(Build935xxCommand(code, context)) << code;
    }
}

// Settings are appended to the pass-through frame only when both are positive, so zero or negative
// on either side leaves the bare frame; 0x102 and 0x1FF show only the low byte of each goes out.
TEST(Zel935xxFrames, PassThroughSettingsOnlyWhenBothSet) {
    struct Row {
        int setting1, setting2;
        Bytes frame;
    };
    const std::vector<Row> rows = {
        {3, 1, B({1, 81, 3, 1, 4})},
        {0, 5, B({1, 81, 4})},
        {5, 0, B({1, 81, 4})},
        {-1, 5, B({1, 81, 4})},
        {0x102, 0x1FF, B({1, 81, 2, 0xFF, 4})},
    };
    for (const auto& row : rows) {
        CommandContext context;
        context.setting1 = row.setting1;
        context.setting2 = row.setting2;
        EXPECT_EQ(Build935xxCommand(81, context)->bytes, row.frame);
    }
}

TEST(Zel935xxFrames, BlockPastTheBufferIsRefused) {
    // The buffer holds 32 blocks of 512 bytes, so block 31 is the last one; 0xFFFFFFFF is a block
    // number whose byte offset would not fit in 32 bits and must still be refused.
    Bytes buffer(kImageBufferSize, 0);
    CommandContext context;
    context.dataBuffer = buffer;
    context.blockNumber = 31;
    EXPECT_TRUE(Build935xxCommand(code935xx::Block, context));
    context.blockNumber = 32;
    EXPECT_FALSE(Build935xxCommand(code935xx::Block, context));
    context.blockNumber = 0xFFFFFFFF;
    EXPECT_FALSE(Build935xxCommand(code935xx::Block, context));
}

// The offset is added in whole hours and may carry across midnight (−10 h from 09:00 on 5 March
// gives 23:00 on 4 March, +1 h at 23:00 on 31 December gives the new year). Seconds are cut, not
// rounded (59.999 s gives 59), and the year is kept as year − 2000 in one byte, so 2255 gives 255
// and 2256 wraps to 0.
TEST(Zel935xxFrames, DeviceTime) {
    using namespace std::chrono;
    struct Row {
        WallTime utc;
        int offset;
        DeviceTime expected;
    };
    const WallTime base = sys_days{year{2018} / 3 / 5} + hours(9);  // 10:00 at UTC+1
    const std::vector<Row> rows = {
        {base, 0, {9, 0, 0, 5, 3, 18}},
        {base + milliseconds(59999), 0, {9, 0, 59, 5, 3, 18}},
        {base, 2, {11, 0, 0, 5, 3, 18}},
        {base, -10, {23, 0, 0, 4, 3, 18}},
        {sys_days{year{2018} / 12 / 31} + hours(23), 1, {0, 0, 0, 1, 1, 19}},
        {sys_days{year{2207} / 6 / 1}, 0, {0, 0, 0, 1, 6, 207}},
        {sys_days{year{2255} / 6 / 1}, 0, {0, 0, 0, 1, 6, 255}},
        {sys_days{year{2256} / 6 / 1}, 0, {0, 0, 0, 1, 6, 0}},
    };
    for (const auto& row : rows) {
        const DeviceTime t = DeviceTimeAt(row.utc, row.offset);
        EXPECT_EQ(B({t.hour, t.minute, t.second, t.day, t.month, t.year}),
                  B({row.expected.hour, row.expected.minute, row.expected.second, row.expected.day,
                     row.expected.month, row.expected.year}));
    }
}

// Results: 0 failure, 3 ACK or text answer, 4 NAK, 5 BLOCK, 6 DONE, 255 previous block. lastCode
// decides how the answer is read: after poll codes an ACK is taken whatever its third byte, after
// 160 and 161 any bytes between SOH and EOT are a text answer, and after 3, 16 and 32 a BLOCK must
// carry the expected number, or one less, which is reported as a repeat. With 0 expected,
// 0xFFFFFFFF counts as one less, so that comparison wraps.
TEST(Zel935xxAnswers, ParseTable) {
    struct Row {
        std::string name;
        std::uint32_t lastCode;
        std::uint32_t blockNumber;
        Bytes gathered;
        int result;
        std::string_view log;
    };
    const Bytes data = Ascii("xyz");
    const Bytes whole = BlockAnswer(0, data);
    // Dropping the last byte leaves fewer bytes than the header's length promises; wrongEot keeps
    // the length but replaces EOT with 0x05.
    const Bytes shortData(whole.begin(), whole.end() - 1);
    Bytes wrongEot = whole;
    wrongEot.back() = 0x05;
    const std::vector<Row> rows = {
        {"empty", 1, 0, {}, 0, "No answer received"},
        {"no soh", 1, 0, B({2, 3, 4}), 0, "No <SOH> in answer"},
        {"two bytes", 1, 0, B({1, 3}), 0, "Data length of answer to short"},
        {"ack", 1, 0, B({1, 3, 4}), 3, "ACK received"},
        {"nak", 1, 0, B({1, 4, 4}), 4, "NAK received"},
        {"done", 32, 0, B({1, 6, 4}), 6, "DONE received"},
        {"ack without eot", 1, 0, B({1, 3, 5}), 0, "No <EOT> in answer"},
        {"unknown code", 1, 0, B({1, 7, 4}), 0, "Wrong command code received"},
        {"poll ack any third byte", 178, 0, B({1, 3, 0x55}), 3, ""},
        {"poll ack", 184, 0, B({1, 3, 4}), 3, ""},
        {"poll done", 180, 0, B({1, 6, 4}), 6, "DONE received"},
        {"poll nak", 182, 0, B({1, 4, 4}), 4, "NAK received"},
        {"text answer", 161, 0, B({1, 'A', 'B', 4}), 3, "Answer received"},
        {"text refused", 160, 0, B({1, 4, 4}), 4, "NAK received"},
        {"text unfinished", 161, 0, B({1, 'A', 'B'}), 0, "No <EOT> in answer"},
        {"block short header", 32, 0, B({1, 5, 0, 0, 0, 0, 0}), 0,
         "Data length of answer to short"},
        {"block short data", 32, 0, shortData, 0, "Data length of answer to short"},
        {"block no eot", 32, 0, wrongEot, 0, "No <EOT> in answer"},
        {"block bad crc", 32, 0, BlockAnswer(0, data, true), 0, "Wrong crc checksum in answer"},
        {"block 0 expected 0", 32, 0, BlockAnswer(0, data), 5, "BLOCK received"},
        {"block 1 expected 0", 32, 0, BlockAnswer(1, data), 0, "Wrong block number in answer"},
        {"block max expected 0", 32, 0, BlockAnswer(0xFFFFFFFF, data), 255,
         "PREVIOUS BLOCK received"},
        {"previous block", 3, 5, BlockAnswer(4, data), 255, "PREVIOUS BLOCK received"},
        {"next block", 3, 5, BlockAnswer(5, data), 5, "BLOCK received"},
        {"block too far", 3, 5, BlockAnswer(7, data), 0, "Wrong block number in answer"},
        {"block 31 full", 3, 31, BlockAnswer(31, Bytes(512, 1)), 5, "BLOCK received"},
        {"block 31 overlong", 3, 31, BlockAnswer(31, Bytes(513, 1)), 0,
         "Block beyond the data buffer in answer"},
        {"block 32", 3, 32, BlockAnswer(32, Bytes(1, 1)), 0,
         "Block beyond the data buffer in answer"},
        {"data record", 16, 9, BlockAnswer(9, data), 5, "BLOCK received"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh buffer for each row keeps a block stored by one row out of the next.
        Bytes buffer(kImageBufferSize, 0xEE);
        // Passing true gives the same result with no log text; the second call with false must
        // give the listed text.
        const AnswerCheck quiet =
            Check935xxAnswer(row.gathered, row.lastCode, row.blockNumber, buffer, true);
        EXPECT_EQ(quiet.result, row.result);
        EXPECT_TRUE(quiet.logText.empty());
        const AnswerCheck loud =
            Check935xxAnswer(row.gathered, row.lastCode, row.blockNumber, buffer, false);
        EXPECT_EQ(loud.result, row.result);
        EXPECT_EQ(loud.logText, row.log);
    }
}

// storedEnd is the offset just past the last byte stored: block 2 with three bytes fills 1024 to
// 1026 and gives 1027, leaving 1027 untouched. A repeated block stores nothing and has no
// storedEnd, and text answers and data records are written from offset 0 followed by a NUL.
TEST(Zel935xxAnswers, WhereBytesLand) {
    Bytes buffer(kImageBufferSize, 0xEE);
    // Image block n lands at n * 512, whatever its length.
    auto check = Check935xxAnswer(BlockAnswer(2, Ascii("abc")), 3, 2, buffer, false);
    EXPECT_EQ(check.result, 5);
    EXPECT_EQ(std::string(buffer.begin() + 1024, buffer.begin() + 1027), "abc");
    EXPECT_EQ(buffer[1027], 0xEE);
    EXPECT_EQ(check.storedEnd, 1027u);

    // A repeat of the previous block stores nothing.
    Bytes before = buffer;
    check = Check935xxAnswer(BlockAnswer(1, Ascii("zzz")), 3, 2, buffer, false);
    EXPECT_EQ(check.result, 255);
    EXPECT_EQ(buffer, before);
    EXPECT_FALSE(check.storedEnd);

    // A block ending past the buffer is refused and not stored.
    check = Check935xxAnswer(BlockAnswer(31, Bytes(513, 7)), 3, 31, buffer, false);
    EXPECT_EQ(check.result, 0);
    EXPECT_EQ(buffer, before);

    // Text answers and data records go to the start, followed by a NUL.
    check = Check935xxAnswer(B({1, 'A', 'B', 4}), 161, 0, buffer, false);
    EXPECT_EQ(check.result, 3);
    // The NUL follows the text at offset 2, and the byte after it keeps its 0xEE.
    EXPECT_EQ(B({buffer[0], buffer[1], buffer[2], buffer[3]}), B({'A', 'B', 0, 0xEE}));
    check = Check935xxAnswer(BlockAnswer(9, Ascii("rec")), 17, 9, buffer, false);
    EXPECT_EQ(check.result, 5);
    // The record overwrites the earlier text and its NUL lands on offset 3, which held 0xEE
    // before.
    EXPECT_EQ(B({buffer[0], buffer[1], buffer[2], buffer[3]}), B({'r', 'e', 'c', 0}));
    // A data record is logged as its number in text, not as its bytes.
    EXPECT_EQ(AsText(check.logData), "9");
    EXPECT_FALSE(check.logData.hex);
}

// Codes 3, 32 and 48 expect image blocks, so their answers are logged as a block summary whether
// the CRC matches or not.
TEST(Zel935xxAnswers, ImageTrafficNeverLogsItsBytes) {
    Bytes buffer(kImageBufferSize, 0);
    const Bytes secret = Ascii("apn-password-42");
    for (bool breakCrc : {false, true}) {
        for (std::uint32_t lastCode : {3u, 32u, 48u}) {
            const auto check =
                Check935xxAnswer(BlockAnswer(0, secret, breakCrc), lastCode, 0, buffer, false);
            EXPECT_FALSE(check.logData.hex);
            EXPECT_EQ(AsText(check.logData).find("password"), std::string::npos);
            EXPECT_NE(AsText(check.logData).find("block 0, length 15, CRC"), std::string::npos);
        }
    }
    // Garbage gathered during an image transfer is counted, not dumped.
    Bytes garbage = B({1, 9});
    garbage.insert(garbage.end(), secret.begin(), secret.end());
    const auto check = Check935xxAnswer(garbage, 3, 0, buffer, false);
    // 17 = SOH, the code byte 9 and the 15 secret bytes; during an image transfer unknown bytes
    // are logged only as a count.
    EXPECT_EQ(AsText(check.logData), "17 bytes");
    // Short answers stay readable.
    EXPECT_EQ(Check935xxAnswer(B({1, 3, 4}), 3, 0, buffer, false).logData.bytes, B({1, 3, 4}));
}

}  // namespace
}  // namespace zel
