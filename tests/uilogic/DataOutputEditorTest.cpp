// The data-output dialog's rules: rates, the output's choices and code, the open and fixed
// inputs lists, and OK.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/logic/DataOutputEditor.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelInternalInputDriver.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::DataOutputEditor;
using zel::test::DialogWorld;

// Same flattening as for calculations, for an actuator's inputs: "id:source" in stored order,
// empty when there are none.
std::vector<std::string> InputsOf(const TZelActuator& item) {
    std::vector<std::string> inputs;
    if (item.Inputs)
        for (const TZelInternalInput& input : item.Inputs->Items())
            inputs.push_back(input.Id + ":" + input.Input);
    return inputs;
}

// A tank (driver A, outputs 1 and 2), a counter (D) and a sum (S) to take inputs from; the
// mask gets an open-list driver "T" (first input "*") besides the relay driver "O".
class DataOutputEditorTest : public ::testing::Test {
protected:
    // Together these give four sources: tank outputs 1 and 2, counter output 1 and sum output 1.
    // These are what AddAllInputs numbers in document order.
    DataOutputEditorTest() {
        TZelSensor& tank = world.AddSensor("1", "A", "Tank");
        DialogWorld::AddSensorInput(tank, "1", "AI", "AI1");
        DialogWorld::AddOutput(tank, "1", "Level");
        DialogWorld::AddOutput(tank, "2", "Temp");
        TZelSensor& counter = world.AddSensor("2", "D", "Counter");
        DialogWorld::AddSensorInput(counter, "1", "DI", "DI1");
        DialogWorld::AddOutput(counter, "1", "Count");
        TZelCalculation& sum = world.AddCalculation("1", "S", "Sum");
        DialogWorld::AddOutput(sum, "1", "Total");

        world.AddTransferDriver();
        // The document starts each test with an empty actuator list for AddDataOutput to fill.
        world.document.Actuators = std::make_unique<TZelActuators>();
    }

    // Adds a data output named "Output <id>" with its normal and alarm intervals in seconds (60
    // and 10 unless given). The later rate test reads 1200 as 20 minutes.
    TZelActuator& AddDataOutput(const char* id, const char* driver, float normal = 60,
                                float alarm = 10) {
        TZelActuator& item = world.AddDataOutput(id, driver, std::string("Output ") + id);
        item.NormalInterval = normal;
        item.AlarmInterval = alarm;
        return item;
    }

    DialogWorld world;
};

// Driver T's list is open. Inputs stay in stored order, so row 1 is input "1:sensor.2.1" even
// though its id is lower than row 0's.
TEST_F(DataOutputEditorTest, AnOpenListAddsAndRemoves) {
    TZelActuator& transfer = AddDataOutput("1", "T");
    DialogWorld::AddInput(transfer, "2", "sensor.1.2");
    DialogWorld::AddInput(transfer, "1", "sensor.2.1");
    DataOutputEditor editor(world.Context(), transfer);
    EXPECT_TRUE(editor.InputsShown);
    EXPECT_TRUE(editor.InputButtonsShown);
    EXPECT_EQ(editor.Inputs.Rows().size(), 2u);

    // A new input: one above every id of the list, its source still to be picked.
    EXPECT_EQ(editor.Inputs.AddInput(), 2);
    EXPECT_EQ(InputsOf(transfer), (std::vector<std::string>{"2:sensor.1.2", "1:sensor.2.1", "3:"}));
    EXPECT_EQ(editor.Inputs.Rows()[2].Key, "3");

    // Remove takes the chosen row's own input.
    EXPECT_TRUE(editor.Inputs.RemoveInput(1));
    EXPECT_EQ(InputsOf(transfer), (std::vector<std::string>{"2:sensor.1.2", "3:"}));
    EXPECT_TRUE(editor.Inputs.RemoveInput(0));
    EXPECT_FALSE(editor.Inputs.RemoveInput(0));  // the last one stays
    EXPECT_EQ(InputsOf(transfer), (std::vector<std::string>{"3:"}));

    // Add all: one per output, numbered in document order.
    editor.Inputs.AddAllInputs();
    EXPECT_EQ(InputsOf(transfer), (std::vector<std::string>{"1:sensor.1.1", "2:sensor.1.2",
                                                            "3:sensor.2.1", "4:calculation.1.1"}));
    EXPECT_EQ(editor.Inputs.Rows().size(), 4u);
    // An empty code is accepted for driver T.
    const AcceptResult result = editor.Accept("");
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
}

