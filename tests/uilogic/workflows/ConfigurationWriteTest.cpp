// Writing a configuration to a substation without a window: validation first, Cancel locked
// just before the device first changes, the overwrite question at access level 2, and the
// failures' texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/workflows/ConfigurationWrite.h"
#include "link/Zel935xxFrames.h"
#include "model/Globals.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/uilogic/DeviceWorkflowBench.h"
#include "tests/uilogic/StartedOperation.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;
using WriteResult = WriteOutcome::Result;

// Runs each row on a fresh bench so that commit counts and the name on the device start the same
// every time. The view calls Cancel when it reports the row's cancelAt text. Each row's log ends
// either after the lock or at the step where Cancel was still accepted.
TEST(ConfigurationWrite, CancelIsLockedJustBeforeTheImageGoes) {
    struct Row {
        const char* name;
        const char* cancelAt;  // the report at which the user presses Cancel; empty: never
        WriteResult ended;
        std::string error;
        Log log;
    };
    const Row rows[] = {
        {"no cancel",
         "",
         WriteResult::Written,
         "",
         {"status VALIDATING", "status CONNECTING", "status WRITING",
          "locked WRITE_CANNOT_BE_CANCELLED"}},
        // Connected and identified, nothing sent that changes the device yet.
        {"cancel as the write begins",
         "status WRITING",
         WriteResult::Failed,
         Text("WRITE_CANCELLED"),
         {"status VALIDATING", "status CONNECTING", "status WRITING"}},
    };
    // The bench's device starts out named "Riverside". The document is renamed "Lakeside", so a
    // successful write shows up as a change of name on the device.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkflowBench bench;
        bench.doc.Name = "Lakeside";
        // Counted before the run so that the check after it is relative. For example, 5 commits
        // before means 6 after a write, and 5 after a cancel.
        const int configs = bench.device.ConfigCommits();
        // Access level 1 is passed here, unlike the level-2 test below, so no "ask
        // OVERWRITE_SYSINFO" line appears in these logs.
        ConfigurationWrite write(bench.doc, CurrentDeviceType, ProgramXml, WorkflowBench::Cable(),
                                 1, StartedOperation(bench.cancelFlag));
        bench.view.At = row.cancelAt;
        // Captures the write by reference so the view can cancel the very run that is reporting to
        // it.
        bench.view.Action = [&write] { write.Cancel(); };
        const WriteOutcome outcome = write.Run(bench.view);
        EXPECT_EQ(outcome.Ended, row.ended) << outcome.Error << outcome.Validation;
        // Even the cancelled row counts as an attempted write, because it had already connected
        // and reported WRITING.
        EXPECT_TRUE(outcome.WriteAttempted);
        EXPECT_EQ(outcome.Error, row.error);
        EXPECT_EQ(bench.view.Log, row.log);
        // In both rows the run leaves the document without an open device interface.
        EXPECT_FALSE(bench.doc.DeviceInterface);
        const bool written = row.ended == WriteResult::Written;
        EXPECT_EQ(bench.device.ConfigCommits(), configs + (written ? 1 : 0));
        EXPECT_EQ(bench.NameOnTheDevice(), written ? "Lakeside" : "Riverside");
    }
}

// A driver id the device type lacks should stop the write at validation, before any connection.
TEST(ConfigurationWrite, AnInvalidConfigurationSendsNothing) {
    WorkflowBench bench;
    // A sensor whose driver the device type does not know.
    bench.doc.Sensors->First()->Driver = "9999";
    // The frames the device has already received; an unchanged count proves the run sent nothing.
    const std::size_t frames = bench.device.Received().size();
    ConfigurationWrite write(bench.doc, CurrentDeviceType, ProgramXml, WorkflowBench::Cable(), 2,
                             StartedOperation(bench.cancelFlag));
    const WriteOutcome outcome = write.Run(bench.view);
    EXPECT_EQ(outcome.Ended, WriteResult::Invalid);
    EXPECT_FALSE(outcome.Validation.empty());
    EXPECT_FALSE(outcome.WriteAttempted);
    EXPECT_EQ(bench.view.Log, (Log{"status VALIDATING"}));
    EXPECT_EQ(bench.device.Received().size(), frames);
}

