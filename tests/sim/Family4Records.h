#pragma once
// The logged data of a ZEL70/ZEL62 simulator: record lines "D;YYMMDDhhmmss;code;value;..." (and
// "S;" lines of the same shape) with the time each carries, the device times that travel in
// six bytes, the window a download asks for, and a generator of plausible records.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel::sim {

// A device time as it travels: year - 2000 in one byte, then month, day, hour, minute, second.
struct Family4Time {
    std::uint8_t year = 0;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    auto operator<=>(const Family4Time&) const = default;

    // A real calendar date and time of day.
    bool Valid() const;
    // "YYMMDDhhmmss".
    std::string Stamp() const;
    std::chrono::sys_seconds ToSys() const;

    static Family4Time FromBytes(std::span<const std::uint8_t, 6> bytes);
    static Family4Time FromSys(std::chrono::sys_seconds when);
    // Twelve digits YYMMDDhhmmss making a valid time; nothing otherwise.
    static std::optional<Family4Time> FromStamp(std::string_view digits);
};

struct Family4Record {
    Family4Time time;
    std::string line;  // without its line end
};

// "D;" or "S;", the stamp, then ";" or the end of the line.
std::optional<Family4Record> ParseFamily4Record(std::string_view line);

// One record per line (LF or CR LF; blank lines skipped). False, with the line number in
// `error`, at the first line that is not a record.
bool ParseFamily4Records(std::string_view text, std::vector<Family4Record>& records,
                         std::string& error);

// The file a download of [from, to] sends: the records whose time lies in the window, both
// ends included, in store order, each ended by CR LF.
std::string Family4RecordFile(const std::vector<Family4Record>& records, Family4Time from,
                              Family4Time to);

// "D;" records every `step` from `from` to `to` (both included), one code;value pair per code,
// values that vary with time, now and then a status mark ("*A" usable, "*E" not), and an "S;"
// record at each midnight.
std::vector<Family4Record> GenerateFamily4Records(Family4Time from, Family4Time to,
                                                  std::chrono::minutes step,
                                                  const std::vector<std::string>& codes);

}  // namespace zel::sim