// Source "sensor.9.9" names no sensor of the document. The editor removes it while being built, so
// both the rows and the stored list are empty before any call.
TEST_F(DataOutputEditorTest, ASingleFailingInputOfAnOpenListIsDropped) {
    TZelActuator& transfer = AddDataOutput("1", "T");
    DialogWorld::AddInput(transfer, "1", "sensor.9.9");
    DataOutputEditor editor(world.Context(), transfer);
    EXPECT_TRUE(editor.Inputs.Rows().empty());
    EXPECT_TRUE(InputsOf(transfer).empty());
    // The first one added becomes input "1".
    EXPECT_EQ(editor.Inputs.AddInput(), 0);
    EXPECT_EQ(InputsOf(transfer), (std::vector<std::string>{"1:"}));
}

TEST_F(DataOutputEditorTest, AFixedListFollowsTheDriver) {
    // Driver O: one input "1" on "sensor.D.*", output DO1 or DO2, mode PULSE; code "O...".
    TZelActuator& relay = AddDataOutput("1", "O");
    DialogWorld::AddInput(relay, "7", "sensor.1.1");
    DataOutputEditor editor(world.Context(), relay);
    EXPECT_FALSE(editor.InputButtonsShown);
    // Stored input 7 on the tank is replaced by id 1 on the counter's output, the only source the
    // driver's "sensor.D.*" admits. AddInput returns -1 because a fixed list takes no additions.
    EXPECT_EQ(InputsOf(relay), (std::vector<std::string>{"1:sensor.2.1"}));
    EXPECT_EQ(editor.Inputs.AddInput(), -1);
    // The first output was made from the driver.
    ASSERT_NE(relay.Outputs, nullptr);
    EXPECT_EQ(relay.Outputs->First()->Terminal, "DO1");
    EXPECT_EQ(editor.Terminal.Entries.size(), 2u);
    EXPECT_EQ(editor.Terminal.SelectedKey(), "DO1");
    EXPECT_EQ(editor.Mode.SelectedKey(), "PULSE");
    EXPECT_FALSE(editor.BaudRate.State.Shown);
    EXPECT_TRUE(editor.OutputRowShown);
}

// CodeSize 4 counts the device's zero byte, so the code keeps 3 characters. That cut applies both
// to the stored name shown ("O12345" → "O12") and to the typed text on Accept ("O9876" → "O98").
TEST_F(DataOutputEditorTest, TheCodeIsCutToTheDevicesField) {
    world.document.CodeSize = 4;
    TZelActuator& relay = AddDataOutput("1", "O");
    relay.Outputs = std::make_unique<TZelActuatorOutputs>();
    auto output = std::make_unique<TZelActuatorOutput>();
    output->Id = "1";
    output->Name = "O12345";
    output->TerminalType = "DO";
    output->Terminal = "DO2";
    output->TerminalMode = "PULSE";
    relay.Outputs->Add(std::move(output));
    DataOutputEditor editor(world.Context(), relay);
    EXPECT_EQ(editor.CodeText, "O12");
    EXPECT_TRUE(editor.CodeShown);
    editor.Accept("O9876");
    EXPECT_EQ(relay.Outputs->First()->Name, "O98");
}

// Accepting an empty code stores an empty name. A later editor still shows the code field, so the
// code can be typed again.
TEST_F(DataOutputEditorTest, AnEmptiedCodeCanBeTypedAgain) {
    // Driver O's output definition gives the code letter "O".
    TZelActuator& relay = AddDataOutput("1", "O", 60, 30);
    {
        DataOutputEditor editor(world.Context(), relay);
        ASSERT_TRUE(editor.CodeShown);
        editor.Accept("");
        EXPECT_EQ(relay.Outputs->First()->Name, "");
    }
    DataOutputEditor again(world.Context(), relay);
    EXPECT_EQ(again.CodeText, "");
    EXPECT_TRUE(again.CodeShown);
    again.Accept("O4");
    EXPECT_EQ(relay.Outputs->First()->Name, "O4");
}

