// The whole document against the catalogue: every list in order, with terminals shared
// across the sensor and actuator lists.

#include <gtest/gtest.h>

#include <string>

#include "model/Globals.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/model/ValidationTestUtil.h"
#include "tests/sim/TestNames.h"

namespace {

// Builds on CatalogueDocumentTest, whose config_, ReadFixture, Written and AddActuator the tests
// use. ValidateAll is given CurrentDeviceType and ProgramXml.
class DocumentValidationTest : public zel::test::CatalogueDocumentTest {
protected:
    // A pulse output reading the counter (sensor 3 of the fixture) on the given terminal.
    TZelActuatorOutput& AddPulseOutput(const std::string& terminal) {
        TZelActuator& pulse = AddActuator("3", "P", 60, 60);
        // The current device type must hold a P actuator driver, because the lookup's result is
        // dereferenced straight away.
        pulse.CreateFromDriver(*CurrentDeviceType->FindActuatorDriver("P"));
        // Only the first output created from the driver gets the terminal under test.
        TZelActuatorOutput* output = pulse.Outputs->First();
        output->Terminal = terminal;
        return *output;
    }
};

TEST_F(DocumentValidationTest, TheFullFixturePassesAndAgainUnchanged) {
    ReadFixture("config_full.xml");
    bool ok = false;
    // A passing run still returns a non-empty text, so the tests compare that exact text together
    // with ok.
    const std::string first = config_.ValidateAll(ok, CurrentDeviceType, ProgramXml);
    ASSERT_TRUE(ok) << first;
    EXPECT_EQ(first, "ALARM: ; INPUT: Source=Average; Level average");
    const std::string written = Written();

    // What validation refreshed it does not change again, and the marks start afresh.
    ok = false;
    EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml), first);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Written(), written);

    // Validation brought the items in line with their definitions.
    EXPECT_EQ(config_.Sensors->First()->Inputs->First()->TerminalType, "AI");
    EXPECT_EQ(config_.Actuators->First()->Outputs->First()->TerminalType, "AO");
    EXPECT_FLOAT_EQ(config_.Calculations->First()->NormalInterval, 60);
}

TEST_F(DocumentValidationTest, ASensorInputAndAnActuatorOutputCannotShareATerminal) {
    ReadFixture("config_full.xml");
    // DI1 is already used by the counter's sensor input. The report names the actuator's output,
    // the terminal's display name and ALREADY_USED.
    TZelActuatorOutput& output = AddPulseOutput("DI1");  // the counter's terminal
    bool ok = true;
    EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml),
              "ACTUATOR: Pulse output; OUTPUT: P1; Digital inputs=DI 1<ALREADY_USED>");
    EXPECT_FALSE(ok);

    // Moving the output to DI2 passes, and validation fills in its display name "DI 2".
    output.Terminal = "DI2";
    EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml),
              "ALARM: ; INPUT: Source=Average; Level average");
    EXPECT_TRUE(ok);
    EXPECT_EQ(output.TerminalName, "DI 2");
}

TEST_F(DocumentValidationTest, TheFirstFailingListEndsTheValidation) {
    ReadFixture("config_full.xml");
    // A calculation that reads a sensor slower than its averaging period allows.
    config_.Calculations->First()->CalculationInterval = 90;
    config_.Actuators->First()->Outputs->First()->Terminal = "nowhere";  // never reached
    bool ok = true;
    EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml),
              "CALCULATION_LBL: Average=0:01:30<INVALID_CALCULATION_INTERVAL; CHOOSE 0:01:0 OR "
              "0:02:0>");
    EXPECT_FALSE(ok);
    EXPECT_EQ(config_.Actuators->First()->Outputs->First()->TerminalName, "");
}

// A second document (a probe's, say) is checked against its own outputs and family: the same
// verdict whether it, another document or none is the current one.
TEST_F(DocumentValidationTest, ADocumentIsCheckedOnItsOwnWhateverDocumentIsCurrent) {
    ReadFixture("config_full.xml");
    bool ok = false;
    const std::string expected = config_.ValidateAll(ok, CurrentDeviceType, ProgramXml);
    ASSERT_TRUE(ok) << expected;
    TZelConfigXml other;
    ASSERT_TRUE(other.SetDeviceType("ZEL70", 2, 0));
    // Both runs, one with no current document and one with a ZEL70 2.0 document current, must give
    // the text of the first run.
    for (TZelConfigXml* current : {static_cast<TZelConfigXml*>(nullptr), &other}) {
        ConfigXml = current;
        ok = false;
        EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml), expected);
        EXPECT_TRUE(ok);
    }
    // And its family 2 code rule still applies.
    config_.Sensors->First()->Outputs->First()->Code = "Z1";
    EXPECT_NE(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml)
                  .find("CODE_SHOULD_START_WITH_LETTER"),
              std::string::npos);
    EXPECT_FALSE(ok);
}

// Tags, codes, device output ids and references over the whole document: the run reports the
// first item that fails, as a check of each item on its own would find it.
struct DocumentEdit {
    const char* name;
    void (*edit)(TZelConfigXml& document);
    const char* expected;
    bool ok;
};
// PrintTo lets gtest show a case by its name instead of its raw bytes.
void PrintTo(const DocumentEdit& c, std::ostream* os) { *os << c.name; }

// SensorOutput follows the Next links from 1-based positions, and those positions must exist in
// the fixture.
TZelInternalOutput& SensorOutput(TZelConfigXml& document, int sensor, int output) {
    TZelSensor* item = document.Sensors->First();
    for (int i = 1; i < sensor; ++i) item = static_cast<TZelSensor*>(item->Next.get());
    TZelInternalOutput* found = item->Outputs->First();
    for (int i = 1; i < output; ++i) found = static_cast<TZelInternalOutput*>(found->Next.get());
    return *found;
}

