// The logged-data downloads of families 1 and 4: the records of a time window from the device
// into the document's data file, then into the user's file as they are or as a table. The
// user's file is written aside and replaces the old one only when everything succeeded.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "exchange/CsvWriter.h"
#include "exchange/LoggedData.h"
#include "exchange/ParamTree.h"
#include "exchange/Zel935xxParams.h"
#include "exchange/ZelConfig070.h"
#include "exchange/ZelConfig935xx.h"
#include "link/Zel070Interface.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/TextLineReader.h"

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::sys_days;
using std::chrono::sys_seconds;
using zel::TextLineReader;

constexpr std::string_view kDataFileError = "Data file error! ";
// Blocks of the backup memory.
constexpr std::uint32_t kBackupBlocks = 7951;

// Blocks of the data area the "SDCARD" value names; none for an unusable value.
std::optional<std::uint32_t> DataAreaBlocks(const std::string& sdCard) {
    if (sdCard == "1") return 262144;
    if (sdCard == "2") return 4194304;
    if (sdCard == "3") return 2097152;
    return std::nullopt;
}

std::string DataFileError(const std::string& path) { return std::string(kDataFileError) + path; }

// The user's file failed: where, and the system's reason.
std::string UserFileError(const std::string& path, const zel::LoggedDataFile& file) {
    return zel::WithReason(DataFileError(path), file.Error());
}

// A download must never take the previous one's data for its own.
void RemoveDataFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Writes one record: its table row (a record without a usable time stamp adds nothing), or
// the line itself, ended by a line feed. False when the file refused it.
template <class FormatRow>
bool WriteRecord(zel::LoggedDataFile& out, std::string& line, bool createCsv, FormatRow formatRow) {
    if (createCsv) {
        const std::string row = formatRow(line);
        return row.empty() || out.Write(row);
    }
    if (line.back() != '\n') line += '\n';
    return out.Write(line);
}

// The result of a download once every record went out: empty, or what went wrong.
std::string FinishUserFile(zel::LoggedDataFile& out, const TextLineReader& in,
                           const std::string& dataFile, const std::string& fileName) {
    if (in.Failed()) return DataFileError(dataFile);
    if (!out.Flush()) return UserFileError(fileName, out);
    if (out.Empty()) return zel::Text("NO_DATA_AVAILABLE");
    if (!out.Commit()) return UserFileError(fileName, out);
    return {};
}

// The text the last answer left in the data buffer, up to its NUL.
std::string_view BufferText(const TZelInterface& link) {
    const auto end = std::find(link.DataBuffer.begin(), link.DataBuffer.end(), 0);
    return {reinterpret_cast<const char*>(link.DataBuffer.data()),
            static_cast<std::size_t>(end - link.DataBuffer.begin())};
}

}  // namespace

