// The sensor parameter probe without a window: a ZEL-070 in memory with a sonde on its first
// internal port; the sonde's parameters become the sensor's outputs through a document of the
// probe's own. A silent sonde, a cancel during a pause, a port the device lacks, a sensor that
// is gone and a failed connect leave the sensor as it was.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/workflows/SensorParametersRead.h"
#include "model/ZelDeviceMask.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/exchange/Family4World.h"
#include "tests/sim/Family4Wire.h"
#include "tests/sim/SondeDriverFixture.h"
#include "tests/sim/SondeSim.h"
#include "tests/uilogic/StartedOperation.h"
#include "tests/uilogic/WorkflowRecorder.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;

const ChosenLink kProbeCable{TZelInterface::kLinkSerial, "ttyS0", 19200, ""};
const Log kProbeSteps{"status CONNECTING", "status READING", "status SEARCHING"};

// The configuration "Lakeside" being edited: the sonde as sensor "9" (driver "31" of three
// output definitions) on terminal 1, with old outputs "1" and "5"; the device a ZEL-070 with
// the sonde on its first internal port.
class ProbeWorld {
public:
    ProbeWorld() {
        TZelConfigXml& doc = bench.doc;
        EXPECT_TRUE(doc.SetDeviceType("ZEL70", 1, 5));
        doc.Name = "Lakeside";
        TZelSensor* sensor = AddSensor(doc, "9", "31");
        sensor->Name = "Sonde";
        for (const char* id : {"1", "5"}) AddOutput(*sensor, id, std::string("Old ") + id);
        TZelSensorInput* input = AddSensorInput(*sensor, "1", "", "1", "0");
        input->BaudRate = "19200";

        CurrentDeviceType = bench.program.DeviceMaskFor(*bench.program.FindDeviceType("ZEL70"));
        EXPECT_NE(CurrentDeviceType, nullptr);
        zel::sim::AddSondeDriver(*CurrentDeviceType);

        bench.LoadCanonical("ZEL70", 1, 5);
        bench.device.AttachInternalPort(1, &sonde);
    }

    SensorProbeOutcome Probe(const std::string& sensorId, const ChosenLink& link = kProbeCable,
                             const std::function<void(SensorParametersRead&)>& arrange = {}) {
        SensorParametersRead probe(bench.doc, &bench.program, CurrentDeviceType, link,
                                   StartedOperation(cancel), bench.clock, [this] { ++pumped; });
        if (arrange) arrange(probe);
        return probe.Run(sensorId, view);
    }

    std::vector<std::string> Outputs() const {
        std::vector<std::string> texts;
        const TZelSensor* sensor = Find(bench.doc.Sensors, "9");
        if (sensor == nullptr || !sensor->Outputs) return texts;
        for (const TZelInternalOutput& output : sensor->Outputs->Items())
            texts.push_back(output.Id + " " + output.Name + " [" + output.Unit + "]");
        return texts;
    }

    sim::SondeSim sonde;
    Family4Bench bench{sim::Family4Sim::Zel70(1, 5)};
    std::atomic<bool> cancel{false};
    WorkflowRecorder view;
    int pumped = 0;
};

const std::vector<std::string> kOldOutputs{"1 Old 1 []", "5 Old 5 []"};

TEST(SensorParametersRead, TheSondesParametersBecomeTheSensorsOutputs) {
    ProbeWorld world;
    const SensorProbeOutcome outcome = world.Probe("9");
    EXPECT_TRUE(outcome.Connected);
    EXPECT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_EQ(world.view.Log, kProbeSteps);
    EXPECT_EQ(world.Outputs(), (std::vector<std::string>{"1 Temp [C]", "2 Cond [mS/cm]"}));
    EXPECT_EQ(world.sonde.Commands(),
              (std::vector<std::string>{"\x1b", "\x1b", "menu\r", "6", "00YRun\r"}));
    // The sonde's pauses served the window.
    EXPECT_GT(world.pumped, 0);
    ASSERT_TRUE(world.bench.device.LastRedirect().has_value());
    EXPECT_EQ(world.bench.device.LastRedirect()->port, 1);
    EXPECT_FALSE(world.bench.device.PassThrough().has_value());
    // The device's configuration went into a document of the probe's own.
    EXPECT_EQ(world.bench.doc.Name, "Lakeside");
    EXPECT_FALSE(world.bench.doc.DeviceInterface);
}