// A normal interval of 7 s matches no rate entry, so nothing is selected. Accept then fails with
// exactly RATE_NOT_CHOSEN.
TEST_F(DataOutputEditorTest, MissingRatesAreRefusedByNameAndCleared) {
    TZelActuator& relay = AddDataOutput("1", "O", 7, 30);
    DataOutputEditor editor(world.Context(), relay);
    EXPECT_TRUE(editor.NormalRateShown && editor.AlarmRateShown);
    EXPECT_FALSE(editor.NormalRate.Rate.HasSelection());  // 7 s is no choice
    AcceptResult missing = editor.Accept("O1");
    EXPECT_EQ(missing.Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(missing.Text, "RATE_NOT_CHOSEN");
    editor.NormalRate.ChooseUnit(1);
    editor.NormalRate.ChooseRate(9);  // 20 minutes
    editor.AlarmRate.ClearRate();
    // The normal rate is now chosen but the alarm rate was cleared, so Accept fails again. The
    // stored interval stays 7, showing that a failed Accept writes no rate.
    missing = editor.Accept("O1");
    EXPECT_EQ(missing.Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(missing.Text, "RATE_NOT_CHOSEN");
    EXPECT_FLOAT_EQ(relay.NormalInterval, 7);  // nothing stored
    editor.AlarmRate.ChooseRate(12);           // 30 s
    const AcceptResult result = editor.Accept("O1");
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
    // 20 minutes is stored as 20 × 60 = 1200 s, and 30 s as 30.
    EXPECT_FLOAT_EQ(relay.NormalInterval, 1200);
    EXPECT_FLOAT_EQ(relay.AlarmInterval, 30);
}

// Both loop passes add to one document, hence the different ids. The normal rate offers 3 units
// either way, while the alarm rate gets a fourth unit, None, only on family 4.
TEST_F(DataOutputEditorTest, NoAlarmRateOnlyOnFamily4) {
    for (const int family : {2, 4}) {
        SCOPED_TRACE(family);
        world.document.DeviceFamily = family;
        TZelActuator& relay = AddDataOutput(family == 2 ? "1" : "2", "O", 60, 0);
        DataOutputEditor editor(world.Context(), relay);
        EXPECT_EQ(editor.NormalRate.Unit.Entries.size(), 3u);
        EXPECT_EQ(editor.AlarmRate.Unit.Entries.size(), family == 4 ? 4u : 3u);
        if (family == 4) {
            // On family 4 an alarm interval of 0 maps to None, with no rate entries. Accept stores
            // 0 and leaves the normal 60 as it was.
            EXPECT_EQ(editor.AlarmRate.ChosenUnit(), zel::RateUnit::None);
            EXPECT_TRUE(editor.AlarmRate.Rate.Entries.empty());
            editor.Accept("O1");  // the check may fail; the rates are not refused
            EXPECT_FLOAT_EQ(relay.AlarmInterval, 0);
            EXPECT_FLOAT_EQ(relay.NormalInterval, 60);
        } else {
            // On family 2 the same 0 lands under Seconds, and Accept fails.
            EXPECT_EQ(editor.AlarmRate.ChosenUnit(), zel::RateUnit::Seconds);
            EXPECT_EQ(editor.Accept("O1").Outcome, AcceptResult::Kind::Failed);
        }
    }
}

TEST_F(DataOutputEditorTest, ALoggerWithoutAlarmRateAndTheLogGuard) {
    // Driver G: type "log", no alarm rate, two fixed inputs.
    TZelActuator& logger = AddDataOutput("1", "G", 600, 0);
    logger.Type = "log";
    DataOutputEditor editor(world.Context(), logger);
    EXPECT_FALSE(editor.AlarmRateShown);
    EXPECT_FALSE(editor.InputButtonsShown);
    EXPECT_FALSE(editor.Inputs.Editable());
    // The entry is indexed directly, so the editor must have selected one. 600 s shows as "10",
    // ten of the chosen unit.
    EXPECT_EQ(editor.NormalRate.Rate.Entries[editor.NormalRate.Rate.Selected].Text, "10");
    const AcceptResult result = editor.Accept("");
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
}

// An unknown driver id leaves the inputs and parameters as stored and hides the inputs. Accept
// fails and names DOESNT_EXIST, and the normal interval stays 60.
TEST_F(DataOutputEditorTest, ADriverTheMaskLacksKeepsEverything) {
    TZelActuator& ghost = AddDataOutput("1", "GONE");
    DialogWorld::AddInput(ghost, "1", "sensor.1.1");
    DialogWorld::AddParameter(ghost, "X", "1");
    DataOutputEditor editor(world.Context(), ghost);
    EXPECT_FALSE(editor.InputsShown);
    EXPECT_EQ(InputsOf(ghost), (std::vector<std::string>{"1:sensor.1.1"}));
    EXPECT_NE(ghost.Parameters, nullptr);
    const AcceptResult result = editor.Accept("");
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_NE(result.Text.find("DOESNT_EXIST"), std::string::npos) << result.Text;
    EXPECT_FLOAT_EQ(ghost.NormalInterval, 60);
}

}  // namespace
