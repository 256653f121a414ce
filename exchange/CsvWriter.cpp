/*
 * Formats logged-data rows and writes them out. Fields, values and time stamps are appended to a
 * line string, and LoggedDataFile collects lines in a buffer and hands it to the AtomicFileWriter
 * in chunks; Commit flushes the rest before the writer replaces the target.
 */
#include "exchange/CsvWriter.h"

#include <charconv>
#include <cmath>

#include "platform/DateFormat.h"
#include "platform/Numbers.h"

namespace zel {

void AppendCsvField(std::string& line, std::string_view field) {
    // A field with none of these characters goes in as it is; a"b becomes "a""b" in quotes.
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
        line.append(field);
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

void AppendCsvValue(std::string& line, double value) {
    // NaN and infinities append nothing, leaving the field empty.
    if (!std::isfinite(value)) return;
    if (value == 0) {
        line += '0';  // never "-0"
        return;
    }
    char buffer[64];
    // General format with 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20", which the
    // loop below turns into "1E+20".
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc()) return;
    for (const char* c = buffer; c != end; ++c) {
        if (*c == '.')
            line += DecimalSeparator();
        else if (*c == 'e')
            line += 'E';
        else
            line += *c;
    }
}

std::string CsvHeaderLine(std::string_view label, std::span<const std::string> fields) {
    std::string line(label);
    for (const std::string& field : fields) {
        line += ';';
        AppendCsvField(line, field);
    }
    line += '\n';
    return line;
}

void AppendCsvTimeStamp(std::string& line, std::chrono::year_month_day day,
                        std::string_view timeOfDay) {
    std::string stamp = FormatShortDate(day);
    stamp += ' ';
    stamp.append(timeOfDay);
    AppendCsvField(line, stamp);
}

LoggedDataFile::LoggedDataFile(const std::string& path)
    : out_(path, AtomicFileWriter::Options{.textMode = true,
                                           .newFileMode = AtomicFileWriter::kUserUmask}) {}

bool LoggedDataFile::Write(std::string_view text) {
    if (out_.Failed()) return false;
    buffer_.append(text);
    // Text is only held until the buffer reaches kChunk bytes (256 KiB); then the whole buffer
    // goes to the writer at once.
    return buffer_.size() < kChunk || Flush();
}

bool LoggedDataFile::Flush() {
    const bool ok = out_.Write(buffer_);
    // The buffer is cleared whether or not the write succeeded.
    buffer_.clear();
    return ok;
}

bool LoggedDataFile::Commit() { return Flush() && out_.Commit(); }

}  // namespace zel
