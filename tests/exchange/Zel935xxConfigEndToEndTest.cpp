// The document's device side end to end against the simulated device of each model, over the
// in-memory transport: connect, read, write back, read again; the version rules; the refusals
// that send nothing; no ZEL520 restore when nothing was sent.

#include <gtest/gtest.h>

#include "exchange/Zel935xxImageLayout.h"
#include "link/Zel935xxFrames.h"
#include "model/Globals.h"
#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family1World.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::Family1Sim;

// One row of the model table: the simulated device to build, the type name given to SetDeviceType,
// and the exact length in bytes of that model's configuration image as DeviceImage reads it back.
struct ModelCase {
    const char* name;
    Family1Sim::Model model;
    const char* type;
    std::uint32_t imageSize;
};
// Lets gtest print a parameter by its name alone in failure messages, instead of dumping the
// struct's bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

// Every model runs at version 1.4 on both sides, so these tests never reach the version rules; the
// sizes are the lengths the image comparisons depend on.
const ModelCase kModels[] = {
    {"ZEL93III", Family1Sim::Zel93III(1, 4), "ZEL93III", 11026},
    {"ZEL93II", Family1Sim::Zel93II(1, 4), "ZEL93II", 11018},
    {"ZEL520", Family1Sim::Zel520(1, 4), "ZEL520", 3601},
};

class PerModel : public ::testing::TestWithParam<ModelCase> {};

// Number of frames with this code that the simulated device has received since the bench was
// built.
int Frames(const Family1Sim& device, std::uint32_t code) { return device.Count(code); }

// The hand-built document gives the reference image; two read-then-write cycles must each put back
// exactly those bytes.
TEST_P(PerModel, ReadWriteReadGivesTheSameImage) {
    const ModelCase& c = GetParam();
    Family1Bench bench(c.model);
    // First a configuration written from a document built by hand: the canonical image.
    ASSERT_TRUE(bench.doc.SetDeviceType(c.type, 1, 4));
    // The rich configuration fills every section, so all nine assembly lines below must appear in
    // the log.
    FillRichConfiguration(bench.doc);
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    for (const char* line :
         {"SYSCFG data assembled", "DEPLOYMENT data assembled", "HARDWARE data assembled",
          "COMMSET data assembled", "SENSOR data assembled", "CALCULATION data assembled",
          "ACTUATOR data assembled", "ALARM data assembled", "CONFIG data assembled"})
        EXPECT_TRUE(bench.Logged(line)) << line;
    const auto canonical = bench.DeviceImage(c.imageSize);
    ASSERT_EQ(canonical.size(), c.imageSize);
    // The analog output of equal ends was widened in the document itself.
    const auto& analogOut = static_cast<const TZelActuator&>(*bench.doc.Actuators->First()->Next);
    EXPECT_EQ(static_cast<const TZelActuatorOutput&>(*analogOut.Outputs->First()->Next).MaxRange,
              6);

    // Read it back into an empty document and write that: the device gets the same bytes.
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    for (const char* line :
         {"SENSOR data processed", "CALCULATION data processed", "ACTUATOR data processed",
          "ALARM data processed", "CONFIG data processed"})
        EXPECT_TRUE(bench.Logged(line)) << line;
    // A non-null sensor list shows the read rebuilt the document rather than leaving it untouched.
    ASSERT_NE(bench.doc.Sensors, nullptr);
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    EXPECT_EQ(bench.DeviceImage(c.imageSize), canonical);

    // And once more from the second read.
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    EXPECT_EQ(bench.DeviceImage(c.imageSize), canonical);
    // Three writes in this test, each sending one UpdateConfig frame; more would mean a write sent
    // extra commits.
    EXPECT_EQ(Frames(bench.device, code935xx::UpdateConfig), 3);
}