namespace zel {

bool DownloadData935xx(TZelConfigXml& document, TZel935XXInterface& link,
                       const std::string& fileName, sys_seconds start, sys_seconds end, int kind,
                       bool createCsv, bool fromBackup) {
    const ParamList parameters = ToParamTree(document.Parameters.get());
    const ParamNode* hardware = GroupWithMembers(parameters, "HARDWARE");
    if (hardware == nullptr) {
        // The configuration says nothing of a card to download from.
        document.LastError = Text("NO_SDCARD_AVAILABLE");
        return false;
    }
    const std::optional<std::uint32_t> blocks =
        fromBackup ? kBackupBlocks : DataAreaBlocks(GetValue(hardware->Members, "SDCARD"));
    if (!blocks) {
        document.LastError = Text("NO_SDCARD_AVAILABLE");
        return false;
    }
    // Checked before the device is asked: a download must not end on a file it cannot write.
    LoggedDataFile out(fileName);
    if (!out.IsOpen()) {
        document.LastError = UserFileError(fileName, out);
        return false;
    }

    // A record belongs to the window by its day alone, at either end.
    const sys_days startDay = floor<days>(start);
    const sys_days endDay = floor<days>(end);
    std::string error;
    const auto last = link.FindLastRecordByDate(error, 0, *blocks / 2, end, fromBackup);
    if (!last) {
        document.LastError = error;
        return false;
    }
    const std::uint32_t endBlock = std::min(*last, *blocks - 1);
    link.Log("End BLOCK found " + std::to_string(endBlock));
    const auto first =
        link.FindFirstRecordByDate(error, 0, (endBlock + 1) / 2, sys_seconds(startDay), fromBackup);
    if (!first) {
        document.LastError = error;
        return false;
    }
    const std::uint32_t startBlock = std::min(*first, endBlock);
    link.Log("Start BLOCK found " + std::to_string(startBlock));

    RemoveDataFile(document.DataFileName);
    document.LastError = link.DownloadData(startBlock, endBlock, fromBackup, document.DataFileName);
    if (!document.LastError.empty()) return false;
    switch (TrimRecordFile935xx(document.DataFileName, endDay)) {
        case TrimResult::Done:
            break;
        case TrimResult::Missing:
            document.LastError = Text("NO_DATA_AVAILABLE");
            return false;
        case TrimResult::Failed:
            document.LastError = DataFileError(document.DataFileName);
            return false;
    }

    TextLineReader in(document.DataFileName);
    if (!in.IsOpen()) {
        document.LastError = DataFileError(document.DataFileName);
        return false;
    }
    std::string line;
    bool more = false;
    while ((more = ReadDataRecord935xx(in, kind, line))) {
        const auto day = TZel935XXInterface::ParseRecordDate(line);
        if (day && *day >= startDay && *day <= endDay) break;
    }
    LogTableHeader header;
    if (more && createCsv) {
        document.LastError = link.GetTagList();
        if (!document.LastError.empty()) return false;
        header = LogTableHeader935xx(BufferText(link));
        out.Write(header.Text);
    }
    const auto formatRow = [&](const std::string& record) {
        return FormatCsvRow935xx(record, header.Codes);
    };
    for (; more; more = ReadDataRecord935xx(in, kind, line)) {
        // The trim never reaches the file's first line: a window that ends before the first
        // record must not bring that record along.
        const auto day = TZel935XXInterface::ParseRecordDate(line);
        if (day && *day > endDay) continue;
        if (!WriteRecord(out, line, createCsv, formatRow)) break;
    }
    document.LastError = FinishUserFile(out, in, document.DataFileName, fileName);
    return document.LastError.empty();
}

bool DownloadData070(TZelConfigXml& document, TZel070Interface& link, const LogColumns070& columns,
                     const std::string& fileName, sys_seconds start, sys_seconds end, int kind,
                     bool createCsv) {
    LoggedDataFile out(fileName);
    if (!out.IsOpen()) {
        document.LastError = UserFileError(fileName, out);
        return false;
    }
    LogTableHeader header;
    if (createCsv) {
        // The columns are those of the image this connection read or wrote: any other image
        // could name other tags than the records carry.
        if (columns.empty()) {
            link.Log("No configuration read on this connection to name the columns");
            document.LastError = Text("DATA_GET_FAILED");
            return false;
        }
        header = LogTableHeader070(columns);
        out.Write(header.Text);
    }

    RemoveDataFile(document.DataFileName);
    // The device keeps its own calendar time, the one the window is given in.
    document.LastError = link.DownloadData(std::chrono::local_seconds(start.time_since_epoch()),
                                           std::chrono::local_seconds(end.time_since_epoch()),
                                           document.DataFileName);
    if (!document.LastError.empty()) return false;
    TextLineReader in(document.DataFileName);
    if (!in.IsOpen()) {
        document.LastError = Text("NO_DATA_AVAILABLE");
        return false;
    }
    const auto formatRow = [&](const std::string& record) {
        return FormatCsvRow070(record, header.Codes);
    };
    std::string line;
    while (ReadDataRecord070(in, kind, line))
        if (!WriteRecord(out, line, createCsv, formatRow)) break;
    document.LastError = FinishUserFile(out, in, document.DataFileName, fileName);
    return document.LastError.empty();
}

}  // namespace zel
