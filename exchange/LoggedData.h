#pragma once
// Logged-data records of families 1 and 4 and their conversion into table rows. Pure: they
// work on strings and on text files read through zel::TextLineReader, with no device link.
//
// Family 1 lines: "K;YY/MM/DD hh:mm:ss;" then code;value;status; per tag. Family 4 lines:
// "D;YYMMDDhhmmss;" then code;value; per tag, a value possibly marked "*" and a status letter.

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/LogColumns070.h"
#include "platform/TextLineReader.h"

namespace zel {

// Fields of a line; views into the text split.
using FieldList = std::vector<std::string_view>;

// The three header lines and the codes of the columns in header order (device bytes, as the
// records carry them).
struct LogTableHeader {
    std::string Text;
    std::vector<std::string> Codes;
};

// --- Family 1. ---
// Record kinds 1 "d;", 2 "s;", 3 "x;" (case ignored); any other kind takes every line.
// The next line of that kind, line feed included; false at the end of the text.
bool ReadDataRecord935xx(TextLineReader& in, int kind, std::string& line);
// The ';'-separated fields up to the first line feed, a missing last ';' added.
void SplitFields935xx(std::string_view text, FieldList& fields);
// The table row of a record line; empty when the line has no calendar date, no space, no time
// or no ';' after it.
std::string FormatCsvRow935xx(std::string_view line, std::span<const std::string> codes);
// The header from the device's tag list: four lines (codes, names, units, codes), each with a
// two-character prefix. A missing line gives a header line without fields.
LogTableHeader LogTableHeader935xx(std::string_view tagList);
// How many bytes of `tail` (the end of a raw record file) stay once the lines after the last
// line dated on or before `endDay` are cut, each with the line end before it.
std::size_t TrimmedTailLength935xx(std::string_view tail, std::chrono::sys_days endDay);
// The bytes the tail trim looks at.
inline constexpr std::size_t kTrimWindow935xx = 16368;
enum class TrimResult { Done, Missing, Failed };
// Cuts the raw record file's tail in place (see TrimmedTailLength935xx).
TrimResult TrimRecordFile935xx(const std::string& path, std::chrono::sys_days endDay);

// --- Family 4. ---
// Record kinds 1 "D;", 2 "S;" (exact); any other kind takes every line.
bool ReadDataRecord070(TextLineReader& in, int kind, std::string& line);
// The ';'-separated parts, then a non-empty rest.
void SplitFields070(std::string_view text, FieldList& fields);
// The table row of a record line; empty when its twelve date-time characters are not digits,
// make no calendar date, or are followed by something other than ';' or the line end.
std::string FormatCsvRow070(std::string_view line, std::span<const std::string> codes);
// The header from the kept column set (texts in UTF-8; codes turned into device bytes).
LogTableHeader LogTableHeader070(const LogColumns070& columns);

}  // namespace zel
