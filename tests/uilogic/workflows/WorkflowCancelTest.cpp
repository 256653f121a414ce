// A Cancel belongs to the operation it was pressed in: every one-shot workflow lowers the flag
// as it starts, so a flag an earlier operation left raised never turns this one's failure into
// a cancel; a Cancel pressed during the run is said in the workflow's own words.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/logic/workflows/ConfigurationRead.h"
#include "app/logic/workflows/ConfigurationWrite.h"
#include "app/logic/workflows/DataDownload.h"
#include "app/logic/workflows/DevicePageConnect.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/DeviceWorkflowBench.h"
#include "tests/uilogic/StartedOperation.h"

namespace zel::test {
namespace {

using namespace std::chrono;

// How a run ended, as the window would show it.
struct Ran {
    bool Ok = false;
    bool Cancelled = false;
    std::string Error;
};

// Runs one workflow over `link`; the user presses Cancel at the report `cancelAt` (never when
// empty).
using Runner = std::function<Ran(WorkflowBench&, const ChosenLink&, const std::string& cancelAt)>;

template <class Workflow>
void PressCancelAt(WorkflowBench& bench, Workflow& workflow, const std::string& cancelAt) {
    bench.view.At = cancelAt;
    bench.view.Action = [&workflow] { workflow.Cancel(); };
}

Ran Read(WorkflowBench& bench, const ChosenLink& link, const std::string& cancelAt) {
    ConfigurationRead read(bench.doc, ProgramXml, link, StartedOperation(bench.cancelFlag));
    PressCancelAt(bench, read, cancelAt);
    const bool ok = read.Run(bench.view);
    return {ok, !ok && read.Cancelled(), ok ? std::string() : read.Failure()};
}

Ran Write(WorkflowBench& bench, const ChosenLink& link, const std::string& cancelAt) {
    ConfigurationWrite write(bench.doc, CurrentDeviceType, ProgramXml, link, 1,
                             StartedOperation(bench.cancelFlag));
    PressCancelAt(bench, write, cancelAt);
    const WriteOutcome outcome = write.Run(bench.view);
    return {outcome.Ended == WriteOutcome::Result::Written, outcome.Cancelled, outcome.Error};
}

Ran Download(WorkflowBench& bench, const ChosenLink& link, const std::string& cancelAt) {
    TempFolder folder;
    DownloadRequest request;
    request.FileName = folder.File("march.csv");
    request.Start = 2018y / March / 5;
    request.End = 2018y / March / 6;
    request.Source = 1;
    DataDownload download(bench.doc, ProgramXml, link, StartedOperation(bench.cancelFlag));
    PressCancelAt(bench, download, cancelAt);
    const DownloadOutcome outcome = download.Run(request, bench.view);
    return {outcome.Ok, outcome.Cancelled, outcome.Error};
}

Ran DevicePage(WorkflowBench& bench, const ChosenLink& link, const std::string& cancelAt) {
    DevicePageConnect connect(bench.doc, ProgramXml, link, StartedOperation(bench.cancelFlag));
    PressCancelAt(bench, connect, cancelAt);
    const DevicePageLink opened = connect.Run({}, bench.view);
    bench.doc.CloseInterface();
    return {opened.Ended == DevicePageOutcome::Result::Shown, opened.Cancelled, opened.Error};
}

struct Row {
    const char* name;
    Runner run;
    const char* pressedAt;  // a report after the connect, while the device can still be left
    const char* cancelKey;  // the text the workflow says a cancel with
};

const Row kRows[] = {
    {"configuration read", Read, "status READING", "OPERATION_CANCELLED"},
    {"configuration write", Write, "status WRITING", "WRITE_CANCELLED"},
    {"data download", Download, "status SEARCHING", "OPERATION_CANCELLED"},
    {"device page", DevicePage, "status READING", "OPERATION_CANCELLED"},
};

TEST(WorkflowCancel, AFlagLeftRaisedByAnEarlierOperationIsNotThisOnesCancel) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        WorkflowBench bench;
        // The failure's own text, as a run with nothing cancelled before it says it.
        const Ran own = row.run(bench, WorkflowBench::Unreachable(), "");
        ASSERT_FALSE(own.Ok);
        ASSERT_FALSE(own.Error.empty());
        // An earlier operation was cancelled, and nothing lowered the flag since.
        bench.cancelFlag = true;
        const Ran failed = row.run(bench, WorkflowBench::Unreachable(), "");
        EXPECT_FALSE(failed.Cancelled);
        EXPECT_EQ(failed.Error, own.Error);
        // Nor an operation that reaches the device (the bench's device keeps no records, so
        // the download's transfer may fail on its own).
        bench.cancelFlag = true;
        const Ran reached = row.run(bench, WorkflowBench::Cable(), "");
        EXPECT_FALSE(reached.Cancelled);
        EXPECT_NE(reached.Error, Text(row.cancelKey));
    }
}

// A refusal before anything is connected: no connect lowers the flag on the way.
TEST(WorkflowCancel, ARefusalBeforeConnectingIsNotACancelOfAnEarlierOperation) {
    WorkflowBench bench;
    TempFolder folder;
    const ScopedPrivateTempDir noTemporaryFolder(folder.File("no-tmp"));
    const Ran own = Download(bench, WorkflowBench::Cable(), "");
    ASSERT_FALSE(own.Error.empty());
    bench.cancelFlag = true;
    const Ran refused = Download(bench, WorkflowBench::Cable(), "");
    EXPECT_FALSE(refused.Cancelled);
    EXPECT_EQ(refused.Error, own.Error);
    EXPECT_TRUE(bench.view.Log.empty());
}

TEST(WorkflowCancel, ACancelDuringTheRunIsSaidInTheWorkflowsWords) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        WorkflowBench bench;
        const Ran cancelled = row.run(bench, WorkflowBench::Cable(), row.pressedAt);
        EXPECT_FALSE(cancelled.Ok);
        EXPECT_TRUE(cancelled.Cancelled);
        EXPECT_EQ(cancelled.Error, Text(row.cancelKey));
        EXPECT_FALSE(bench.doc.DeviceInterface);
        // The next run starts without it.
        const Ran next = row.run(bench, WorkflowBench::Cable(), "");
        EXPECT_FALSE(next.Cancelled);
        EXPECT_NE(next.Error, Text(row.cancelKey));
    }
}

}  // namespace
}  // namespace zel::test
