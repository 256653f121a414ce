/*
 * Checks firmware files before an upgrade and words an upgrade's failure for the user.
 * ReadFirmwareFile reads a file whole through one descriptor, refusing anything that is not a
 * regular file or is larger than kMaxFirmwareFileBytes. When the file is hex text, it converts the
 * disk line ends and checks it with CheckHexText. That check accepts Intel HEX or Motorola
 * S-records, never both in one file, and needs an end record with nothing after it.
 * FirmwareContentProblem judges bytes by the file name's extension. FirmwareFailureText builds the
 * message from the failure's kind, detail and the state the device was left in.
 */
#include "link/FirmwareFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/TextModeFile.h"

namespace zel {

namespace {

// The record's bytes from its hex digits; false when a digit is not one or their count is odd.
bool HexBytes(std::string_view digits, std::vector<std::uint8_t>& out) {
    // Two digits make one byte, high digit first: "1A" gives 1*16+10 = 26.
    out.clear();
    if (digits.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigitValue(digits[i]);
        const int low = HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

// Only the low eight bits are kept, the modulo-256 sum both checksums use: 0x01 + 0xFF = 0x100
// gives 0.
unsigned Sum(const std::vector<std::uint8_t>& bytes) {
    unsigned sum = 0;
    for (const std::uint8_t b : bytes) sum += b;
    return sum & 0xFFU;
}

enum class Record { Data, End, Bad, BadChecksum };

// ':' LL AAAA TT data CC: LL data bytes; every byte including CC sums to 0.
Record IntelRecord(std::string_view digits) {
    std::vector<std::uint8_t> bytes;
    // The total byte count is LL plus 1 (LL), 2 (address), 1 (type) and 1 (checksum). The end
    // record ":00000001FF" gives 00 00 00 01 FF: 5 bytes for LL 0, summing to 0x100, so 0, which
    // makes it an End record.
    if (!HexBytes(digits, bytes) || bytes.size() < 5 || bytes[0] + 5u != bytes.size())
        return Record::Bad;
    // Only record types 0 to 5 are taken.
    if (bytes[3] > 5) return Record::Bad;
    if (Sum(bytes) != 0) return Record::BadChecksum;
    return bytes[3] == 1 ? Record::End : Record::Data;
}

// 'S' type count address data checksum: `count` bytes follow it; count up to the checksum
// sums to 0xFF. S7, S8 and S9 end the file.
Record SRecord(char type, std::string_view digits) {
    // The table is indexed by the type digit; S4 has no entry of use and is refused on the next
    // line.
    static constexpr int kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    if (type < '0' || type > '9' || type == '4') return Record::Bad;
    std::vector<std::uint8_t> bytes;
    const auto address = static_cast<std::size_t>(kAddressBytes[type - '0']);
    // The count covers address, data and checksum, so there is one byte more than it says, and it
    // must at least hold the address and the checksum. "S1030000FC": count 3, bytes 03 00 00 FC, 3
    // >= 2+1, sum 0x03+0xFC = 0xFF, so a Data record.
    if (!HexBytes(digits, bytes) || bytes.empty() || bytes[0] + 1u != bytes.size() ||
        bytes[0] < address + 1)
        return Record::Bad;
    if (Sum(bytes) != 0xFF) return Record::BadChecksum;
    return type >= '7' ? Record::End : Record::Data;
}

std::string LineNumber(std::size_t number) { return "line " + std::to_string(number); }

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    // The suffix is compared against the tail of the text case by case, so ".HEX" matches ".hex".
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Text in any 8-bit or UTF-8 encoding: no control byte but the line and page ends, TAB and the
// end-of-file mark. A firmware image is full of them.
bool IsTextOnly(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
        return (b >= 0x20 && b != 0x7F) || b == '\t' || b == '\n' || b == '\f' || b == '\r' ||
               b == 0x1A;
    });
}

std::string WhatFailed(const FirmwareFailure& failure) {
    switch (failure.Kind) {
        case FirmwareFailureKind::File:
            return FormatText(Text("FIRMWARE_FAILED_FILE"), {failure.FileName, failure.Detail});
        case FirmwareFailureKind::Transfer:
            return Text("FIRMWARE_FAILED_TRANSFER");
        case FirmwareFailureKind::Refused:
            return Text("FIRMWARE_FAILED_REFUSED");
        case FirmwareFailureKind::Cancelled:
            return Text("FIRMWARE_UPGRADE_CANCELLED");
    }
    return {};
}

std::string StateText(FirmwareDeviceState state) {
    switch (state) {
        case FirmwareDeviceState::OldFirmware:
            return Text("FIRMWARE_STATE_OLD_FIRMWARE");
        case FirmwareDeviceState::BootLoader:
            return Text("FIRMWARE_STATE_BOOT_LOADER");
        case FirmwareDeviceState::Unknown:
            return Text("FIRMWARE_STATE_UNKNOWN");
        case FirmwareDeviceState::Untouched:
            return Text("FIRMWARE_STATE_UNTOUCHED");
        case FirmwareDeviceState::WaitEnded:
            return Text("FIRMWARE_STATE_WAIT_ENDED");
    }
    return {};
}

}  // namespace

// The extension alone decides, whatever the content.
FirmwareFileKind FirmwareFileKindOf(std::string_view fileName) {
    if (EndsWithIgnoringCase(fileName, ".hex")) return FirmwareFileKind::Hex;
    if (EndsWithIgnoringCase(fileName, ".bin")) return FirmwareFileKind::Bin;
    return FirmwareFileKind::Other;
}

// The result is empty when the text is a complete hex file; otherwise it is a reason that names
// the 1-based line.
std::string CheckHexText(std::string_view text) {
    char format = 0;
    bool ended = false;
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a line feed runs to the end of the text; moving `at` past the end
        // stops the loop.
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank lines are counted too, so a reported number is the line's place in the file.
        ++number;
        // Trailing blanks, tabs and CR are stripped, so CR LF lines and padded lines check the
        // same.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.empty()) continue;
        if (ended) return LineNumber(number) + " follows the end record";
        if (line[0] != ':' && line[0] != 'S') return LineNumber(number) + " is not a hex record";
        // The first record fixes the format for the whole file.
        if (format != 0 && line[0] != format)
            return LineNumber(number) + " is a record of the other hex format";
        format = line[0];
        // An 'S' line needs at least its type character; the digits start after it.
        const Record record = format == ':'     ? IntelRecord(line.substr(1))
                              : line.size() < 2 ? Record::Bad
                                                : SRecord(line[1], line.substr(2));
        switch (record) {
            case Record::Bad:
                return LineNumber(number) + " is not a well-formed hex record";
            case Record::BadChecksum:
                return LineNumber(number) + " has a wrong checksum";
            case Record::End:
                ended = true;
                break;
            case Record::Data:
                break;
        }
    }
    if (format == 0) return "no hex record";
    if (!ended) return "the end record is missing";
    return {};
}

