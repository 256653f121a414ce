// Reading a configuration from a substation without a window: the statuses in order, the
// items replaced and kept, a cancel while reading and a device that refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/workflows/ConfigurationRead.h"
#include "link/Zel935xxFrames.h"
#include "model/Globals.h"
#include "model/ZelSensors.h"
#include "tests/uilogic/DeviceWorkflowBench.h"
#include "tests/uilogic/StartedOperation.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;

// A family 1 read over the cable: the log shows connecting, then replacing, reading and kept in
// that order. The name and the first sensor's driver come from the bench's device, and the link is
// closed afterwards even on success.
TEST(ConfigurationRead, ConnectsReadsAndClosesTheLink) {
    WorkflowBench bench;
    TZelConfigXml fresh;
    fresh.DeviceFamily = 1;
    ConfigurationRead read(fresh, ProgramXml, WorkflowBench::Cable(),
                           StartedOperation(bench.cancelFlag));
    ASSERT_TRUE(read.Run(bench.view)) << fresh.LastError;
    EXPECT_EQ(bench.view.Log, (Log{"status CONNECTING", "replacing", "status READING", "kept"}));
    EXPECT_EQ(fresh.Name, "Riverside");
    ASSERT_TRUE(fresh.Sensors);
    ASSERT_NE(fresh.Sensors->First(), nullptr);
    EXPECT_EQ(fresh.Sensors->First()->Driver, "10");
    EXPECT_FALSE(fresh.DeviceInterface);
}

TEST(ConfigurationRead, ACancelWhileReadingEndsTheRead) {
    WorkflowBench bench;
    TZelConfigXml fresh;
    fresh.DeviceFamily = 1;
    ConfigurationRead read(fresh, ProgramXml, WorkflowBench::Cable(),
                           StartedOperation(bench.cancelFlag));
    // The recorder calls Cancel as soon as the reading status is logged, so the cancel comes after
    // the connect and before the read ends.
    bench.view.At = "status READING";
    bench.view.Action = [&read] { read.Cancel(); };
    EXPECT_FALSE(read.Run(bench.view));
    // Cancelled tells a cancel apart from a refusal; both leave LastError set and return false.
    EXPECT_TRUE(read.Cancelled());
    EXPECT_FALSE(fresh.LastError.empty());
    EXPECT_FALSE(fresh.DeviceInterface);
    // The read was attempted: what it left counts as kept all the same.
    EXPECT_EQ(bench.view.Log.back(), "kept");
}

TEST(ConfigurationRead, AFailedConnectReadsNothing) {
    WorkflowBench bench;
    TZelConfigXml fresh;
    fresh.DeviceFamily = 1;
    // With an unreachable link, the log stops after replacing: no reading status and no kept.
    ConfigurationRead read(fresh, ProgramXml, WorkflowBench::Unreachable(),
                           StartedOperation(bench.cancelFlag));
    EXPECT_FALSE(read.Run(bench.view));
    EXPECT_FALSE(fresh.LastError.empty());
    EXPECT_FALSE(fresh.DeviceInterface);
    EXPECT_EQ(bench.view.Log, (Log{"status CONNECTING", "replacing"}));
}

TEST(ConfigurationRead, ARefusedReadFailsWithTheDocumentsText) {
    WorkflowBench bench;
    TZelConfigXml fresh;
    fresh.DeviceFamily = 1;
    // Every configuration request is refused with a NAK (1000 times), so the read fails through
    // the device's answer rather than a cancel. The log still matches a successful read's.
    bench.device.GetFaults().nakCodes[code935xx::GimmeConfig] = 1000;
    ConfigurationRead read(fresh, ProgramXml, WorkflowBench::Cable(),
                           StartedOperation(bench.cancelFlag));
    EXPECT_FALSE(read.Run(bench.view));
    EXPECT_FALSE(read.Cancelled());
    EXPECT_FALSE(fresh.LastError.empty());
    EXPECT_FALSE(fresh.DeviceInterface);
    EXPECT_EQ(bench.view.Log, (Log{"status CONNECTING", "replacing", "status READING", "kept"}));
    bench.device.GetFaults().nakCodes.clear();
}

}  // namespace
}  // namespace zel::test