// The image is 600 bytes too short, so for the ZEL520 it is 3601 - 600 = 3001 bytes; the read must
// fail before filling any section.
TEST_P(PerModel, ShortImageFailsTheReadWithoutDecoding) {
    const ModelCase& c = GetParam();
    Family1Bench bench(c.model);
    bench.device.ConfigImage() = std::vector<std::uint8_t>(c.imageSize - 600, 0);
    ASSERT_TRUE(bench.doc.SetDeviceType(c.type, 1, 4));
    ASSERT_TRUE(bench.Connect(bench.doc));
    EXPECT_FALSE(bench.doc.ReadConfigurationFromDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_GET_FAILED"));
    // Null sensors and hardware show decoding never started, not that it stopped partway.
    EXPECT_EQ(bench.doc.Sensors, nullptr);
    EXPECT_EQ(bench.doc.Hardware, nullptr);
}

// Runs both PerModel tests once for each entry of kModels.
INSTANTIATE_TEST_SUITE_P(Models, PerModel, ::testing::ValuesIn(kModels), test::PrintedName());

// The device reports 2.0, beyond the catalogue, so no image layout exists and the read must stop
// before asking for the configuration.
TEST(Family1Device, NoMaskForTheVersionAsksTheDeviceNothingMore) {
    Family1Bench bench(Family1Sim::Zel93II(2, 0));  // the catalogue covers 1.0 to 1.9
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93II", 1, 0));
    ASSERT_TRUE(bench.Connect(bench.doc));
    EXPECT_FALSE(bench.doc.ReadConfigurationFromDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, Text("DEVICE_CONFIGURATION_VERSION_ERROR") + "\n" +
                                       Text("UPGRADE_FIRMWARE_OR_PROGRAM"));
    // Zero GimmeConfig frames proves the refusal happened before any configuration request.
    EXPECT_EQ(bench.device.Count(code935xx::GimmeConfig), 0);
}

// --- The version rules of the write. ---

using Case = CompatibilityCase<Family1Sim::Model>;

class Compatibility : public ::testing::TestWithParam<Case> {};

// The document is always a ZEL93III 1.4; only the device varies. A yes/no answer is queued only
// for cases that expect the question.
TEST_P(Compatibility, Matrix) {
    const Case& c = GetParam();
    Family1Bench bench(c.device);
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 4));
    FillRichConfiguration(bench.doc);
    if (c.answer) bench.prompts.AddYesNo(*c.answer);
    ASSERT_TRUE(bench.Connect(bench.doc));
    EXPECT_EQ(bench.doc.WriteConfigurationToDevice(ProgramXml), c.written);
    EXPECT_EQ(bench.doc.LastError, KeysText(c.lastError));
    // A commit and a NewConfig frame each happen exactly once on a write and never on a refusal.
    EXPECT_EQ(bench.device.ConfigCommits(), c.written ? 1 : 0);
    EXPECT_EQ(bench.device.Count(code935xx::NewConfig), c.written ? 1 : 0);
    // An accepted newer device raises the document's minor version to the device's; every refusal
    // leaves it at 4.
    EXPECT_EQ(bench.doc.Minor, c.documentMinor);
    // Fails if a queued answer was never asked for.
    EXPECT_TRUE(bench.prompts.AllUsed());
}

// Same type and version writes; another type, an older minor or an older major is refused with no
// question; a newer minor asks, and a no gives UPGRADE_FAILED.
INSTANTIATE_TEST_SUITE_P(
    Family1, Compatibility,
    ::testing::Values(Case{"Same", Family1Sim::Zel93III(1, 4), std::nullopt, true, "", 4},
                      Case{"OtherType", Family1Sim::Zel93II(1, 4), std::nullopt, false,
                           "CONFIGURATION_NOT_COMPATIBLE\nCONFIGURATION_OTHER_DEVICE", 4},
                      Case{"Older", Family1Sim::Zel93III(1, 2), std::nullopt, false,
                           "CONFIGURATION_NOT_COMPATIBLE\nCONFIGURATION_NOT_DOWNGRADABLE", 4},
                      Case{"OlderMajor", Family1Sim::Zel93III(0, 9), std::nullopt, false,
                           "CONFIGURATION_NOT_COMPATIBLE\nCONFIGURATION_NOT_DOWNGRADABLE", 4},
                      Case{"NewerYes", Family1Sim::Zel93III(1, 6), true, true, "", 6},
                      Case{"NewerNo", Family1Sim::Zel93III(1, 6), false, false, "UPGRADE_FAILED",
                           4}),
    test::PrintedName());

// Records the exact question text, which a queued yes/no answer could not show.
TEST(Family1Device, NewerVersionQuestionCarriesBothLines) {
    Family1Bench bench(Family1Sim::Zel93III(1, 6));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 4));
    FillRichConfiguration(bench.doc);
    // Answers yes to any question and refuses any login.
    struct Recording final : UserPrompts {
        std::string question;
        bool AskLogin(std::string&, std::string&) override { return false; }
        bool AskYesNo(std::string_view q) override {
            question = std::string(q);
            return true;
        }
    } recording;
    // Starts from the current hooks so only Prompts is replaced and the rest stay as set.
    DeviceSideHooks hooks = GetDeviceSideHooks();
    hooks.Prompts = &recording;
    SetDeviceSideHooks(hooks);
    ASSERT_TRUE(bench.Connect(bench.doc));
    EXPECT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    EXPECT_EQ(recording.question,
              Text("CONFIGURATION_NOT_COMPATIBLE") + "\n" + Text("UPGRADE_CONFIGURATION"));
    // The yes lets the document adopt the device's 1.6.
    EXPECT_EQ(bench.doc.Major, 1);
    EXPECT_EQ(bench.doc.Minor, 6);
}