TEST(SensorParametersRead, ASilentSondeLeavesTheSensorAsItWas) {
    ProbeWorld world;
    world.sonde.SetSilent(true);
    const SensorProbeOutcome outcome = world.Probe("9");
    EXPECT_TRUE(outcome.Connected);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Error, Text("GET_SENSOR_PARAMETERS_FAILED"));
    EXPECT_EQ(world.view.Log, kProbeSteps);
    EXPECT_EQ(world.Outputs(), kOldOutputs);
}

TEST(SensorParametersRead, ACancelDuringAPauseClosesThePassThrough) {
    ProbeWorld world;
    const SensorProbeOutcome outcome =
        world.Probe("9", kProbeCable, [&world](SensorParametersRead& probe) {
            world.view.At = "status SEARCHING";
            world.view.Action = [&probe] { probe.Cancel(); };
        });
    EXPECT_TRUE(outcome.Connected);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Error, Text("GET_SENSOR_PARAMETERS_FAILED"));
    EXPECT_TRUE(world.sonde.Commands().empty());
    // The pass-through was open and the probe closed it.
    EXPECT_TRUE(world.bench.device.LastRedirect().has_value());
    EXPECT_EQ(world.bench.device.Count(sim::family4::kCloseDirect), 1);
    EXPECT_FALSE(world.bench.device.PassThrough().has_value());
    EXPECT_EQ(world.Outputs(), kOldOutputs);
}

TEST(SensorParametersRead, APortTheDeviceLacksIsNamedWithTheReason) {
    ProbeWorld world;
    Find(world.bench.doc.Sensors, "9")->Inputs->First()->Terminal = "7";
    const SensorProbeOutcome outcome = world.Probe("9");
    EXPECT_TRUE(outcome.Connected);
    EXPECT_FALSE(outcome.Ok);
    const std::string reason = FormatText(Text("INTERNAL_PORT_UNKNOWN"), {"7"});
    EXPECT_EQ(outcome.Error, FormatText(Text("SONDE_PORT_OPEN_FAILED"), {"7", reason}));
    EXPECT_EQ(world.view.Log, (Log{"status CONNECTING", "status READING"}));
    EXPECT_FALSE(world.bench.device.LastRedirect().has_value());
    EXPECT_EQ(world.Outputs(), kOldOutputs);
}

TEST(SensorParametersRead, NoConnectionNoChange) {
    struct Case {
        const char* name;
        std::string sensorId;
        ChosenLink link;
        Log log;
    };
    const Case cases[] = {
        // Looked up before anything is connected: nothing is reported.
        {"a sensor that is gone", "77", kProbeCable, {}},
        {"a failed connect",
         "9",
         {TZelInterface::kLinkTcp, "127.0.0.1", 0, "1"},
         {"status CONNECTING"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeWorld world;
        const SensorProbeOutcome outcome = world.Probe(c.sensorId, c.link);
        EXPECT_FALSE(outcome.Connected);
        EXPECT_FALSE(outcome.Ok);
        EXPECT_FALSE(outcome.Error.empty());
        if (c.log.empty()) {
            EXPECT_EQ(outcome.Error, Text("GET_SENSOR_PARAMETERS_FAILED"));
        }
        EXPECT_EQ(world.view.Log, c.log);
        EXPECT_TRUE(world.bench.device.Received().empty());
        EXPECT_EQ(world.Outputs(), kOldOutputs);
    }
}

}  // namespace
}  // namespace zel::test