// Runs the same write object twice: first with the view's default answer (No) to the overwrite
// question, then with Yes.
TEST(ConfigurationWrite, AtLevelTwoTheSystemInformationIsOfferedFirst) {
    WorkflowBench bench;
    const int configs = bench.device.ConfigCommits();
    // No: the configuration alone.
    ConfigurationWrite write(bench.doc, CurrentDeviceType, ProgramXml, WorkflowBench::Cable(), 2,
                             StartedOperation(bench.cancelFlag));
    EXPECT_EQ(write.Run(bench.view).Ended, WriteResult::Written);
    // Asked while Cancel is still live: nothing has changed the device yet.
    EXPECT_EQ(bench.view.Log, (Log{"status VALIDATING", "status CONNECTING", "status WRITING",
                                   "ask OVERWRITE_SYSINFO", "locked WRITE_CANNOT_BE_CANCELLED"}));
    // Answering No must not commit system information, only the configuration.
    EXPECT_EQ(bench.device.SysCommits(), 0);
    EXPECT_EQ(bench.device.ConfigCommits(), configs + 1);
    // Yes: the system information goes first, and its failure (this device's information
    // names no serial number) ends the write before the configuration.
    bench.view.Answer = true;
    const WriteOutcome refused = write.Run(bench.view);
    EXPECT_EQ(refused.Ended, WriteResult::Failed);
    // Unlike a refused identification, this failure counts as no write attempt, since it ends
    // before the configuration is sent.
    EXPECT_FALSE(refused.WriteAttempted);
    EXPECT_FALSE(refused.Error.empty());
    EXPECT_EQ(bench.device.SysCommits(), 0);
    EXPECT_EQ(bench.device.ConfigCommits(), configs + 1);
    EXPECT_FALSE(bench.doc.DeviceInterface);
}

TEST(ConfigurationWrite, ARefusedIdentificationHadNothingWritten) {
    WorkflowBench bench;
    const int configs = bench.device.ConfigCommits();
    // Sets a NAK fault on the GimmeSys request, so the device refuses to identify itself.
    bench.device.GetFaults().nakCodes[code935xx::GimmeSys] = 1000;
    ConfigurationWrite write(bench.doc, CurrentDeviceType, ProgramXml, WorkflowBench::Cable(), 1,
                             StartedOperation(bench.cancelFlag));
    const WriteOutcome outcome = write.Run(bench.view);
    EXPECT_EQ(outcome.Ended, WriteResult::Failed);
    EXPECT_TRUE(outcome.WriteAttempted);
    // The error wraps the identification failure's text in the "nothing written" message.
    EXPECT_EQ(outcome.Error,
              FormatText(Text("WRITE_NOTHING_WRITTEN"), {Text("SYS_INFO_GET_FAILED")}));
    EXPECT_EQ(bench.device.ConfigCommits(), configs);
    bench.device.GetFaults().nakCodes.clear();
}

// An unreachable link fails at CONNECTING, with no frame sent and no write attempted, even at
// level 2.
TEST(ConfigurationWrite, AFailedConnectAsksNothing) {
    WorkflowBench bench;
    const std::size_t frames = bench.device.Received().size();
    ConfigurationWrite write(bench.doc, CurrentDeviceType, ProgramXml, WorkflowBench::Unreachable(),
                             2, StartedOperation(bench.cancelFlag));
    const WriteOutcome outcome = write.Run(bench.view);
    EXPECT_EQ(outcome.Ended, WriteResult::Failed);
    EXPECT_FALSE(outcome.WriteAttempted);
    EXPECT_FALSE(outcome.Error.empty());
    EXPECT_EQ(bench.view.Log, (Log{"status VALIDATING", "status CONNECTING"}));
    EXPECT_EQ(bench.device.Received().size(), frames);
}

}  // namespace
}  // namespace zel::test
