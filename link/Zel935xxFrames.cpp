/*
 * Builds the byte frames of each protocol command and checks one gathered answer against the last
 * command sent, without touching any transport. Build935xxCommand looks up a command's log text,
 * frames it as SOH, code, payload and EOT, and for BLOCK slices 512 bytes out of the caller's
 * buffer and appends their CRC. Check935xxAnswer validates the answer's framing, command code,
 * length, CRC and block number in that order, then copies text answers or accepted blocks into the
 * caller's buffer. Both keep image bytes out of the log by reducing them to SummariseBlockFrame's
 * number, length and CRC.
 */
#include "link/Zel935xxFrames.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zel {

namespace {

// Fills the reflected CRC table at compile time: each index is shifted right eight times, and the
// polynomial 0xA001 (0x8005 bit-reversed) is XORed in whenever a 1 falls off.
constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1U) ? (crc >> 1) ^ 0xA001U : crc >> 1;
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

// Appends the low `bytes` bytes of value, most significant first; for example 512 with 2 bytes
// gives 0x02, 0x00.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> TextBytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Gives the log text of a command code, or an empty view for any code that is not a command; the
// result polls also come out empty, so their sent frames carry no log data.
std::string_view LogTextOf(std::uint32_t code) {
    using namespace code935xx;
    static constexpr std::array<std::string_view, 7> kComLow = {
        "COM1 DIRECT send", "COM2 DIRECT send", "COM3 DIRECT send", "COM4 DIRECT send",
        "COM5 DIRECT send", "COM6 DIRECT send", "COM7 DIRECT send"};
    static constexpr std::array<std::string_view, 4> kComHigh = {
        "COM8 DIRECT send", "COM9 DIRECT send", "COM10 DIRECT send", "COM11 DIRECT send"};
    // The port codes form two runs, so the offset into each run is the array index: code 82 gives
    // index 3.
    if (code >= Com1Direct && code <= Com7Direct) return kComLow[code - Com1Direct];
    if (code >= Com8Direct && code <= Com11Direct) return kComHigh[code - Com8Direct];
    switch (code) {
        case Break:
            return "BREAK send";
        case Start:
            return "START send";
        case Ack:
            return "ACK send";
        case Nak:
            return "NAK send";
        case Block:
            return "BLOCK send";
        case Done:
            return "DONE send";
        case GimmeData:
            return "GIMME DATA send";
        case GimmeBackupData:
            return "GIMME BACKUP DATA send";
        case CloseComDirectNew:
        case CloseComDirectOld:
            return "CLOSE COM DIRECT send";
        case GimmeConfig:
            return "GIMME CONFIG send";
        case NewConfig:
            return "NEW CONFIG send";
        case UpdateConfig:
            return "UPDATE CONFIG send";
        case GimmeSys:
            return "GIMME SYS send";
        case NewSys:
            return "NEW SYS send";
        case UpdateSys:
            return "UPDATE SYS send";
        case ProcReset:
            return "PROC RESET send";
        case SetTime:
            return "SET TIME send";
        case SetDate:
            return "SET DATE send";
        case ClearCodeLoaderSecurity:
            return "CLEAR CODE LOADER SECURITY send";
        case UpgradeFirmware:
            return "UPGRADE FIRMWARE send";
        case GotoBootLoader:
            return "GOTO BOOT LOADER send";
        case GetTagList:
            return "GET TAG LIST send";
        case GetActualValues:
            return "GET ACTUAL VALUES send";
        case SendTestSms:
            return "SEND TEST SMS send";
        case TestApnLogin:
            return "TEST APN LOGIN send";
        case SendTestEmail:
            return "SEND TEST EMAIL send";
        case SendTestFtp:
            return "SEND TEST FTP send";
        case DeleteConfig:
            return "DELETE CONFIG send";
        default:
            return {};
    }
}

// The result polls have no log text, so they must be admitted separately or Build935xxCommand
// would reject them.
bool IsKnownCode(std::uint32_t code) { return !LogTextOf(code).empty() || Is935xxResultPoll(code); }

bool IsPassThroughCode(std::uint32_t code) {
    using namespace code935xx;
    return (code >= Com1Direct && code <= Com7Direct) ||
           (code >= Com8Direct && code <= Com11Direct);
}

// Writes the low 16 bits as four uppercase hex digits, filled from the right, so 0x4B37 gives
// "4B37" and higher bits are dropped.
std::string HexWord(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xFU];
        value >>= 4;
    }
    return text;
}

}  // namespace

// Each byte costs one table lookup: the low byte of the CRC XOR the input indexes the table, and
// the CRC shifts right eight bits.
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ b) & 0xFFU]);
    return crc;
}

