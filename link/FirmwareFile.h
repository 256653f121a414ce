#pragma once
// The firmware file of a family 1 upgrade, read once and checked before the device is touched:
// a file that cannot be read, is empty or (on the boot loader's hex path) is not a whole hex
// text would otherwise be found out only after the device's program was erased.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// Larger than any firmware image; the file is held in memory while it is sent.
inline constexpr std::uint64_t kMaxFirmwareFileBytes = std::uint64_t{64} << 20;

// Every line one Intel HEX (':') or S-record ('S') record of hex digits in either case, each
// with its length and checksum right, all of one format, and the last record the format's end
// record. Blank lines and blanks or CR at a line's end are allowed, and so is a last line
// without a line end. Empty when the text passes, else what is wrong and where.
std::string CheckHexText(std::string_view text);

// The bytes to send: with `hexText` the file as text mode reads it (CR LF as LF, ending
// before 0x1A), which must pass CheckHexText; else the file's bytes unchanged. False, with the
// reason in `why`, when the file cannot be read, is not a regular file, is empty, is too large
// or fails the check.
bool ReadFirmwareFile(const std::string& fileName, bool hexText, std::vector<std::uint8_t>& bytes,
                      std::string& why);

}  // namespace zel