bool ReadFirmwareFile(const std::string& fileName, bool hexText, std::vector<std::uint8_t>& bytes,
                      std::string& why) {
    bytes.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO or a device, which the S_ISREG test then
    // refuses.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    std::string raw;
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        ok = false;
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxFirmwareFileBytes) {
        why = "larger than any firmware";
        ok = false;
    }
    if (ok) {
        raw.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        // The read stops at the size fstat gave: bytes added later are not read, and a file that
        // shrank fails.
        while (ok && got < raw.size()) {
            const ssize_t n = ::read(fd, raw.data() + got, raw.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = n < 0 ? std::strerror(errno) : "the file shrank while it was read";
                ok = false;
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
    }
    ::close(fd);
    if (!ok) return false;
    // Line ends are converted before the empty check, so the check applies to the converted text.
    if (hexText) raw = TextModeFile::FromDisk(raw);
    if (raw.empty()) {
        why = "the file is empty";
        return false;
    }
    if (hexText) {
        why = CheckHexText(raw);
        if (!why.empty()) return false;
    }
    bytes.assign(raw.begin(), raw.end());
    return true;
}

// An empty result means no problem; a name that is neither .hex nor .bin is never judged.
std::string FirmwareContentProblem(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (FirmwareFileKindOf(fileName)) {
        case FirmwareFileKind::Hex:
            if (std::string why = CheckHexText(TextModeFile::FromDisk(raw)); !why.empty())
                return "not a valid hex file: " + why;
            return {};
        case FirmwareFileKind::Bin:
            if (bytes.empty()) return "the file is empty";
            // A .bin that is all text gets a reason that says whether it is hex text in fact.
            if (IsTextOnly(bytes))
                return CheckHexText(TextModeFile::FromDisk(raw)).empty()
                           ? "a hex text, not a binary image"
                           : "text, not a binary image";
            return {};
        case FirmwareFileKind::Other:
            break;
    }
    return {};
}

std::string FirmwareFailureText(const FirmwareFailure& failure) {
    // A cancel is no failure of the device's: it is said as such.
    std::string text = failure.Kind == FirmwareFailureKind::Cancelled
                           ? WhatFailed(failure)
                           : Text("FIRMWARE_UPGRADE_FAILED") + "\n" + WhatFailed(failure);
    // A File failure already carries its detail inside its own text, so the detail is added only
    // for the other kinds.
    if (failure.Kind != FirmwareFailureKind::File && !failure.Detail.empty())
        text += "\n" + failure.Detail;
    // The state the device was left in always ends the message.
    return text + "\n" + StateText(failure.State);
}

}  // namespace zel