TZelInternalOutput& CalculationOutput(TZelConfigXml& document, int calculation) {
    TZelCalculation* item = document.Calculations->First();
    for (int i = 1; i < calculation; ++i) item = static_cast<TZelCalculation*>(item->Next.get());
    return *item->Outputs->First();
}

// A second "sensors" list holding one counter whose output has this tag.
void AddSecondSensorList(TZelConfigXml& document, const std::string& tag) {
    auto list = std::make_unique<TZelSensors>();
    auto sensor = std::make_unique<TZelSensor>();
    sensor->Id = "9";
    sensor->Driver = "D";
    sensor->NormalInterval = 60;
    TZelInternalOutput& output = zel::test::AppendOutput(sensor->Outputs, "1", tag, "");
    output.Code = "D9";
    output.HighBoundary = 100;
    list->Add(std::move(sensor));
    // The new list becomes the second sensors list and replaces any list already linked after the
    // first.
    document.Sensors->Next = std::move(list);
}

const DocumentEdit Edits[] = {
    {"TagsClashIgnoringCase",
     [](TZelConfigXml& d) { SensorOutput(d, 2, 1).Name = "WATER TEMPERATURE"; },
     "SENSOR_LBL: Analog sensor; OUTPUT: TEMPERATURE; Water temperature=Water "
     "temperature<TAG_ALREADY_USED>",
     false},
    {"ACodeClashesWithACalculationsCode",
     [](TZelConfigXml& d) { CalculationOutput(d, 2).Code = "m2"; },
     "SENSOR_LBL: Modbus sensor; OUTPUT: Status; Pump status=M2<CODE_ALREADY_USED>", false},
    {"TheFirstOfTwoClashesIsReported",
     [](TZelConfigXml& d) {
         // Both edits clash, but sensor 2's code is checked before the calculation's tag, so the
         // code clash is the one reported.
         CalculationOutput(d, 2).Name = "count";
         SensorOutput(d, 2, 2).Code = "a1";
     },
     "SENSOR_LBL: Analog sensor; OUTPUT: Level; Level=A1<CODE_ALREADY_USED>", false},
    {"DeviceOutputIdsClashExactly",
     [](TZelConfigXml& d) { CalculationOutput(d, 1).OutputId = "4"; },
     "SENSOR_LBL: Modbus sensor; OUTPUT: Status; Pump status=4<OUTPUTID_ALREADY_USED>", false},
    {"DeviceOutputIdsInOtherCaseDoNotClash",
     [](TZelConfigXml& d) {
         // x7 and X7 differ only in case, and device output ids compare exactly, so the run
         // passes.
         SensorOutput(d, 3, 1).OutputId = "x7";
         CalculationOutput(d, 2).OutputId = "X7";
     },
     "ALARM: ; INPUT: Source=Average; Level average", true},
    {"OutputsOfASecondSensorListCount", [](TZelConfigXml& d) { AddSecondSensorList(d, "COUNT"); },
     "SENSOR_LBL: Digital counter; OUTPUT: Counter; Count=Count<TAG_ALREADY_USED>", false},
    {"AReferenceFindsItsSensorIgnoringCase",
     [](TZelConfigXml& d) {
         d.Sensors->First()->Id = "Lvl";
         for (TZelCalculation& calculation : d.Calculations->Items())
             for (TZelInternalInput& input : calculation.Inputs->Items())
                 if (input.Input.starts_with("sensor.1.")) input.Input.replace(7, 1, "LVL");
         d.Actuators->First()->Inputs->First()->Input = "sensor.lVL.1";
         d.Alarms->First()->Inputs->First()->Input = "sensor. lvl .1";
     },
     "ALARM: ; INPUT: Source=Average; Level average", true},
    {"AReferenceToAnIdListNamesNoSensor",
     [](TZelConfigXml& d) { d.Alarms->First()->Inputs->First()->Input = "sensor.1,3.1"; },
     "ALARM: Level alarm; INPUT: Source=sensor.1,3.1<DOESNT_EXIST>", false},
    {"AReferenceReachesOnlyTheFirstSensorList",
     [](TZelConfigXml& d) {
         AddSecondSensorList(d, "Other count");
         // Sensor 9 exists only in the second list, so the reference finds nothing and reports
         // DOESNT_EXIST.
         d.Alarms->First()->Inputs->First()->Input = "sensor.9.1";
     },
     "ALARM: Level alarm; INPUT: Source=sensor.9.1<DOESNT_EXIST>", false},
};

class DocumentEdits : public DocumentValidationTest,
                      public testing::WithParamInterface<DocumentEdit> {};

TEST_P(DocumentEdits, TheFirstFailingItemIsReported) {
    ReadFixture("config_full.xml");
    GetParam().edit(config_);
    // ok starts as the opposite of the expected value, which proves that ValidateAll sets it.
    bool ok = !GetParam().ok;
    EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml), GetParam().expected);
    EXPECT_EQ(ok, GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Document, DocumentEdits, testing::ValuesIn(Edits),
                         zel::test::PrintedName());

TEST_F(DocumentValidationTest, WithoutACurrentMaskNothingPassesSilently) {
    ReadFixture("config_full.xml");
    // With no current device type, ValidateAll must return a failing text and false instead of
    // skipping its checks.
    CurrentDeviceType = nullptr;
    bool ok = true;
    EXPECT_NE(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml), "");
    EXPECT_FALSE(ok);
}

}  // namespace
