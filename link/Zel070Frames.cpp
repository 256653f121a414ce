/*
 * Builds command frames for the ZEL-070/062 protocol and judges a gathered answer against the last
 * command sent. Build070Command looks up a command's log text, which also marks the code as known,
 * then lays out SOH, the code byte, a payload taken from the context, and EOT. Check070Answer
 * keeps no state and works only on the bytes handed to it, so it can be called again as more bytes
 * arrive until the answer is complete.
 */
#include "link/Zel070Frames.h"

#include <algorithm>

namespace zel {

namespace {

// Each command has a text; result polls and unknown codes get an empty one, which Build070Command
// uses both to refuse unknown codes and to send polls unlogged.
std::string_view Code070LogText(std::uint32_t code) {
    using namespace code070;
    switch (code) {
        case CloseComDirect:
            return "CLOSE COM DIRECT send";
        case Port1Redirect:
            return "PORT1 REDIRECT send";
        case ModemRedirect:
            return "MODEM REDIRECT send";
        case Port2Redirect:
            return "PORT2 REDIRECT send";
        case DownloadInfo:
            return "DOWNLOAD INFO send";
        case DownloadConfig:
            return "DOWNLOAD CONFIG send";
        case UploadConfig:
            return "UPLOAD CONFIG send";
        case SetDateTime:
            return "SET DATE TIME send";
        case UpgradeFirmware:
            return "UPGRADE FIRMWARE send";
        case DownloadData:
            return "DOWNLOAD DATA send";
        case GetActualValues:
            return "GET ACTUAL VALUES send";
        case GetSdCardFilling:
            return "GET SDCARD FILLING send";
        case SendTestSms:
            return "SEND TEST SMS send";
        case TestApnLogin:
            return "TEST APN LOGIN send";
        case SendTestEmail:
            return "SEND TEST EMAIL send";
        case SendTestFtp:
            return "SEND TEST FTP send";
        case SendTestTcp:
            return "SEND TEST TCP send";
        case SendTestNtp:
            return "SEND TEST NTP send";
        default:
            return {};
    }
}

// Lowest byte first: 9600 in four bytes is 80 25 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Six bytes, year first and second last.
void PutTime(std::vector<std::uint8_t>& out, const DeviceTime& t) {
    out.insert(out.end(), {t.year, t.month, t.day, t.hour, t.minute, t.second});
}

// The three one-byte answer codes 6, 21 and 22.
bool IsAnswerCode(std::uint8_t code) {
    return code == kAnswer070Ack || code == kAnswer070Nak || code == kAnswer070Busy;
}

}  // namespace

bool IsRedirect070(std::uint32_t code) {
    return code >= code070::Port1Redirect && code <= code070::Port2Redirect;
}

bool Is070ResultPoll(std::uint32_t code) {
    // Only the even codes 178 to 188, each one the code after its test command.
    return code >= code070::PollTestSms && code <= code070::PollTestNtp && code % 2 == 0;
}

std::optional<CommandFrame> Build070Command(std::uint32_t code, const Command070Context& context) {
    using namespace code070;
    CommandFrame frame;
    frame.logText = Code070LogText(code);
    if (frame.logText.empty() && !Is070ResultPoll(code)) return std::nullopt;
    // Code 26 goes out as a single raw byte, logged as is.
    if (code == CloseComDirect) {
        frame.bytes = {static_cast<std::uint8_t>(code)};
        frame.logData.bytes = frame.bytes;
        return frame;
    }
    auto& out = frame.bytes;
    out.reserve(kLongestFrame070);
    out.push_back(kSoh);
    out.push_back(static_cast<std::uint8_t>(code));
    // A redirect without a positive baud rate is sent bare as SOH, code, EOT. With one, e.g.
    // setting 0x12345 and 9600 baud, the payload is 45 23 then 80 25 00 00.
    if (IsRedirect070(code) && context.redirectBaud > 0) {
        PutLittleEndian(out, context.redirectSetting & 0xFFFFU, 2);
        PutLittleEndian(out, static_cast<std::uint32_t>(context.redirectBaud), 4);
    } else if (code == SetDateTime) {
        PutTime(out, context.time);
    } else if (code == DownloadData) {
        PutTime(out, context.from);
        PutTime(out, context.to);
    }
    out.push_back(kEot);
    // Result polls leave logData empty.
    if (!frame.logText.empty()) frame.logData.bytes = out;
    return frame;
}

Answer070Check Check070Answer(std::span<const std::uint8_t> gathered, std::uint32_t lastCode,
                              std::span<std::uint8_t> dataBuffer, bool quiet) {
    Answer070Check check;
    const std::size_t count = gathered.size();
    // Sets the result; log text and bytes are filled only outside quiet mode and for a non-empty
    // text, showing the whole answer unless a part is given.
    auto finish = [&](int result, std::string_view text, bool hex = true,
                      std::span<const std::uint8_t> shown = {}) {
        check.result = result;
        if (quiet || text.empty()) return check;
        check.logText = text;
        if (shown.empty()) shown = gathered;
        check.logData = {{shown.begin(), shown.end()}, hex};
        return check;
    };
    // The bytes between SOH and the final EOT go to the data buffer, a NUL behind them.
    auto takeData = [&](bool hex) {
        // Reached only with at least three bytes, so the data hold at least one. The buffer needs
        // one byte more than the data for the NUL: a 10-byte SD filling answer needs 9.
        const auto data = gathered.subspan(1, count - 2);
        if (data.size() + 1 > dataBuffer.size()) return finish(kAnswer070Wrong, "Answer too long");
        std::copy(data.begin(), data.end(), dataBuffer.begin());
        dataBuffer[data.size()] = 0;
        check.data = true;
        return finish(kAnswer070Ack, "Answer received", hex, data);
    };

    // An answer not yet ending in EOT is Wrong, so a partial answer reads the same as a bad one
    // until more bytes arrive.
    if (count == 0) return finish(kAnswer070Wrong, "No answer received");
    if (gathered[0] != kSoh) return finish(kAnswer070Wrong, "No <SOH> in answer");
    if (count < 3) return finish(kAnswer070Wrong, "Data length of answer to short");
    if (gathered[count - 1] != kEot) return finish(kAnswer070Wrong, "No <EOT> in answer");

    // A three-byte ACK, NAK or busy ends any command's answer, even one that expects data.
    const bool shortAnswer = count == 3 && IsAnswerCode(gathered[1]);
    if (lastCode == code070::GetSdCardFilling && !shortAnswer) {
        // Its size holds an EOT byte at 1024 KiB: only the full length ends the answer.
        if (count < kSdFillingAnswer070)
            return finish(kAnswer070Wrong, "Data length of answer to short");
        if (count > kSdFillingAnswer070) return finish(kAnswer070Wrong, "Answer too long");
        return takeData(true);
    }
    // Actual values are shown as text, not hex; a three-byte answer falls through to the code
    // switch.
    if (lastCode == code070::GetActualValues && count > 3) return takeData(false);

    // For other commands only the second byte decides, whatever the length.
    switch (gathered[1]) {
        case kAnswer070Ack:
            return finish(kAnswer070Ack, "ACK received");
        case kAnswer070Nak:
            return finish(kAnswer070Nak, "NAK received");
        case kAnswer070Busy:
            // Busy gives no log line.
            return finish(kAnswer070Busy, {});
        default:
            return finish(kAnswer070Wrong, "Wrong command code received");
    }
}

std::string DeviceTypeOfTag070(std::uint32_t tag) {
    if (tag == kTypeTagZel70) return "ZEL70";
    if (tag == kTypeTagZel62) return "ZEL62";
    return {};
}

// The inverse of DeviceTypeOfTag070 for the two models.
std::uint32_t TypeTag070(std::string_view deviceType) {
    if (deviceType == "ZEL70") return kTypeTagZel70;
    if (deviceType == "ZEL62") return kTypeTagZel62;
    return 0;
}

}  // namespace zel
