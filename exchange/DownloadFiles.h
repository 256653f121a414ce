#pragma once
// The two files of a family 1 or 4 logged-data download: the document's data file, which the
// link fills with the raw records, and the user's file, written aside and taking the old one's
// place only when every record went out.

#include <string>

#include "exchange/CsvWriter.h"

namespace zel {

class TextLineReader;

// "Data file error! " and the path.
std::string DataFileError(const std::string& path);
// The user's file failed: where, and the system's reason.
std::string UserFileError(const std::string& path, const LoggedDataFile& file);
// A download must never take the previous one's data for its own.
void RemoveDataFile(const std::string& path);

// Writes one record: its table row (a record without a usable time stamp adds nothing), or
// the line itself, ended by a line feed. False when the file refused it.
template <class FormatRow>
bool WriteRecord(LoggedDataFile& out, std::string& line, bool createCsv, FormatRow formatRow) {
    if (createCsv) {
        const std::string row = formatRow(line);
        return row.empty() || out.Write(row);
    }
    if (line.back() != '\n') line += '\n';
    return out.Write(line);
}

// The result of a download once every record went out: empty, or what went wrong.
std::string FinishUserFile(LoggedDataFile& out, const TextLineReader& in,
                           const std::string& dataFile, const std::string& fileName);

}  // namespace zel
