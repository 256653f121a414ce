/*
 * Checks firmware text one line at a time and turns on-disk bytes into what a text-mode reader
 * sees. CheckHexLine strips trailing blanks, takes the record kind from the first character and
 * fixes `format` to it, then passes the digits after the marker to IntelRecord or MotorolaRecord,
 * which decode them with Bytes and check length, type and checksum.
 */
#include "tests/sim/HexText.h"

namespace zel::sim {

namespace {

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The hex pairs of `digits` as bytes; false for an odd count or a character that is not one.
bool Bytes(std::string_view digits, std::vector<unsigned>& bytes) {
    if (digits.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int hi = Digit(digits[i]), lo = Digit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<unsigned>(hi * 16 + lo));
    }
    return true;
}

HexLine IntelRecord(std::string_view digits) {
    std::vector<unsigned> b;
    // Count, two address bytes, type and checksum make five bytes beyond the data, so the length
    // byte must equal the decoded count minus five; a type above 5 is malformed.
    if (!Bytes(digits, b) || b.size() < 5 || b.size() != b[0] + 5u || b[3] > 5)
        return HexLine::Malformed;
    unsigned sum = 0;
    for (unsigned v : b) sum += v;
    // The checksum byte is the two's complement of the rest, so all bytes summed end in 00:
    // ":00000001FF" sums to 0x100 and passes as an End record.
    if (sum % 256 != 0) return HexLine::BadChecksum;
    if (b[3] == 1) return b[0] == 0 ? HexLine::End : HexLine::Malformed;
    return HexLine::Data;
}

HexLine MotorolaRecord(char type, std::string_view digits) {
    // Address bytes by record type; S4 does not exist.
    static constexpr int kAddress[10] = {2, 2, 3, 4, -1, 2, 3, 4, 3, 2};
    if (type < '0' || type > '9' || kAddress[type - '0'] < 0) return HexLine::Malformed;
    const auto address = static_cast<std::size_t>(kAddress[type - '0']);
    std::vector<unsigned> b;
    // The count byte covers address, data and checksum, so the decoded bytes are one more than it;
    // the address bytes plus count and checksum set the minimum.
    if (!Bytes(digits, b) || b.size() < address + 2 || b.size() != b[0] + 1u)
        return HexLine::Malformed;
    unsigned sum = 0;
    for (unsigned v : b) sum += v;
    // The checksum is the ones' complement of the other bytes, so the full sum ends in FF; S7, S8
    // and S9 are end records, every other type is data.
    if (sum % 256 != 0xFF) return HexLine::BadChecksum;
    return type >= '7' ? HexLine::End : HexLine::Data;
}

}  // namespace

HexLine CheckHexLine(std::string_view line, char& format) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty()) return HexLine::Blank;
    // A lower-case 's' counts as 'S'; the first record fixes `format` even when it then proves
    // bad.
    const char kind = line[0] == 's' ? 'S' : line[0];
    if ((kind != ':' && kind != 'S') || (format != 0 && format != kind)) return HexLine::Malformed;
    format = kind;
    if (kind == ':') return IntelRecord(line.substr(1));
    if (line.size() < 2) return HexLine::Malformed;
    return MotorolaRecord(line[1], line.substr(2));
}

std::vector<std::uint8_t> TextModeView(std::span<const std::uint8_t> onDisk) {
    std::vector<std::uint8_t> text;
    text.reserve(onDisk.size());
    for (std::size_t i = 0; i < onDisk.size(); ++i) {
        if (onDisk[i] == 0x1A) break;
        // Only a CR directly before LF is dropped; a lone CR, or one at the very end, stays.
        if (onDisk[i] == '\r' && i + 1 < onDisk.size() && onDisk[i + 1] == '\n') continue;
        text.push_back(onDisk[i]);
    }
    return text;
}

}  // namespace zel::sim