std::uint32_t ReadBigEndian32(std::span<const std::uint8_t, 4> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool Resets935xxBlockNumber(std::uint32_t code) {
    using namespace code935xx;
    return code == GimmeConfig || code == NewConfig || code == GimmeSys || code == NewSys;
}

bool Is935xxResultPoll(std::uint32_t code) {
    using namespace code935xx;
    return code == PollTestSms || code == PollApnLogin || code == PollTestEmail ||
           code == PollTestFtp;
}

bool Is935xxImageTraffic(std::uint32_t lastCode) {
    using namespace code935xx;
    switch (lastCode) {
        case Ack:
        case Block:
        case GimmeConfig:
        case NewConfig:
        case UpdateConfig:
        case GimmeSys:
        case NewSys:
        case UpdateSys:
            return true;
        default:
            return false;
    }
}

// A block frame is SOH, code, number at 2..5, length at 6..7, data from 8, CRC at length+8 and
// length+9, then EOT; each field is printed only if the frame reaches it, so a truncated frame
// still yields a summary.
std::string SummariseBlockFrame(std::span<const std::uint8_t> frame) {
    std::string text;
    if (frame.size() >= 6) {
        text = "block " + std::to_string(ReadBigEndian32(frame.subspan<2, 4>()));
    } else {
        text = "block ?";
    }
    if (frame.size() >= 8) {
        const std::size_t length = (std::size_t{frame[6]} << 8) | frame[7];
        text += ", length " + std::to_string(length);
        if (frame.size() >= length + 10) {
            text += ", CRC " + HexWord((std::uint32_t{frame[length + 8]} << 8) | frame[length + 9]);
        }
    }
    text += ", " + std::to_string(frame.size()) + " bytes";
    return text;
}

std::optional<CommandFrame> Build935xxCommand(std::uint32_t code, const CommandContext& context) {
    using namespace code935xx;
    if (!IsKnownCode(code)) return std::nullopt;
    CommandFrame frame;
    frame.logText = LogTextOf(code);
    // The close codes go out as the lone code byte, with no SOH or EOT around it.
    if (code == CloseComDirectNew || code == CloseComDirectOld) {
        frame.bytes = {static_cast<std::uint8_t>(code)};
        frame.logData.bytes = frame.bytes;
        return frame;
    }
    auto& out = frame.bytes;
    // The largest frame is a BLOCK: SOH, code, four number bytes, two length bytes, 512 data
    // bytes, two CRC bytes and EOT, 523 bytes in all.
    out.reserve(kImageBlockSize + 11);
    out.push_back(kSoh);
    out.push_back(static_cast<std::uint8_t>(code));
    if (code == Block) {
        // Block 3 reads bytes 1536..2047; in a 16384-byte buffer block 31 is the last that fits,
        // and block 32 returns nothing.
        const std::uint64_t start = std::uint64_t{context.blockNumber} * kImageBlockSize;
        if (start + kImageBlockSize > context.dataBuffer.size()) return std::nullopt;
        const auto data =
            context.dataBuffer.subspan(static_cast<std::size_t>(start), kImageBlockSize);
        PutBigEndian(out, context.blockNumber, 4);
        PutBigEndian(out, static_cast<std::uint32_t>(kImageBlockSize), 2);
        out.insert(out.end(), data.begin(), data.end());
        // The CRC covers the data bytes only, not the number or length, and is sent high byte
        // first.
        PutBigEndian(out, Crc16Modbus(data), 2);
    } else if (code == GimmeData || code == GimmeBackupData) {
        PutBigEndian(out, context.blockNumber, 4);
    } else if (IsPassThroughCode(code)) {
        // Unless both settings are at least 1 the frame has no payload and is just SOH, code, EOT.
        if (context.setting1 >= 1 && context.setting2 >= 1) {
            out.push_back(static_cast<std::uint8_t>(context.setting1 & 0xFF));
            out.push_back(static_cast<std::uint8_t>(context.setting2 & 0xFF));
        }
    } else if (code == SetTime) {
        out.insert(out.end(), {context.time.hour, context.time.minute, context.time.second});
    } else if (code == SetDate) {
        out.insert(out.end(), {context.time.day, context.time.month, context.time.year});
    }
    out.push_back(kEot);
    if (code == Block) {
        // A BLOCK frame is logged as its summary text, never as bytes.
        frame.logData = {TextBytes(SummariseBlockFrame(out)), false};
    } else if (!frame.logText.empty()) {
        frame.logData.bytes = out;
    }
    return frame;
}

AnswerCheck Check935xxAnswer(std::span<const std::uint8_t> gathered, std::uint32_t lastCode,
                             std::uint32_t blockNumber, std::span<std::uint8_t> dataBuffer,
                             bool quiet) {
    using namespace code935xx;
    AnswerCheck check;
    const std::size_t count = gathered.size();
    // Sets the result even in quiet mode; only the log text and data are left empty then.
    auto finish = [&](int result, std::string_view text) {
        check.result = result;
        if (quiet) return check;
        check.logText = text;
        if (Is935xxImageTraffic(lastCode) && count > 3) {
            // Image traffic may carry passwords: never its bytes.
            const std::string summary = (count >= 2 && gathered[1] == Block)
                                            ? SummariseBlockFrame(gathered)
                                            : std::to_string(count) + " bytes";
            check.logData = {TextBytes(summary), false};
        } else {
            check.logData.bytes.assign(gathered.begin(), gathered.end());
        }
        return check;
    };

    // Framing is checked in order, so each later test may index gathered[1] and gathered[2].
    if (count == 0) return finish(kAnswerWrong, "No answer received");
    if (gathered[0] != kSoh) return finish(kAnswerWrong, "No <SOH> in answer");
    if (count < 3) return finish(kAnswerWrong, "Data length of answer to short");

    if (lastCode == GetTagList || lastCode == GetActualValues) {
        if (gathered[count - 1] != kEot) return finish(kAnswerWrong, "No <EOT> in answer");
        if (gathered[1] == Nak) return finish(kAnswerNak, "NAK received");
        // The stored text runs from the code byte up to the byte before EOT: a 10-byte answer
        // stores gathered[1..8] and writes a terminating zero at index 8, so the buffer needs one
        // byte more than the text.
        const std::size_t length = count - 2;
        if (length + 1 > dataBuffer.size()) return finish(kAnswerWrong, "Answer too long");
        std::copy_n(gathered.begin() + 1, length, dataBuffer.begin());
        dataBuffer[length] = 0;
        return finish(kAnswerAck, "Answer received");
    }
    // A poll's ACK is returned with empty log text, so the steady run of polls is not logged.
    if (Is935xxResultPoll(lastCode) && gathered[1] == Ack) return finish(kAnswerAck, {});

    const std::uint8_t answer = gathered[1];
    if (answer != Ack && answer != Nak && answer != Block && answer != Done) {
        return finish(kAnswerWrong, "Wrong command code received");
    }
    if (answer == Block) {
        if (count < 8) return finish(kAnswerWrong, "Data length of answer to short");
        const std::size_t length = (std::size_t{gathered[6]} << 8) | gathered[7];
        // A complete block frame is length plus 11 bytes: 523 for 512 data bytes, with EOT at
        // index 522.
        if (count < length + 11) return finish(kAnswerWrong, "Data length of answer to short");
        if (gathered[length + 10] != kEot) return finish(kAnswerWrong, "No <EOT> in answer");
        const auto data = gathered.subspan(8, length);
        const std::uint16_t crc = Crc16Modbus(data);
        // The CRC is compared high byte first, as Build935xxCommand writes it.
        if ((crc >> 8) != gathered[length + 8] || (crc & 0xFFU) != gathered[length + 9]) {
            return finish(kAnswerWrong, "Wrong crc checksum in answer");
        }
        const std::uint32_t number = ReadBigEndian32(gathered.subspan<2, 4>());
        // A repeat of the block before the one expected, say 6 while waiting for 7, is reported
        // apart from a wrong number.
        if (number == blockNumber - 1U)
            return finish(kAnswerPreviousBlock, "PREVIOUS BLOCK received");
        if (number != blockNumber) return finish(kAnswerWrong, "Wrong block number in answer");
        // A data block is stored from the start of the buffer, not at its number's offset, and is
        // zero-terminated like a text answer.
        if (lastCode == GimmeData || lastCode == GimmeBackupData) {
            if (length + 1 > dataBuffer.size()) return finish(kAnswerWrong, "Answer too long");
            std::copy(data.begin(), data.end(), dataBuffer.begin());
            dataBuffer[length] = 0;
            // finish writes the log data, so the block number text has to replace it afterwards.
            finish(kAnswerBlock, "BLOCK received");
            if (!quiet) check.logData = {TextBytes(std::to_string(number)), false};
            return check;
        }
        // A block that would end past the buffer is a wrong answer, never stored.
        const std::uint64_t start = std::uint64_t{blockNumber} * kImageBlockSize;
        if (start + length > dataBuffer.size()) {
            return finish(kAnswerWrong, "Block beyond the data buffer in answer");
        }
        std::copy(data.begin(), data.end(),
                  dataBuffer.begin() + static_cast<std::ptrdiff_t>(start));
        // Set before finish, which leaves storedEnd untouched; ParseAnswer uses it to extend the
        // count of image bytes received.
        check.storedEnd = static_cast<std::size_t>(start + length);
        return finish(kAnswerBlock, "BLOCK received");
    }
    // ACK, NAK and DONE answers are exactly SOH, code, EOT, so EOT is expected at index 2.
    if (gathered[2] != kEot) return finish(kAnswerWrong, "No <EOT> in answer");
    switch (answer) {
        case Ack:
            return finish(kAnswerAck, "ACK received");
        case Nak:
            return finish(kAnswerNak, "NAK received");
        default:
            return finish(kAnswerDone, "DONE received");
    }
}

}  // namespace zel