// --- Refusals: a document the model cannot hold is never sent. ---

struct RefusalCase {
    const char* name;
    // Changes one thing in a valid ZEL520 document so that exactly one rule of the write fails.
    void (*spoil)(TZelConfigXml& doc);
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// The rich configuration alone is accepted by a ZEL520, so each failure here comes from the spoil
// applied to it.
TEST_P(Refusal, SendsNothing) {
    Family1Bench bench(Family1Sim::Zel520(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL520", 1, 4));
    FillRichConfiguration(bench.doc);
    GetParam().spoil(bench.doc);
    ASSERT_TRUE(bench.Connect(bench.doc));
    EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED"));
    EXPECT_EQ(bench.device.Count(code935xx::NewConfig), 0);
    // No Block and no NewConfig frames: the check runs before any byte of the image leaves.
    EXPECT_EQ(bench.device.Count(code935xx::Block), 0);
    EXPECT_EQ(bench.device.ConfigCommits(), 0);
}

// Adds 19 sensors numbered 20 to 38 on top of the rich configuration's.
void ManySensors(TZelConfigXml& doc) {
    for (int i = 0; i < 19; ++i) AddSensor(doc, std::to_string(20 + i), "30");
}
// The rich configuration already has 5 sensor outputs, so 5 + 56 = 61 outputs, one past the 60 of
// a ZEL520.
void ManySensorOutputs(TZelConfigXml& doc) {  // ZEL520 holds 60
    TZelSensor* s = AddSensor(doc, "9", "30");
    for (int i = 0; i < 56; ++i) AddOutput(*s, std::to_string(i));
}
// Adds ten calculations, numbered 1 to 10.
void ManyCalculations(TZelConfigXml& doc) {
    for (int i = 1; i < 11; ++i) AddCalculation(doc, std::to_string(i));
}
// Puts 59 more inputs on the first calculation, all taken from sensor.3.1.
void ManyCalculationInputs(TZelConfigXml& doc) {
    for (int i = 0; i < 59; ++i) AddInput(*doc.Calculations->First(), "x", "sensor.3.1");
}
// Adds 24 actuators, numbered 2 to 25.
void ManyActuators(TZelConfigXml& doc) {
    for (int i = 2; i < 26; ++i) AddActuator(doc, std::to_string(i), "7", "data");
}
// Puts 58 more inputs on the first actuator, all taken from sensor.3.1.
void ManyActuatorInputs(TZelConfigXml& doc) {
    for (int i = 0; i < 58; ++i) AddInput(*doc.Actuators->First(), "x", "sensor.3.1");
}
void ManyAlarms(TZelConfigXml& doc) {  // 28 more + the free record 0 = 31 records
    for (int i = 0; i < 28; ++i) AddAlarm(doc, std::to_string(10 + i), "sensor.3.1");
}
// Gives the first actuator's driver 48 more parameters, named 1 to 48.
void ManyParameters(TZelConfigXml& doc) {
    for (int i = 2; i < 50; ++i)
        AddParameter(doc.Actuators->First()->Parameters, std::to_string(i - 1), "1");
}
// The new input takes sensor.7.9, a source the write is expected not to find.
void DanglingCalculationInput(TZelConfigXml& doc) {
    AddInput(*doc.Calculations->First(), "3", "sensor.7.9");
}
void DanglingActuatorInput(TZelConfigXml& doc) {
    AddInput(*doc.Actuators->First(), "2", "calculation.4.1");
}
// The alarm watches sensor.8.1, a source the write is expected not to find.
void DanglingAlarm(TZelConfigXml& doc) { AddAlarm(doc, "7", "sensor.8.1"); }
// An empty input string gives an alarm with no source at all.
void AlarmWithoutInput(TZelConfigXml& doc) { AddAlarm(doc, "7", ""); }
// Puts terminal 9 on the analog sensor's first input, outside the terminals the check accepts.
void AnalogTerminalOutside(TZelConfigXml& doc) {
    doc.Sensors->First()->Inputs->First()->Terminal = "9";
}
// Negative terminals must be refused, not wrapped into a valid number.
void NegativeAnalogTerminal(TZelConfigXml& doc) {
    doc.Sensors->First()->Inputs->First()->Terminal = "-1";
}
// Puts terminal 5 on the second actuator's output, outside the analog output channels the check
// accepts.
void AnalogOutputChannelOutside(TZelConfigXml& doc) {
    static_cast<TZelActuator*>(doc.Actuators->First()->Next.get())->Outputs->First()->Terminal =
        "5";
}
void AnalogOutputWithoutInput(TZelConfigXml& doc) {  // the analog sensor's third output
    AddOutput(*doc.Sensors->First(), "3", "Third", "TH");
}
// Keeps the analog outputs but marks their input as digital.
void AnalogOutputOnADigitalInput(TZelConfigXml& doc) {
    doc.Sensors->First()->Inputs->First()->TerminalType = "DIN";
}
void AnalogInputOnADigitalSensor(TZelConfigXml& doc) {  // sensor 7 has a serial driver
    AddSensorInput(*static_cast<TZelSensor*>(doc.Sensors->First()->Next.get()), "2", "AIN1", "4");
    AddOutput(*static_cast<TZelSensor*>(doc.Sensors->First()->Next.get()), "2", "Extra", "EX");
}
// Near 3e38 a float cannot hold a step of 1, so widening the upper end leaves both ends equal and
// no scale is possible.
void AnalogOutputRangeWithoutScale(TZelConfigXml& doc) {  // widening by 1 changes nothing
    TZelActuatorOutput* output =
        static_cast<TZelActuator*>(doc.Actuators->First()->Next.get())->Outputs->First();
    output->MinRange = 3e38F;
    output->MaxRange = 3e38F;
}
void SerialTerminalWithoutSettings(TZelConfigXml& doc) {  // ZEL520 has no terminals 8 to 11
    static_cast<TZelSensor*>(doc.Sensors->First()->Next.get())->Inputs->First()->Terminal = "9";
}

// Each case runs SendsNothing on a fresh bench with its own spoil.
INSTANTIATE_TEST_SUITE_P(
    Family1, Refusal,
    ::testing::Values(
        RefusalCase{"Sensors", ManySensors}, RefusalCase{"SensorOutputs", ManySensorOutputs},
        RefusalCase{"Calculations", ManyCalculations},
        RefusalCase{"CalculationInputs", ManyCalculationInputs},
        RefusalCase{"Actuators", ManyActuators}, RefusalCase{"ActuatorInputs", ManyActuatorInputs},
        RefusalCase{"Alarms", ManyAlarms}, RefusalCase{"DriverParameters", ManyParameters},
        RefusalCase{"DanglingCalculationInput", DanglingCalculationInput},
        RefusalCase{"DanglingActuatorInput", DanglingActuatorInput},
        RefusalCase{"DanglingAlarm", DanglingAlarm},
        RefusalCase{"AlarmWithoutInput", AlarmWithoutInput},
        RefusalCase{"AnalogTerminalOutside", AnalogTerminalOutside},
        RefusalCase{"NegativeAnalogTerminal", NegativeAnalogTerminal},
        RefusalCase{"AnalogOutputChannelOutside", AnalogOutputChannelOutside},
        RefusalCase{"AnalogOutputWithoutInput", AnalogOutputWithoutInput},
        RefusalCase{"AnalogOutputOnADigitalInput", AnalogOutputOnADigitalInput},
        RefusalCase{"AnalogInputOnADigitalSensor", AnalogInputOnADigitalSensor},
        RefusalCase{"AnalogOutputRangeWithoutScale", AnalogOutputRangeWithoutScale},
        RefusalCase{"SerialTerminalWithoutSettings", SerialTerminalWithoutSettings}),
    test::PrintedName());

// The tables of a ZEL93II hold more outputs than one byte can number after the internal tags.
TEST(Family1Device, TagNumbersReaching255SendNothing) {
    // The first write, with 200 + 23 added outputs, must succeed; one more output pushes a tag to
    // 255 and must be refused.
    Family1Bench bench(Family1Sim::Zel93II(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93II", 1, 4));
    FillRichConfiguration(bench.doc);  // 5 sensor and 2 calculation outputs
    TZelSensor* s = AddSensor(bench.doc, "9", "30");
    for (int i = 0; i < 200; ++i) AddOutput(*s, std::to_string(i));
    TZelCalculation* c = AddCalculation(bench.doc, "1");
    for (int i = 0; i < 23; ++i) AddOutput(*c, std::to_string(i));  // tags 25 to 254: fits
    ASSERT_TRUE(bench.Connect(bench.doc));
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    AddOutput(*c, "23");  // tag 255
    EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED"));
    // The count stays at 1 from the first write: the refused one sent no NewConfig.
    EXPECT_EQ(bench.device.Count(code935xx::NewConfig), 1);
}

// A second document (the sensor probe's) reads and writes the device while the current
// document is another one: the device mask and every rule are its own.
TEST(Family1Device, ASecondDocumentWorksOnItsOwnWhileAnotherIsCurrent) {
    // bench.doc is made a ZEL717 while probe, a separate ZEL93III document, does all the device
    // work.
    Family1Bench bench(Family1Sim::Zel93III(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL717", 1, 2));  // the current document
    TZelConfigXml probe;
    ASSERT_TRUE(probe.SetDeviceType("ZEL93III", 1, 4));
    FillRichConfiguration(probe);
    ASSERT_TRUE(bench.Connect(probe)) << probe.LastError;
    ASSERT_TRUE(probe.WriteConfigurationToDevice(ProgramXml)) << probe.LastError;
    // 11026 is the ZEL93III image size from kModels.
    const auto written = bench.DeviceImage(11026);
    ASSERT_TRUE(probe.ReadConfigurationFromDevice(ProgramXml)) << probe.LastError;
    ASSERT_NE(probe.Sensors, nullptr);
    ASSERT_TRUE(probe.WriteConfigurationToDevice(ProgramXml)) << probe.LastError;
    EXPECT_EQ(bench.DeviceImage(11026), written);
    // After closing, the current document must still be its own ZEL717 with no sensors, untouched
    // by probe's read.
    probe.CloseInterface();
    EXPECT_EQ(bench.doc.DeviceType, "ZEL717");
    EXPECT_EQ(bench.doc.Sensors, nullptr);
}

// Without FillRichConfiguration the document holds no parameters, and that alone must stop the
// write before NewConfig.
TEST(Family1Device, EmptyParameterListSendsNothing) {
    Family1Bench bench(Family1Sim::Zel93II(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93II", 1, 4));
    ASSERT_TRUE(bench.Connect(bench.doc));
    EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED"));
    EXPECT_EQ(bench.device.Count(code935xx::NewConfig), 0);
}

// A successful read gives the ZEL520 something to restore; the spoiled write is then refused
// before sending.
TEST(Family1Device, RestoreSkippedWhenNothingWasSent) {
    Family1Bench bench(Family1Sim::Zel520(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL520", 1, 4));
    FillRichConfiguration(bench.doc);
    ASSERT_TRUE(bench.Connect(bench.doc));
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml));
    DanglingAlarm(bench.doc);
    EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED"));
    // Only the first write's NewConfig: neither the refused write nor a restore sent a
    // configuration.
    EXPECT_EQ(bench.device.Count(code935xx::NewConfig), 1);
}

TEST(Family1Device, ConnectFailuresLeaveNoLink) {
    // Keeps this test's changes to the shared state from reaching other tests.
    sim::GlobalsGuard guard;
    // The failed open is logged: into this test's own folder, not the shared program folder.
    TempFolder folder;
    ScopedDataPaths paths(folder.Path().string());
    TZelConfigXml doc;
    std::atomic<bool> cancel{true};
    // With no device type set, Connect fails at once with "Unknown device".
    EXPECT_FALSE(doc.Connect(0, "ttyS0", 19200, "", &cancel));
    EXPECT_EQ(doc.LastError, "Unknown device");
    // The flag belongs to the operation that connects: Connect leaves it as it is.
    EXPECT_TRUE(cancel);
    EXPECT_EQ(doc.DeviceInterface, nullptr);
    // With a type set, Connect gets as far as opening the port; the missing path fails there and
    // the system's reason is appended to the message.
    ASSERT_TRUE(doc.SetDeviceType("ZEL717", 1, 0));
    EXPECT_FALSE(doc.Connect(0, "/nonexistent/ttyS0", 19200, "", &cancel));
    EXPECT_EQ(doc.LastError, Text("OPEN_COM_FAILED") + ": No such file or directory.");
    EXPECT_EQ(doc.DeviceInterface, nullptr);
}

}  // namespace
}  // namespace zel::test
