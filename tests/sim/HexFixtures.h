#pragma once
// Firmware files in Intel HEX and S-record form for tests, written by srec_cat (the Debian
// package "srecord") at test time, so that the files the tests send come from a tool that
// knows the formats rather than from our own code; srec_cat also says whether it reads a file
// as well formed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zel::sim {

enum class HexFormat { IntelHex, SRecord };
enum class LineEnd { Lf, CrLf };

// srec_cat's full path, empty when it is not installed.
std::string SrecCatPath();

// The file srec_cat writes for `data` loaded at address 0, `perRecord` data bytes a record,
// ending with its end record (S9 for S-records); none, with the reason in `why`, when srec_cat
// failed.
std::optional<std::string> MakeHexFile(HexFormat format, std::span<const std::uint8_t> data,
                                       LineEnd lineEnd, std::string& why,
                                       std::size_t perRecord = 16);

// A file of exactly `size` bytes made as above from a byte pattern, with 16 data bytes a record
// when that can give the size, else 32; none when srec_cat failed or no length of data gives
// that size (with LF line ends an Intel HEX file has an even size; an S-record file with LF
// line ends and 16 data bytes a record is 95 + 43 n bytes long, or 13 to 41 odd bytes more).
std::optional<std::string> MakeHexFileOfSize(HexFormat format, std::size_t size, LineEnd lineEnd,
                                             std::string& why);

// True when srec_cat reads the file as this format without complaint (a record with a wrong
// checksum or length, a line that is no record, a missing end are complaints).
bool SrecordReads(const std::filesystem::path& file, HexFormat format, std::string& why);

}  // namespace zel::sim
