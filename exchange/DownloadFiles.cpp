/*
 * Builds the error texts of a download and finishes the user's file.
 */
#include "exchange/DownloadFiles.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/MessageText.h"
#include "platform/TextLineReader.h"

namespace zel {

namespace {

constexpr std::string_view kDataFileError = "Data file error! ";

}  // namespace

std::string DataFileError(const std::string& path) { return std::string(kDataFileError) + path; }

std::string UserFileError(const std::string& path, const LoggedDataFile& file) {
    return WithReason(DataFileError(path), file.Error());
}

void RemoveDataFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string FinishUserFile(LoggedDataFile& out, const TextLineReader& in,
                           const std::string& dataFile, const std::string& fileName) {
    // The order matters: a read failure of the data file is reported first; the held text is
    // flushed so Empty() sees only what reached the writer; an empty file gives the no-data text
    // without Commit, so an old target stays; only then is the target replaced.
    if (in.Failed()) return DataFileError(dataFile);
    if (!out.Flush()) return UserFileError(fileName, out);
    if (out.Empty()) return Text("NO_DATA_AVAILABLE");
    if (!out.Commit()) return UserFileError(fileName, out);
    return {};
}

}  // namespace zel
