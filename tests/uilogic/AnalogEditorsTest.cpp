// The analog dialogs' rules: mode names, the range through two points, the analog-input
// settings and the analog-output terminal choice.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/logic/AnalogInputEditor.h"
#include "dialogs/logic/AnalogOutputEditor.h"
#include "dialogs/logic/AnalogRange.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelHardware.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelTerminalType.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::AnalogMode;
using zel::ComboChoices;
using zel::ParseModeName;
using zel::TwoPointRange;
using zel::test::DialogWorld;

// Collects the keys of a combo's entries in list order, so a test can compare the offered choices
// as one vector.
std::vector<std::string> Keys(const ComboChoices& choices) {
    std::vector<std::string> keys;
    for (const zel::ComboEntry& entry : choices.Entries) keys.push_back(entry.Key);
    return keys;
}

TEST(ParseModeName, SpanAndUnit) {
    struct Case {
        const char* name;
        double min, max;
        const char* unit;
    };
    const Case cases[] = {
        {"4..20 mA", 4, 20, "mA"},
        {"0..2.5 V;differential", 0, 2.5, "V"},
        {"-10..10 V", -10, 10, "V"},
        {"0..10V", 0, 10, "0..10V"},     // no blank, no ';': the whole name
        {"0..10;x", 0, 10, "0..10"},     // no blank: up to the ';'
        {"..5 V", 0, 5, "V"},            // an empty number is 0
        {"4..mA range", 4, 0, "range"},  // no number after "..": 0
        {"Counter", 0, 0, "Counter"},    // no ".." at all
        {"1.5..3,5 V", 1.5, 3, "V"},     // '.' is the point, ',' ends the number
        {"", 0, 0, ""},
    };
    // SCOPED_TRACE tags each failure with the mode name, since all cases run inside one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalogMode mode = ParseModeName(c.name);
        EXPECT_DOUBLE_EQ(mode.Min, c.min);
        EXPECT_DOUBLE_EQ(mode.Max, c.max);
        EXPECT_EQ(mode.Unit, c.unit);
    }
}

// p1/p2 are parameter values and a1/a2 the analog values they belong to. The line through both
// points is read at the mode's ends, 4 and 20 mA. Example: (8 mA, 2.5) and (16 mA, 7.5) give 5/8
// per mA, so 4 mA maps to 2.5 - 4*5/8 = 0 and 20 mA to 2.5 + 12*5/8 = 10.
TEST(TwoPointRange, TheLineThroughTwoPoints) {
    const AnalogMode mA{4, 20, "mA"};
    struct Case {
        double p1, p2, a1, a2;
        float min, max;
    };
    const Case cases[] = {
        {0, 10, 4, 20, 0, 10},     // the points as the dialog shows them
        {2.5, 7.5, 8, 16, 0, 10},  // two inner points, same line
        {10, 0, 4, 20, 10, 0},     // a falling line
        {7.5, 2.5, 16, 8, 0, 10},  // points given in the other order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << " " << c.p2 << " " << c.a1 << " " << c.a2);
        const auto range = TwoPointRange(c.p1, c.p2, c.a1, c.a2, mA);
        ASSERT_TRUE(range.has_value());
        EXPECT_FLOAT_EQ(range->Min, c.min);
        EXPECT_FLOAT_EQ(range->Max, c.max);
    }
    // No range comes back in three cases. Equal analog values fix no line. A spread of 1e38 over
    // 0.000001 mA reaches values past the float range at the ends. A NaN point also yields
    // nothing.
    EXPECT_FALSE(TwoPointRange(0, 10, 12, 12, mA).has_value());         // equal analog values
    EXPECT_FALSE(TwoPointRange(0, 1e38, 4, 4.000001, mA).has_value());  // beyond a float
    EXPECT_FALSE(TwoPointRange(0, std::numeric_limits<double>::quiet_NaN(), 4, 20, mA).has_value());
}

// Sensor driver N: inputs "1" (AIN1, free range) and "2" (AIN2, fixed -40..60) on the analog
// channels, and "3" on a digital input. The channels' mode "V" is "0..10 V".
class AnalogSettingsTest : public ::testing::Test {
protected:
    // Both analog inputs start in mode "V" with a stored range of 0..5. Input "1" gets terminal
    // AIN1 and input "2" gets AIN2. Input "3" is digital and serves as a non-analog case.
    AnalogSettingsTest() {
        sensor = &world.AddSensor("1", "N", "Pair");
        for (const char* id : {"1", "2"}) {
            TZelSensorInput& input = DialogWorld::AddSensorInput(
                *sensor, id, "AIN", id == std::string("1") ? "AIN1" : "AIN2");
            input.TerminalMode = "V";
            input.MinRange = 0;
            input.MaxRange = 5;
        }
        DialogWorld::AddSensorInput(*sensor, "3", "DI", "DI2");
    }
    // Looks an input up by id among the sensor's children and dereferences the result, so only ids
    // added by the fixture may be passed.
    TZelSensorInput& Input(const char* id) {
        return *static_cast<TZelSensorInput*>(
            TZelXmlNode::FindById(sensor->Inputs->Child.get(), id));
    }

