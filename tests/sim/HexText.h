#pragma once
// Firmware text as a family 1 boot loader takes it: lines of Intel HEX (':') or S-record
// ('S') records, each checked for its length and checksum; and a file's bytes as a program
// reads them in text mode, which is what reaches the boot loader.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zel::sim {

enum class HexLine { Blank, Data, End, BadChecksum, Malformed };

// One line without its line end; blanks behind it are allowed, hex digits in either case.
// `format` is ':' or 'S' once the first record set it (0 before); a record of the other
// format is malformed.
HexLine CheckHexLine(std::string_view line, char& format);

// What a program that opens the file in text mode reads from it: CR LF as LF, ending before
// the first 0x1A.
std::vector<std::uint8_t> TextModeView(std::span<const std::uint8_t> onDisk);

}  // namespace zel::sim
