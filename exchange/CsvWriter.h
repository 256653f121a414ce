#pragma once
// The rules of the logged-data tables: ';' between fields, one writer for every field (quoted
// only when it must be), values in the general number format with the user's decimal
// separator, dates in the user's short date format. Line ends are LF here; the file is written
// in text mode, so they reach the disk as CR LF.

#include <chrono>
#include <span>
#include <string>
#include <string_view>

namespace zel {

// Appends the field; one holding ';', '"', CR or LF goes in double quotes with its inner
// quotes doubled, any other as it is.
void AppendCsvField(std::string& line, std::string_view field);

// A logged value: at most 15 significant digits, the exponent form "1E+20" where the number
// needs it, DecimalSeparator() as the point, never "-0". Empty for infinities.
void AppendCsvValue(std::string& line, double value);

// "label;field;field...": a header line with its line feed.
std::string CsvHeaderLine(std::string_view label, std::span<const std::string> fields);

// The first field of a data row: the day in the user's short date format, a space and the
// time of day as the record gives it.
void AppendCsvTimeStamp(std::string& line, std::chrono::year_month_day day,
                        std::string_view timeOfDay);

}  // namespace zel