    DialogWorld world;
    TZelSensor* sensor = nullptr;
};

// With exactly one terminal allowed, the combo lists it, selects it and is disabled. DeviceFamily
// 1 makes the calibration part visible; the fixture's default family hides it, as
// Family2HidesCalibration checks.
TEST_F(AnalogSettingsTest, ASingleTerminalIsChosenAndTheRangeIsFree) {
    Input("1").AutoCalibration = true;
    Input("1").InitialValue = 2.5f;
    world.document.DeviceFamily = 1;
    zel::AnalogSettingsEditor editor(world.Context(), *sensor, "1");
    ASSERT_TRUE(editor.Found());
    EXPECT_EQ(Keys(editor.Terminal), (std::vector<std::string>{"AIN1"}));
    EXPECT_EQ(editor.Terminal.SelectedKey(), "AIN1");
    EXPECT_FALSE(editor.Terminal.State.Enabled);
    EXPECT_EQ(editor.Mode.SelectedKey(), "V");
    EXPECT_FALSE(editor.RangeFixed);
    EXPECT_EQ(editor.MinText, "0");
    EXPECT_EQ(editor.MaxText, "5");
    EXPECT_TRUE(editor.AutoCalibration);
    EXPECT_EQ(editor.InitialText, "2.5");
    EXPECT_TRUE(editor.CalibrationShown);

    // Accept takes the texts for min, max and initial value plus the auto-calibration flag, and
    // writes them as floats into the stored input.
    const AcceptResult result = editor.Accept("1", "9.5", "3", true);
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_FLOAT_EQ(Input("1").MinRange, 1);
    EXPECT_FLOAT_EQ(Input("1").MaxRange, 9.5f);
    EXPECT_FLOAT_EQ(Input("1").InitialValue, 3);
    EXPECT_TRUE(Input("1").AutoCalibration);
}

// Input "2" has a fixed range, so the editor ignores the stored auto-calibration and initial
// value. It shows them as off and empty.
TEST_F(AnalogSettingsTest, AFixedRangeDisablesRangeAndCalibration) {
    Input("2").AutoCalibration = true;
    Input("2").InitialValue = 7;
    zel::AnalogSettingsEditor editor(world.Context(), *sensor, "2");
    ASSERT_TRUE(editor.Found());
    EXPECT_TRUE(editor.RangeFixed);
    EXPECT_FALSE(editor.AutoCalibration);
    EXPECT_EQ(editor.InitialText, "");
    // Passing the shown texts back unchanged stores an empty initial value as 0 and clears
    // auto-calibration, so a fixed-range input loses both settings on OK.
    editor.Accept(editor.MinText, editor.MaxText, "", false);
    EXPECT_FLOAT_EQ(Input("2").InitialValue, 0);
    EXPECT_FALSE(Input("2").AutoCalibration);
}

TEST_F(AnalogSettingsTest, Family2HidesCalibration) {
    EXPECT_FALSE(zel::AnalogSettingsEditor(world.Context(), *sensor, "1").CalibrationShown);
}

// The mode list comes from the input definition's TerminalModes ("V,MA"). Choosing a terminal
// leaves that list unchanged and enabled.
TEST_F(AnalogSettingsTest, ATerminalChangeOffersTheModesOfThisInputsDefinition) {
    // A second mode that only input "2" may use.
    TZelTerminalType& channels = *world.mask->FindTerminalType("AIN");
    auto current = std::make_unique<TZelTerminalMode>();
    current->Id = "MA";
    current->Name = "4..20 mA";
    channels.Modes->Add(std::move(current));
    TZelSensorDriver& driver = *world.mask->FindSensorDriver("N");
    auto* second =
        static_cast<TZelSensorInputDriver*>(TZelXmlNode::FindById(driver.Inputs->Child.get(), "2"));
    second->Terminals = "AIN1,AIN2";
    second->TerminalModes = "V,MA";

    zel::AnalogSettingsEditor editor(world.Context(), *sensor, "2");
    EXPECT_EQ(Keys(editor.Mode), (std::vector<std::string>{"V", "MA"}));
    editor.ChooseTerminal(0);
    EXPECT_EQ(Keys(editor.Mode), (std::vector<std::string>{"V", "MA"}));
    EXPECT_TRUE(editor.Mode.State.Enabled);
}

