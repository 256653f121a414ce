/*
 * Tests UpdateConfigPageButtons, which reads a configuration document, device mask, catalogue,
 * station fields and the row counts of the wizard's lists. From these it builds a WizardState: an
 * Enabled flag and a Red or Navy mark for each step, a message, and a few page flags. The Wizard
 * fixture loads the pump station through PumpStation and fills a WizardInput whose row counts
 * leave no list empty. Each test then spoils one part of the document or input and recomputes the
 * state. As the cases show, a red step closes the steps after it and the save step. The survey and
 * schedule counters check that a run does that work once, whatever the file's size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/logic/rules/ConfigWizard.h"
#include "model/ActuatorSchedule.h"
#include "model/Globals.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDocumentIndex.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/PumpStation.h"

namespace {

using zel::StepMark;
using zel::WizardStep;
using enum zel::WizardStep;

// The buttons enabled by a run, by name.
std::vector<std::string> Enabled(const zel::WizardState& state) {
    // Walks the step indexes in enum order, so the names come out in the order the steps are
    // declared.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < zel::WizardStepCount; ++i)
        if (state.Steps[i].Enabled)
            names.emplace_back(zel::WizardStepName(static_cast<WizardStep>(i)));
    return names;
}

class Wizard : public zel::test::PumpStation {
protected:
    // Called again by tests that loop, to put a fresh document and input back before each pass.
    void SetUp() override {
        OpenPumpStation();
        input_.Document = &document_;
        input_.Mask = CurrentDeviceType;
        input_.Catalogue = catalogue_.get();
        // Station fields: device type chosen, system name, system id, as the station test's trace
        // names them.
        input_.Station = {true, "Pump station North", "0042"};
        input_.SensorRows = 3;
        input_.ParameterRows = 2;
        input_.TagRows = 5;
    }

    // Steps position times from the first sensor, so 1 is the second sensor; the list must hold
    // more than position sensors.
    TZelSensor& Sensor(int position) {
        auto it = document_.Sensors->Items().begin();
        while (position-- > 0) ++it;
        return *it;
    }

    zel::WizardInput input_;
};

// A bare document with no mask or rows: only the station step opens, marked red, and its OK button
// stays off.
TEST_F(Wizard, ANewEmptyConfigurationOffersOnlyTheStation) {
    TZelConfigXml empty;
    zel::WizardInput input;
    input.Document = &empty;
    const zel::WizardState state = zel::UpdateConfigPageButtons(input);
    EXPECT_EQ(Enabled(state), std::vector<std::string>{"SubstationBTN"});
    EXPECT_EQ(state[SubstationBTN].Mark, StepMark::Red);
    EXPECT_TRUE(state.DisableStationOk);
    EXPECT_FALSE(state.LockDeviceType);
    EXPECT_EQ(state.Message, "");
    EXPECT_FALSE(state.TcpIpListVisible);
}

// Name and id are needed and the device type must be chosen, except that family 4 needs no id. A
// value made only of blanks counts as empty, but blanks around a name are allowed.
TEST_F(Wizard, TheStationStepWantsNameAndIdExceptInFamilyFour) {
    struct Case {
        zel::StationFields fields;
        int family;
        bool complete;
    };
    const Case cases[] = {
        {{true, "North", "42"}, 2, true},
        {{true, "North", ""}, 2, false},
        {{true, "North", ""}, 4, true},
        {{true, "", "42"}, 4, false},
        {{false, "North", "42"}, 1, false},
        {{true, "North", "42"}, 3, true},
        // Blanks alone name nothing.
        {{true, "   ", "42"}, 1, false},
        {{true, "North", "  "}, 1, false},
        {{true, " ", ""}, 4, false},
        {{true, " North ", "42"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "family " << c.family << " name '" << c.fields.SystemName << "' id '"
                     << c.fields.SystemId << "' chosen " << c.fields.DeviceTypeChosen);
        EXPECT_EQ(zel::StationComplete(c.fields, c.family), c.complete);
    }
}

// With every list filled and the file valid, each item step is navy and open, and the device type
// gets locked.
TEST_F(Wizard, AValidConfigurationOpensEveryStepItHasAPageFor) {
    const zel::WizardState state = zel::UpdateConfigPageButtons(input_);
    ASSERT_EQ(state.Message, "");
    for (WizardStep step : {SubstationBTN, SensorsBTN, ParameterListBTN, TagListBTN, DataOutputBTN,
                            AnalogueOutputBTN}) {
        EXPECT_EQ(state[step].Mark, StepMark::Navy) << zel::WizardStepName(step);
        EXPECT_TRUE(state[step].Enabled) << zel::WizardStepName(step);
    }
    // A ZEL-717 without a modem definition: no modem page, but alarm handling.
    EXPECT_FALSE(state[ModemBTN].Enabled);
    EXPECT_TRUE(state[AlarmHandlingBTN].Enabled);
    EXPECT_TRUE(state[SaveConfigurationBTN].Enabled);
    EXPECT_TRUE(state.LockDeviceType);
    EXPECT_FALSE(state.DisableStationOk);
}

// The first pass changes the second sensor, so each pass runs SetUp again to start from an
// untouched document.
TEST_F(Wizard, ASecondSensorFailingStopsAtTheSensorsOnce) {
    for (bool analogFirstInput : {false, true}) {
        SCOPED_TRACE(testing::Message() << "analog first input " << analogFirstInput);
        SetUp();
        TZelSensor& second = Sensor(1);
        second.Driver = "NOSUCH";
        second.Inputs->First()->TerminalType = analogFirstInput ? "AIN" : "COM";
        const zel::WizardState state = zel::UpdateConfigPageButtons(input_);
        EXPECT_EQ(state[SensorsBTN].Mark, StepMark::Red);
        EXPECT_NE(state.Message.find("DOESNT_EXIST"), std::string::npos) << state.Message;
        // Whether the parameter list still opens, red, depends on the failing sensor's first input
        // being analog; with a COM input it stays closed but navy.
        EXPECT_EQ(state[ParameterListBTN].Enabled, analogFirstInput);
        EXPECT_EQ(state[ParameterListBTN].Mark, analogFirstInput ? StepMark::Red : StepMark::Navy);
        EXPECT_FALSE(state[TagListBTN].Enabled);
        EXPECT_FALSE(state[SaveConfigurationBTN].Enabled);
        // The outputs taken away for the check are back.
        ASSERT_NE(second.Outputs, nullptr);
        EXPECT_NE(second.Outputs->First(), nullptr);
    }
}

// The extra sums are numbered from 3 upward; for i = 1 that is id 3, name "Total 3", code S3 and
// outputid 103. Each reads sensor.1.2 and calculation.1.1.
TEST_F(Wizard, OneSurveyOfTheOutputsPerRunWhateverTheirNumber) {
    const std::string pump = zel::test::ReadWholeFile(zel::sim::FixturesDir() + "config_full.xml");
    const std::string end = "</calculations>";
    ASSERT_NE(pump.find(end), std::string::npos);
    for (int sums : {0, 10, 200}) {
        SCOPED_TRACE(testing::Message() << sums << " more sums");
        // More sums of the same two values, each with a tag, code and device id of its own.
        std::string more;
        for (int i = 1; i <= sums; ++i) {
            const std::string n = std::to_string(i + 2);
            more += "<calculation id=\"" + n +
                    "\" driver=\"S\" type=\"sum\"><inputs>"
                    "<input id=\"1\" input=\"sensor.1.2\"/><input id=\"2\" "
                    "input=\"calculation.1.1\"/></inputs><outputs><output id=\"1\" "
                    "name=\"Total " +
                    n + "\" code=\"S" + n + "\" outputid=\"10" + n +
                    "\" decimals=\"2\" lowboundary=\"0\" highboundary=\"100\"/></outputs>"
                    "</calculation>";
        }
        std::string text = pump;
        // Inserted just before the closing tag, so the new calculations join the existing list.
        text.insert(text.find(end), more);
        ASSERT_TRUE(document_.LoadFromFile(zel::sim::WriteTempFile(text))) << document_.LastError;

        // The counter is global, so the test compares the difference around a single run rather
        // than the absolute value.
        const std::size_t before = zel::OutputSurveyCount();
        const zel::WizardState state = zel::UpdateConfigPageButtons(input_);
        EXPECT_EQ(zel::OutputSurveyCount() - before, 1u);
        EXPECT_EQ(state.Message, "");
        EXPECT_TRUE(state[SaveConfigurationBTN].Enabled);
    }
}

// Each data output's check reads the rates the data outputs run on: worked out once for each
// kind of data output the wizard checks, however many there are, also while the checks fill in
// the types the file left out.
TEST_F(Wizard, OneScheduleOfTheRatesPerKindOfDataOutput) {
    const std::string pump = zel::test::ReadWholeFile(zel::sim::FixturesDir() + "config_full.xml");
    const std::string end = "</actuators>";
    ASSERT_NE(pump.find(end), std::string::npos);
    for (int pulses : {0, 10, 300}) {
        SCOPED_TRACE(testing::Message() << pulses << " more pulse outputs");
        std::string more;
        // Pulse outputs get ids from 101 upward, all reading sensor.3.1 at the same intervals.
        for (int i = 1; i <= pulses; ++i)
            more += "<actuator id=\"" + std::to_string(100 + i) +
                    "\" driver=\"P\" normalinterval=\"60\" alarminterval=\"60\"><inputs>"
                    "<input id=\"1\" input=\"sensor.3.1\"/></inputs></actuator>";
        std::string text = pump;
        text.insert(text.find(end), more);
        ASSERT_TRUE(document_.LoadFromFile(zel::sim::WriteTempFile(text))) << document_.LastError;

        const std::size_t before = zel::ScheduleWalkCount();
        const zel::WizardState state = zel::UpdateConfigPageButtons(input_);
        // At most two schedules per run, one for each kind of data output, whether there are 0 or
        // 300 added pulses.
        EXPECT_LE(zel::ScheduleWalkCount() - before, 2u);
        EXPECT_EQ(state.Message, "");
        EXPECT_TRUE(state[SaveConfigurationBTN].Enabled);
    }
}

// Zero rows mark a step red with no message. An empty sensor list closes the parameter list, while
// an empty tag list stays open itself and closes only the data outputs.
TEST_F(Wizard, AnEmptyStepIsRedWithoutAMessage) {
    input_.SensorRows = 0;
    zel::WizardState state = zel::UpdateConfigPageButtons(input_);
    EXPECT_EQ(state[SensorsBTN].Mark, StepMark::Red);
    EXPECT_EQ(state.Message, "");
    EXPECT_FALSE(state[ParameterListBTN].Enabled);
    // Sensors are restored first so the second check shows the effect of the empty tag list alone.
    input_.SensorRows = 3;
    input_.TagRows = 0;
    state = zel::UpdateConfigPageButtons(input_);
    EXPECT_EQ(state[TagListBTN].Mark, StepMark::Red);
    EXPECT_TRUE(state[TagListBTN].Enabled);
    EXPECT_FALSE(state[DataOutputBTN].Enabled);
    EXPECT_EQ(state.Message, "");
}

TEST_F(Wizard, NoDataOutputsIsValid) {
    // With no data-output list at all the step counts as done.
    document_.Actuators.reset();
    const zel::WizardState state = zel::UpdateConfigPageButtons(input_);
    EXPECT_EQ(state[DataOutputBTN].Mark, StepMark::Navy);
    EXPECT_TRUE(state[SaveConfigurationBTN].Enabled);
}

TEST_F(Wizard, AFailingDataOutputIsShown) {
    // Only the non-analog outputs are broken, so the failure belongs to the data outputs step and
    // the analogue step is closed behind it.
    for (TZelActuator& output : document_.Actuators->Items())
        if (output.Type != "analog") output.Driver = "NOSUCH";
    const zel::WizardState state = zel::UpdateConfigPageButtons(input_);
    EXPECT_EQ(state[DataOutputBTN].Mark, StepMark::Red);
    EXPECT_NE(state.Message, "");
    EXPECT_FALSE(state[AnalogueOutputBTN].Enabled);
    EXPECT_FALSE(state[SaveConfigurationBTN].Enabled);
}

// A mask with a modem definition for the GSM board, no drivers: every item step passes.
TEST(WizardModem, TheModemNeedsABoardItsDefinitionSupports) {
    zel::sim::GlobalsGuard globals;
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(zel::sim::WriteTempFile(
        "<zelprogrammer major='2' minor='1'><devicemasks><devicemask devicetype='ZEL93II' "
        "major='1' minor='0' minormax='9'><parameters><parameter id='HARDWARE' name='Hardware' "
        "type='group'><parameters><parameter id='MODEM' name='Modem' type='string' "
        "optionboards='GSM'/></parameters></parameter></parameters></devicemask></devicemasks>"
        "</zelprogrammer>")));
    struct Case {
        const char* type;
        // Null: no option board fitted.
        const char* board;  // null: none
        bool modem;
        bool alarms;
    };
    // ZEL93II gets modem and alarm pages only with the GSM board the definition names; ZEL717 has
    // alarms without a modem; ZEL70 gets both with no board.
    const Case cases[] = {
        {"ZEL93II", "GSM", true, true},     {"ZEL93II", "IO", false, false},
        {"ZEL93II", nullptr, false, false}, {"ZEL717", nullptr, false, true},
        {"ZEL70", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " board " << (c.board ? c.board : "-"));
        TZelConfigXml document;
        document.SetDeviceType(c.type, 1, 0);
        if (c.board != nullptr) zel::test::FitOptionBoard(document, c.board);
        zel::WizardInput input;
        input.Document = &document;
        // Every case uses the catalogue's single device mask, whatever the document's device type.
        input.Mask = catalogue.DeviceMasks->First();
        input.Station = {true, "North", "1"};
        // One row in each item list, so the item steps pass and only the modem and group pages
        // differ between cases.
        input.SensorRows = input.ParameterRows = input.TagRows = 1;
        input.TimeSyncRows = 1;
        // Two TCP/IP rows make the TCP/IP list visible.
        input.TcpIpRows = 2;
        const zel::WizardState state = zel::UpdateConfigPageButtons(input);
        EXPECT_EQ(state[ModemBTN].Enabled, c.modem);
        EXPECT_EQ(state[AlarmHandlingBTN].Enabled, c.alarms);
        // The group pages follow their lists' rows.
        EXPECT_TRUE(state[TimeSyncSettingsBTN].Enabled);
        EXPECT_TRUE(state.TcpIpListVisible);
        EXPECT_FALSE(state[DialOutCommunicationBTN].Enabled);
        EXPECT_FALSE(state[PlanDeploymentBTN].Enabled);
        EXPECT_FALSE(state[AutoUpgradeSettingsBTN].Enabled);
        EXPECT_FALSE(state[AnalogueOutputBTN].Enabled);  // no analogue driver
        EXPECT_TRUE(state[SaveConfigurationBTN].Enabled);
    }
}

}  // namespace
