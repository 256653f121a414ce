// Downloading logged data without a window: the steps in order and the table of the window's
// days, a cancel during the transfer, a failed download that leaves the file as it was, and a
// download refused before it connects when the records have no temporary folder to pass through.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/logic/workflows/DataDownload.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "tests/exchange/Family2World.h"
#include "tests/sim/Family1Records.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/DeviceWorkflowBench.h"
#include "tests/uilogic/StartedOperation.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using Log = std::vector<std::string>;

// The bench's device with records of March 2018, every quarter hour.
class RecordsBench : public WorkflowBench {
public:
    RecordsBench() : WorkflowBench("1") {
        sim::Family1RecordPlan plan;
        device.Records().Normal().Fill(sim::MakeFamily1RecordText(plan));
        device.SetTagList(sim::MakeFamily1TagList(plan.tags));
    }

    DownloadRequest Table(const std::string& file, year_month_day start, year_month_day end) {
        DownloadRequest request;
        request.FileName = file;
        request.Start = start;
        request.End = end;
        request.Source = 1;
        request.CreateCsv = true;
        request.SinceLast = true;
        return request;
    }
};

TEST(DataDownload, ReadsTheConfigurationThenTheWindowsRecords) {
    RecordsBench bench;
    TempFolder folder;
    const std::string target = folder.File("march.csv");
    DataDownload download(bench.doc, ProgramXml, WorkflowBench::Cable(),
                          StartedOperation(bench.cancelFlag));
    const DownloadOutcome outcome =
        download.Run(bench.Table(target, 2018y / March / 5, 2018y / March / 6), bench.view);
    ASSERT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_TRUE(outcome.Error.empty());
    EXPECT_EQ(bench.view.Log, (Log{"replacing", "status CONNECTING", "status SEARCHING", "kept",
                                   "station Riverside", "transfer", "transfer end"}));
    const std::string table = ReadWholeFile(target);
    EXPECT_TRUE(table.starts_with("Tag name;")) << table.substr(0, 80);
    EXPECT_NE(table.find("2018-03-05 00:00:00;"), std::string::npos);
    EXPECT_NE(table.find("2018-03-06 23:45:00;"), std::string::npos);
    EXPECT_EQ(table.find("2018-03-07"), std::string::npos);
    EXPECT_FALSE(bench.doc.DeviceInterface);
    // Over the cable, no date is remembered, since-last or not.
    EXPECT_FALSE(outcome.LastDownload);
}

TEST(DataDownload, ACancelDuringTheTransferWritesNoFile) {
    RecordsBench bench;
    TempFolder folder;
    const std::string target = folder.File("month.csv");
    DataDownload download(bench.doc, ProgramXml, WorkflowBench::Cable(),
                          StartedOperation(bench.cancelFlag));
    bench.view.At = "transfer";
    bench.view.Action = [&download] { download.Cancel(); };
    const DownloadOutcome outcome =
        download.Run(bench.Table(target, 2018y / March / 1, 2018y / March / 30), bench.view);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(download.Cancelled());
    EXPECT_FALSE(outcome.Error.empty());
    EXPECT_EQ(bench.view.Log.back(), "transfer end");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(bench.doc.DeviceInterface);
}

TEST(DataDownload, AWindowBeforeTheFirstRecordFailsAndKeepsTheFile) {
    RecordsBench bench;
    TempFolder folder;
    const std::string target = folder.File("march.csv");
    DataDownload download(bench.doc, ProgramXml, WorkflowBench::Cable(),
                          StartedOperation(bench.cancelFlag));
    ASSERT_TRUE(
        download.Run(bench.Table(target, 2018y / March / 5, 2018y / March / 6), bench.view).Ok);
    const std::string table = ReadWholeFile(target);
    const DownloadOutcome outcome = download.Run(
        bench.Table(target, 2017y / January / 1, 2017y / January / 2), bench.view);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_FALSE(outcome.Error.empty());
    EXPECT_FALSE(outcome.LastDownload);
    EXPECT_EQ(ReadWholeFile(target), table);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Where the private temporary folder was to be made: a folder that is not there.
class NoTemporaryFolder {
public:
    NoTemporaryFolder()
        : missing(folder.File("no-tmp")),
          broken(missing),
          texts([](std::string_view key) {
              return key == "TEMP_FOLDER_FAILED" ? std::string("No temporary folder in %s.")
                                                 : std::string(key);
          }) {}

    TempFolder folder;
    const std::string missing;
    const ScopedPrivateTempDir broken;
    const ScopedTextLookup texts;
};

TEST(DataDownload, AnUnusableTemporaryFolderFailsBeforeConnecting) {
    RecordsBench bench;
    const std::size_t heard = bench.device.Received().size();
    const std::size_t logged = bench.log.Lines().size();
    const NoTemporaryFolder tmp;
    const std::string target = tmp.folder.File("march.csv");
    DataDownload download(bench.doc, ProgramXml, WorkflowBench::Cable(),
                          StartedOperation(bench.cancelFlag));
    const DownloadOutcome outcome =
        download.Run(bench.Table(target, 2018y / March / 5, 2018y / March / 6), bench.view);
    EXPECT_FALSE(outcome.Ok);
    // The folder and the system's reason.
    EXPECT_EQ(outcome.Error,
              "No temporary folder in " + tmp.missing + ": " + SystemReason(ENOENT) + ".");
    // Not even connected: no status, no frame, no line in the log, no link, no file.
    EXPECT_TRUE(bench.view.Log.empty());
    EXPECT_EQ(bench.device.Received().size(), heard);
    EXPECT_EQ(bench.log.Lines().size(), logged);
    EXPECT_FALSE(bench.doc.DeviceInterface);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A family whose records go straight into the user's file does without the folder.
TEST(DataDownload, RecordsWrittenStraightToTheFileNeedNoTemporaryFolder) {
    Family2Bench bench;
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL717", 2, 1));
    const NoTemporaryFolder tmp;
    DownloadRequest request;
    request.FileName = tmp.folder.File("bank.txt");
    request.Start = 2018y / March / 2;
    request.End = 2018y / March / 3;
    request.Source = 1;
    WorkflowRecorder view;
    DataDownload download(bench.doc, ProgramXml, WorkflowBench::Cable(),
                          StartedOperation(bench.cancel));
    const DownloadOutcome outcome = download.Run(request, view);
    EXPECT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_NE(ReadWholeFile(request.FileName).find(",A1,"), std::string::npos);
}

}  // namespace
}  // namespace zel::test