// Stored values that match no entry are replaced because the single terminal and mode are
// preselected. Accept therefore writes AIN1 and V over AIN9 and X.
TEST_F(AnalogSettingsTest, UnfinishedChoicesAreRefusedSilently) {
    Input("1").TerminalMode = "X";  // the single mode "V" is chosen anyway
    Input("1").Terminal = "AIN9";   // the single terminal as well
    zel::AnalogSettingsEditor editor(world.Context(), *sensor, "1");
    EXPECT_TRUE(editor.Accept("0", "1", "", false).IsAccepted());
    EXPECT_EQ(Input("1").Terminal, "AIN1");
    EXPECT_EQ(Input("1").TerminalMode, "V");

    // Clearing the mode selection makes both Accept and PrepareCalculate return Refused rather
    // than Failed. Refused carries no error report.
    editor.ChooseMode(-1);
    EXPECT_EQ(editor.Accept("0", "1", "", false).Outcome, AcceptResult::Kind::Refused);
    EXPECT_EQ(editor.PrepareCalculate("0", "1").Outcome, AcceptResult::Kind::Refused);
}

// Three ways to have no analog input behind the id. In each, the editor is empty and Accept fails
// with a message. The stored max of 5 shows that nothing was written.
TEST_F(AnalogSettingsTest, AValueWithoutAnAnalogInputWritesNothing) {
    struct Case {
        const char* what;
        const char* outputId;
    };
    Input("1").TerminalType = "DI";  // no longer analog
    const Case cases[] = {
        {"an input that is not analog", "1"}, {"a digital input", "3"}, {"no such input", "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zel::AnalogSettingsEditor editor(world.Context(), *sensor, c.outputId);
        EXPECT_FALSE(editor.Found());
        EXPECT_TRUE(editor.Terminal.Entries.empty());
        const AcceptResult result = editor.Accept("1", "2", "", false);
        EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
        EXPECT_FALSE(result.Text.empty());
    }
    EXPECT_FLOAT_EQ(Input("1").MaxRange, 5);

    // A driver id of "GONE" also makes even the otherwise valid input "2" not found.
    sensor->Driver = "GONE";
    EXPECT_FALSE(zel::AnalogSettingsEditor(world.Context(), *sensor, "2").Found());
}

// The dialog shows the stored range against the mode's 0..10 V span.
TEST_F(AnalogSettingsTest, TheRangeDialogDerivesTheRangeFromTwoPoints) {
    Input("1").MaxRange = 10;
    zel::AnalogRangeEditor range(world.mask, *sensor, "1");
    ASSERT_TRUE(range.Found());
    EXPECT_EQ(range.MinParameterText, "0");
    EXPECT_EQ(range.MaxParameterText, "10");
    EXPECT_EQ(range.MinAnalogText, "0");
    EXPECT_EQ(range.MaxAnalogText, "10");
    EXPECT_EQ(range.Mode().Unit, "V");

    // The points as shown leave the range as it is.
    EXPECT_TRUE(range.Accept("0", "10", "0", "10").IsAccepted());
    EXPECT_FLOAT_EQ(Input("1").MinRange, 0);
    EXPECT_FLOAT_EQ(Input("1").MaxRange, 10);

    // The line through (2 V, 1) and (4 V, 3) has slope 1, so 0 V maps to -1 and 10 V to 9.
    EXPECT_TRUE(range.Accept("1", "3", "2", "4").IsAccepted());
    EXPECT_FLOAT_EQ(Input("1").MinRange, -1);
    EXPECT_FLOAT_EQ(Input("1").MaxRange, 9);

    // Equal analog values: refused with both values, the range unchanged.
    const AcceptResult refused = range.Accept("1", "3", "4", "4");
    // A failed Accept leaves the range written by the previous call in place.
    EXPECT_EQ(refused.Outcome, AcceptResult::Kind::Failed);
    EXPECT_NE(refused.Text.find("INVALID_PARAMETER_RANGE"), std::string::npos) << refused.Text;
    EXPECT_NE(refused.Text.find("4 / 4"), std::string::npos) << refused.Text;
    EXPECT_FLOAT_EQ(Input("1").MinRange, -1);
    EXPECT_FLOAT_EQ(Input("1").MaxRange, 9);
}

// Actuator driver Q (analog): its one output definition serves output "1" on the analog
// outputs AO1 and AO2.
class AnalogOutputTest : public ::testing::Test {
protected:
    // AO2 carries option board "RS485", which decides whether it is offered once a hardware list
    // exists. The single output definition allows AO1 and AO2. Output "1" already holds AO1 and
    // output "2" has no terminal.
    AnalogOutputTest() {
        TZelTerminalType& outputs = *world.mask->FindTerminalType("AO");
        auto second = std::make_unique<TZelTerminal>();
        second->Id = "AO2";
        second->Name = "AO 2";
        second->OptionBoards = "RS485";
        outputs.Terminals->Add(std::move(second));
        definition().Terminals = "AO1,AO2";

        world.document.Actuators = std::make_unique<TZelActuators>();
        auto item = std::make_unique<TZelActuator>();
        item->Id = "1";
        item->Driver = "Q";
        item->Name = "Analog output";
        actuator = world.document.Actuators->Add(std::move(item));
        actuator->Outputs = std::make_unique<TZelActuatorOutputs>();
        first = &AddOutput("1", "Q1", "AO1");
        second_ = &AddOutput("2", "Q2", "");
    }
    // The first output definition of driver Q in the mask. The tests change it in place to vary
    // what it serves.
    TZelActuatorOutputDriver& definition() {
        return *world.mask->FindActuatorDriver("Q")->Outputs->First();
    }
    // Appends an output of terminal type AO to the actuator and returns the list's stored object,
    // which later checks read back.
    TZelActuatorOutput& AddOutput(const char* id, const char* name, const char* terminal) {
        auto output = std::make_unique<TZelActuatorOutput>();
        output->Id = id;
        output->Name = name;
        output->TerminalType = "AO";
        output->Terminal = terminal;
        return *actuator->Outputs->Add(std::move(output));
    }

    DialogWorld world;
    TZelActuator* actuator = nullptr;
    TZelActuatorOutput* first = nullptr;
    TZelActuatorOutput* second_ = nullptr;
};

// The editor for output "1" offers AO1 and AO2 and keeps its own AO1 selected.
TEST_F(AnalogOutputTest, TerminalsOfOtherOutputsAndMissingBoardsAreNotOffered) {
    definition().Id = "*";  // serves every output
    zel::AnalogOutputEditor own(world.Context(), *first, *actuator);
    EXPECT_EQ(Keys(own.Terminal), (std::vector<std::string>{"AO1", "AO2"}));
    EXPECT_EQ(own.Terminal.SelectedKey(), "AO1");

    // AO1 belongs to the first output; the one left is offered but not chosen.
    zel::AnalogOutputEditor other(world.Context(), *second_, *actuator);
    // AO1 is taken by output "1", so only AO2 is listed. It stays unselected until ChooseTerminal,
    // and Accept is refused until then.
    EXPECT_EQ(Keys(other.Terminal), (std::vector<std::string>{"AO2"}));
    EXPECT_FALSE(other.Terminal.HasSelection());
    EXPECT_TRUE(other.Terminal.State.Enabled);
    EXPECT_EQ(other.Accept("4", "20").Outcome, AcceptResult::Kind::Refused);
    other.ChooseTerminal(0);
    other.Accept("4", "20");
    EXPECT_EQ(second_->Terminal, "AO2");
    EXPECT_FLOAT_EQ(second_->MaxRange, 20);

    // A fitted board without RS-485: AO2 is gone.
    world.document.Hardware = std::make_unique<TZelHardware>();
    auto board = std::make_unique<TZelOptionBoard>();
    board->Id = "GSM";
    world.document.Hardware->Add(std::move(board));
    EXPECT_EQ(Keys(zel::AnalogOutputEditor(world.Context(), *first, *actuator).Terminal),
              (std::vector<std::string>{"AO1"}));
}

// The definition keeps the id "1", so output "2" has no serving definition. Serving() is null and
// no terminal is offered.
TEST_F(AnalogOutputTest, AnOutputWithoutServingDefinitionOffersNothingAndFails) {
    zel::AnalogOutputEditor editor(world.Context(), *second_,
                                   *actuator);  // the definition serves "1" only
    EXPECT_EQ(editor.Serving(), nullptr);
    EXPECT_TRUE(editor.Terminal.Entries.empty());
    // Accept fails with a message containing DOESNT_EXIST.
    const AcceptResult result = editor.Accept("1", "2");
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_NE(result.Text.find("DOESNT_EXIST"), std::string::npos) << result.Text;
    // The range is written all the same, as OK writes it before the check.
    EXPECT_FLOAT_EQ(second_->MaxRange, 2);
}

// The same editor path accepts output name "Q1". Renaming the output to "X1" makes Accept fail, so
// the output's own validation has the final say.
TEST_F(AnalogOutputTest, TheOutputsOwnCheckDecides) {
    zel::AnalogOutputEditor editor(world.Context(), *first, *actuator);
    const AcceptResult result = editor.Accept("4", "20");
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
    first->Name = "X1";  // family 2: the name must begin with the definition's letter
    EXPECT_EQ(zel::AnalogOutputEditor(world.Context(), *first, *actuator).Accept("4", "20").Outcome,
              AcceptResult::Kind::Failed);
}

}  // namespace
