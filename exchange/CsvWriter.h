#pragma once
// The rules of the logged-data tables: ';' between fields, one writer for every field (quoted
// only when it must be), values in the general number format with the user's decimal
// separator, dates in the user's short date format. Line ends are LF here; the file is written
// in text mode, so they reach the disk as CR LF.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/AtomicFileWriter.h"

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

// The user's file of a download: written aside in text mode, in large chunks rather than a
// system call per line, and put in the target's place only by Commit. Until then an old
// target stays as it was; a file dropped without Commit leaves nothing behind. A new file gets
// the permissions the user's umask allows: colleagues open these from shared folders.
class LoggedDataFile {
public:
    explicit LoggedDataFile(const std::string& path);

    bool IsOpen() const { return out_.IsOpen(); }
    // Appends the text; false once the file has failed.
    bool Write(std::string_view text);
    // Nothing written at all.
    bool Empty() const { return buffer_.empty() && out_.BytesWritten() == 0; }
    // Flushes what is held; false when the disk refused it.
    bool Flush();
    // Flushes and replaces the target; false (target untouched) when anything failed.
    bool Commit();
    // The system's reason for the failure; empty before one.
    const std::string& Error() const { return out_.Error(); }

private:
    static constexpr std::size_t kChunk = 256 * 1024;
    AtomicFileWriter out_;
    std::string buffer_;
};

}  // namespace zel
