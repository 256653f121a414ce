#pragma once
// Frame layer of the ZEL-93 II / ZEL-93 III / ZEL-520 protocol, free of any link: the CRC,
// command frames with their payloads and log texts, the device clock fields, and the check of
// one gathered answer. The interface class strings these together with its transport.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/FrameBasics.h"
#include "platform/Clock.h"

namespace zel {

// Size of one image block and of the whole data buffer the blocks land in.
inline constexpr std::size_t kImageBlockSize = 512;
inline constexpr std::size_t kImageBufferSize = 16384;
// Longest answer the receive buffer gathers.
inline constexpr std::size_t kAnswerBufferSize = 528;

// Command codes, program to device.
namespace code935xx {
inline constexpr std::uint32_t Break = 1;
inline constexpr std::uint32_t Start = 2;
inline constexpr std::uint32_t Ack = 3;
inline constexpr std::uint32_t Nak = 4;
inline constexpr std::uint32_t Block = 5;
inline constexpr std::uint32_t Done = 6;
inline constexpr std::uint32_t GimmeData = 16;
inline constexpr std::uint32_t GimmeBackupData = 17;
inline constexpr std::uint32_t CloseComDirectNew = 26;
inline constexpr std::uint32_t CloseComDirectOld = 27;
inline constexpr std::uint32_t GimmeConfig = 32;
inline constexpr std::uint32_t NewConfig = 33;
inline constexpr std::uint32_t UpdateConfig = 34;
inline constexpr std::uint32_t GimmeSys = 48;
inline constexpr std::uint32_t NewSys = 49;
inline constexpr std::uint32_t UpdateSys = 50;
inline constexpr std::uint32_t ProcReset = 57;
inline constexpr std::uint32_t Com1Direct = 79;  // ports 1..7: 79..85
inline constexpr std::uint32_t Com7Direct = 85;
inline constexpr std::uint32_t SetTime = 97;
inline constexpr std::uint32_t SetDate = 99;
inline constexpr std::uint32_t ClearCodeLoaderSecurity = 117;
inline constexpr std::uint32_t UpgradeFirmware = 128;
inline constexpr std::uint32_t GotoBootLoader = 136;
inline constexpr std::uint32_t Com8Direct = 144;  // ports 8..11: 144..147
inline constexpr std::uint32_t Com11Direct = 147;
inline constexpr std::uint32_t GetTagList = 160;
inline constexpr std::uint32_t GetActualValues = 161;
inline constexpr std::uint32_t SendTestSms = 177;
inline constexpr std::uint32_t PollTestSms = 178;
inline constexpr std::uint32_t TestApnLogin = 179;
inline constexpr std::uint32_t PollApnLogin = 180;
inline constexpr std::uint32_t SendTestEmail = 181;
inline constexpr std::uint32_t PollTestEmail = 182;
inline constexpr std::uint32_t SendTestFtp = 183;
inline constexpr std::uint32_t PollTestFtp = 184;
inline constexpr std::uint32_t DeleteConfig = 204;
}  // namespace code935xx

// Results of an answer check.
inline constexpr int kAnswerWrong = 0;
inline constexpr int kAnswerAck = 3;
inline constexpr int kAnswerNak = 4;
inline constexpr int kAnswerBlock = 5;
inline constexpr int kAnswerDone = 6;
inline constexpr int kAnswerPreviousBlock = 255;

// CRC-16/MODBUS (reflected 0x8005, init 0xFFFF, no final XOR). "123456789" gives 0x4B37.
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes);

std::uint32_t ReadBigEndian32(std::span<const std::uint8_t, 4> bytes);

// Device clock fields of UTC plus whole hours.
inline DeviceTime DeviceTimeAt(WallTime utc, int offsetHours) {
    return DeviceClockAt(utc, std::chrono::hours(offsetHours));
}

// What a command frame needs besides its code.
struct CommandContext {
    std::uint32_t blockNumber = 0;
    // BLOCK carries the 512 bytes from blockNumber * 512.
    std::span<const std::uint8_t> dataBuffer;
    std::int32_t setting1 = 0;
    std::int32_t setting2 = 0;
    DeviceTime time;
};

// True for the codes that start a block transfer and so restart the numbering at 0.
bool Resets935xxBlockNumber(std::uint32_t code);
// True for the four result polls of the GSM tests.
bool Is935xxResultPoll(std::uint32_t code);
// True for the codes whose traffic carries configuration or system images; their blocks are
// logged as number, length and CRC only, since the images hold passwords.
bool Is935xxImageTraffic(std::uint32_t lastCode);

// The frame of one command. Nothing when the code is not a command of the protocol, or when a
// BLOCK would read past the data buffer: then nothing may be written.
std::optional<CommandFrame> Build935xxCommand(std::uint32_t code, const CommandContext& context);

// Check of the bytes gathered so far, against the code of the last command and the block
// expected. Copies answer texts and accepted blocks into `dataBuffer` (in quiet mode too);
// a block is stored at its number * 512 and never past the end of the buffer.
struct AnswerCheck {
    int result = kAnswerWrong;
    // Why, for the log (empty only in quiet mode).
    std::string_view logText;
    LogData logData;
    // Set when an image block was stored: the end offset of its bytes in the buffer.
    std::optional<std::size_t> storedEnd;
};
AnswerCheck Check935xxAnswer(std::span<const std::uint8_t> gathered, std::uint32_t lastCode,
                             std::uint32_t blockNumber, std::span<std::uint8_t> dataBuffer,
                             bool quiet);

// A summary of a BLOCK frame (SOH, 5, number, length, data, CRC, EOT) for the log: number,
// length and CRC as far as they are there, never the data.
std::string SummariseBlockFrame(std::span<const std::uint8_t> frame);

}  // namespace zel
