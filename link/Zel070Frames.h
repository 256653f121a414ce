#pragma once
// Frame layer of the ZEL-070 / ZEL-062 protocol, free of any link: command frames with their
// payloads and log texts, and the check of one gathered answer. Numbers are little-endian.
// The interface class strings these together with its transport and Ymodem.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/FrameBasics.h"

namespace zel {

// Command codes, program to device.
namespace code070 {
inline constexpr std::uint32_t CloseComDirect = 26;  // sent alone, without SOH and EOT
inline constexpr std::uint32_t Port1Redirect = 49;
inline constexpr std::uint32_t ModemRedirect = 50;
inline constexpr std::uint32_t Port2Redirect = 51;
inline constexpr std::uint32_t DownloadInfo = 161;
inline constexpr std::uint32_t DownloadConfig = 162;
inline constexpr std::uint32_t UploadConfig = 163;
inline constexpr std::uint32_t SetDateTime = 164;
inline constexpr std::uint32_t UpgradeFirmware = 165;
inline constexpr std::uint32_t DownloadData = 166;
inline constexpr std::uint32_t GetActualValues = 167;
inline constexpr std::uint32_t GetSdCardFilling = 168;
// The six tests; each one's result poll is the code after it.
inline constexpr std::uint32_t SendTestSms = 177;
inline constexpr std::uint32_t PollTestSms = 178;
inline constexpr std::uint32_t TestApnLogin = 179;
inline constexpr std::uint32_t PollApnLogin = 180;
inline constexpr std::uint32_t SendTestEmail = 181;
inline constexpr std::uint32_t PollTestEmail = 182;
inline constexpr std::uint32_t SendTestFtp = 183;
inline constexpr std::uint32_t PollTestFtp = 184;
inline constexpr std::uint32_t SendTestTcp = 185;
inline constexpr std::uint32_t PollTestTcp = 186;
inline constexpr std::uint32_t SendTestNtp = 187;
inline constexpr std::uint32_t PollTestNtp = 188;
}  // namespace code070

// Results of an answer check: the answer code, or 0 for an incomplete or wrong answer. A
// data answer (actual values, SD filling) counts as an ACK.
inline constexpr int kAnswer070Wrong = 0;
inline constexpr int kAnswer070Ack = 6;
inline constexpr int kAnswer070Nak = 21;
inline constexpr int kAnswer070Busy = 22;

// The longest frame: DOWNLOAD DATA, SOH + code + twelve bytes + EOT.
inline constexpr std::size_t kLongestFrame070 = 15;
// The SD filling answer: SOH, percent and size (little-endian 32 bits each), EOT.
inline constexpr std::size_t kSdFillingAnswer070 = 10;

// The information file DOWNLOAD INFO fetches: the device's type tag and version numbers,
// little-endian 32 bits each at these offsets.
inline constexpr std::uint32_t kInfoTypeTagOffset070 = 0;
inline constexpr std::uint32_t kInfoMajorOffset070 = 16;
inline constexpr std::uint32_t kInfoMinorOffset070 = 20;
// Type tags of the information file and the configuration image's header.
inline constexpr std::uint32_t kTypeTagZel70 = 107;
inline constexpr std::uint32_t kTypeTagZel62 = 1062;
// "ZEL70" or "ZEL62"; empty for any other tag.
std::string DeviceTypeOfTag070(std::uint32_t tag);
// The tag of a device-type key; 0 for a key of neither model.
std::uint32_t TypeTag070(std::string_view deviceType);

// What a command frame needs besides its code.
struct Command070Context {
    DeviceTime time;  // SET DATE TIME
    DeviceTime from;  // DOWNLOAD DATA
    DeviceTime to;
    // The redirects carry their settings only with a baud rate above 0: the setting's low 16
    // bits, then the baud rate in 32 bits.
    std::int32_t redirectBaud = 0;
    std::uint32_t redirectSetting = 0;
};

// True for the three redirects to an internal port.
bool IsRedirect070(std::uint32_t code);

// True for the six result polls, which are sent without a log line.
bool Is070ResultPoll(std::uint32_t code);

// The frame of one command; nothing when the code is not a command of the protocol (then
// nothing may be written).
std::optional<CommandFrame> Build070Command(std::uint32_t code, const Command070Context& context);

struct Answer070Check {
    int result = kAnswer070Wrong;
    // Why, for the log (empty in quiet mode and for busy).
    std::string_view logText;
    LogData logData;
    // Set when a data answer was copied to the data buffer.
    bool data = false;
};

// Check of the bytes gathered so far, against the code of the last command. The data of an
// actual-values or SD filling answer go to the start of `dataBuffer` followed by a NUL (in
// quiet mode too). The SD filling answer is complete only at its full length, since its
// numbers may hold the EOT byte; a three-byte ACK, NAK or busy is still taken as such.
Answer070Check Check070Answer(std::span<const std::uint8_t> gathered, std::uint32_t lastCode,
                              std::span<std::uint8_t> dataBuffer, bool quiet);

}  // namespace zel
