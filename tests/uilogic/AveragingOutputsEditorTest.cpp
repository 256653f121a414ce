// The averaging dialog's rules: outputs ticked in pairs from the top, the pair's input made
// and removed with them, the refusals, the references removed from data outputs and alarms,
// and OK storing the ticked outputs or removing the calculation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/logic/AveragingOutputsEditor.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarm.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalOutputDriver.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::AveragingOutputsEditor;
using zel::test::DialogWorld;

// Walks a sibling chain through Next and appends each id followed by ';'. An empty list gives ""
// and two nodes give, for example, "1;3;".
std::string Ids(const TZelXmlNode* head) {
    std::string ids;
    for (; head != nullptr; head = head->Next.get()) ids += head->Id + ";";
    return ids;
}

// "Row states": one letter per row, upper case when ticked, '-' when disabled.
std::string States(const AveragingOutputsEditor& editor) {
    std::string states;
    for (const zel::AveragingRow& row : editor.Rows())
        states += !row.Enabled ? (row.Checked ? '#' : '-') : (row.Checked ? 'X' : 'o');
    return states;
}

// Driver "MID": outputs "0" to "3" (pairs fed by inputs "1" and "2"), a sample count.
class AveragingOutputsTest : public ::testing::Test {
protected:
    // The sample count defaults to "6" and must lie in 1..100, which AFailedOk uses. Sensor Tank's
    // output 1 is what "sensor.1.1" refers to. Calculation 5 uses driver MID and calculation 6
    // named Sum serves as a second calculation. The actuator and alarm lists start empty.
    AveragingOutputsTest() {
        TZelCalculationDriver& driver = world.AddAveragingDriver();
        driver.Parameters = std::make_unique<TZelDeviceParameters>();
        TZelDeviceParameter& samples =
            DialogWorld::Define(*driver.Parameters, "1", "Samples", "number", "6");
        samples.MinRange = 1;
        samples.MaxRange = 100;
        samples.HasMinRange = samples.HasMaxRange = true;

        TZelSensor& tank = world.AddSensor("1", "A", "Tank");
        DialogWorld::AddSensorInput(tank, "1", "AI", "AI1");
        DialogWorld::AddOutput(tank, "1", "Level");
        mean = &world.AddCalculation("5", "MID", "Means");
        sum = &world.AddCalculation("6", "S", "Sum");
        world.document.Actuators = std::make_unique<TZelActuators>();
        world.document.Alarms = std::make_unique<TZelAlarms>();
    }

    // For the n-th reference, adds input n holding it and an output with the same id n. Removing a
    // reference should then take input n and output n together, as the unticking test checks.
    TZelActuator& AddDataOutput(const char* id, const char* type,
                                std::initializer_list<const char*> references) {
        auto item = std::make_unique<TZelActuator>();
        item->Id = id;
        item->Type = type;
        TZelActuator& added = *world.document.Actuators->Add(std::move(item));
        int n = 0;
        for (const char* reference : references) {
            const std::string inputId = std::to_string(++n);
            DialogWorld::AddInput(added, inputId, reference);
            if (!added.Outputs) added.Outputs = std::make_unique<TZelActuatorOutputs>();
            auto output = std::make_unique<TZelActuatorOutput>();
            output->Id = inputId;
            added.Outputs->Add(std::move(output));
        }
        return added;
    }
    // Adds an alarm whose single input "1" holds the given reference.
    void AddAlarm(const char* id, const char* reference) {
        auto alarm = std::make_unique<TZelAlarm>();
        alarm->Id = id;
        DialogWorld::AddInput(*world.document.Alarms->Add(std::move(alarm)), "1", reference);
    }

    DialogWorld world;
    TZelCalculation* mean = nullptr;
    TZelCalculation* sum = nullptr;
};

TEST_F(AveragingOutputsTest, TicksAndUnticksInPairs) {
    AveragingOutputsEditor editor(world.Context(), *mean);
    // Only rows 0 and 1 start enabled. Rows 2 and 3 form the next pair and stay closed until a row
    // of the first pair is ticked.
    EXPECT_EQ(States(editor), "oo--");
    EXPECT_EQ(editor.Rows()[0].Text, "Mean 0");

    struct Step {
        int row;
        bool tick;
        bool done;
        const char* message;  // part of the message; "" for none
        bool pick;
        const char* states;
        const char* inputs;
    };
    const Step steps[] = {
        {0, true, true, "", true, "Xooo", "1;"},    // the pair's input is made, source picked
        {1, true, true, "", false, "XXoo", "1;"},   // the input is there already
        {0, false, true, "", false, "oXoo", "1;"},  // the other row keeps the input
        {1, false, true, "", false, "oo--", ""},    // both off: input gone, next pair closed
        {2, true, false, "", false, "oo--", ""},    // a closed pair cannot be ticked
        {1, true, true, "", true, "oXoo", "1;"},
        {2, true, true, "", true, "oXXo", "1;2;"},
        {1, false, false, "DELETE_FROM_END_OF_LIST", false, "oXXo", "1;2;"},
        {3, true, true, "", false, "oXXX", "1;2;"},
        {2, false, true, "", false, "oXoX", "1;2;"},
    };
    // Each step checks the whole effect of one toggle. Ticking makes the pair's input (input 1 for
    // rows 0-1, input 2 for rows 2-3) if it is missing, and only then asks to pick a source.
    // Unticking the last row of a pair removes its input and closes the next pair. Emptying pair 1
    // while pair 2 is ticked is refused.
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "row " << step.row << (step.tick ? " on" : " off"));
        const AveragingOutputsEditor::Toggle toggle = editor.SetChecked(step.row, step.tick);
        EXPECT_EQ(toggle.Done, step.done);
        if (*step.message == '\0')
            EXPECT_EQ(toggle.Message, "");
        else
            EXPECT_NE(toggle.Message.find(step.message), std::string::npos) << toggle.Message;
        EXPECT_EQ(toggle.PickSource, step.pick);
        EXPECT_EQ(States(editor), step.states);
        EXPECT_EQ(Ids(mean->Inputs->Child.get()), step.inputs);
    }

    // A picked source shows in both rows of the pair.
    std::unique_ptr<TZelInternalInput> source = editor.SourceCopy(1);
    ASSERT_NE(source, nullptr);
    source->Input = "sensor.1.1";
    editor.StoreSource(1, *source);
    EXPECT_EQ(editor.Rows()[0].Text.rfind("Mean 0; Tank;", 0), 0u) << editor.Rows()[0].Text;
    EXPECT_EQ(editor.Rows()[1].Text.rfind("Mean 1; Tank;", 0), 0u) << editor.Rows()[1].Text;
    EXPECT_EQ(editor.SourceCopy(0), nullptr);  // not ticked

    // OK stores the ticked outputs, in row order.
    const AcceptResult result = editor.Accept();
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_FALSE(editor.Removed());
    EXPECT_EQ(Ids(mean->Outputs->Child.get()), "1;3;");
}

TEST_F(AveragingOutputsTest, UntickingRemovesTheReferencesOrIsRefusedWhileACalculationUsesIt) {
    {
        AveragingOutputsEditor editor(world.Context(), *mean);
        editor.SetChecked(0, true);
        editor.SetChecked(1, true);
        ASSERT_TRUE(editor.Accept().IsAccepted());
    }
    // The references to output 1 of calculation 5 differ in letter case on purpose. The checks
    // below show that every spelling is matched.
    DialogWorld::AddInput(*sum, "1", "CALCULATION.5.1");              // case does not matter
    AddDataOutput("1", "log", {"calculation.5.1"});                   // loses its only input: goes
    AddDataOutput("2", "analog", {"calculation.5.1", "sensor.1.1"});  // loses a pair
    AddDataOutput("3", "log", {"sensor.1.1"});                        // untouched
    AddAlarm("1", "calculation.5.1");
    AddAlarm("2", "sensor.1.1");
    AddAlarm("3", "Calculation.5.1");

    AveragingOutputsEditor editor(world.Context(), *mean);
    EXPECT_EQ(States(editor), "XXoo");
    // Output 1 is used by calculation Sum, so unticking row 1 is refused. The message names Sum
    // and no row changes.
    AveragingOutputsEditor::Toggle refused = editor.SetChecked(1, false);
    EXPECT_FALSE(refused.Done);
    EXPECT_NE(refused.Message.find("PARAMETER_IS_USED_BY_CALCULATION"), std::string::npos);
    EXPECT_NE(refused.Message.find("Sum"), std::string::npos);
    EXPECT_EQ(States(editor), "XXoo");

    // Once Sum no longer uses it, unticking goes through. Data output 1 loses its only input and
    // is removed, data output 2 keeps input and output "2", and alarms 1 and 3 are removed.
    sum->Inputs.reset();
    EXPECT_TRUE(editor.SetChecked(1, false).Done);
    EXPECT_EQ(Ids(world.document.Actuators->Child.get()), "2;3;");
    const auto& analog = *world.document.Actuators->First();
    EXPECT_EQ(Ids(analog.Inputs->Child.get()), "2;");
    EXPECT_EQ(Ids(analog.Outputs->Child.get()), "2;");
    EXPECT_EQ(Ids(world.document.Alarms->Child.get()), "2;");
}

// With no row ticked, OK removes calculation 5 itself and reports Removed, leaving only
// calculation 6.
TEST_F(AveragingOutputsTest, OkWithNothingTickedRemovesTheCalculation) {
    AveragingOutputsEditor editor(world.Context(), *mean);
    const AcceptResult result = editor.Accept();
    EXPECT_TRUE(result.IsAccepted());
    EXPECT_TRUE(editor.Removed());
    EXPECT_EQ(Ids(world.document.Calculations->Child.get()), "6;");
}

// A driver id of "GONE" gives no rows, and OK fails instead of treating the empty list as nothing
// ticked, so the calculation stays.
TEST_F(AveragingOutputsTest, AnEmptyListIsNoReasonToRemove) {
    mean->Driver = "GONE";
    AveragingOutputsEditor editor(world.Context(), *mean);
    EXPECT_TRUE(editor.Rows().empty());
    const AcceptResult result = editor.Accept();
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_FALSE(editor.Removed());
    EXPECT_EQ(Ids(world.document.Calculations->Child.get()), "5;6;");
}

// A sample count of "0" is below the range, so OK fails, yet output "0" is already stored. The
// rows rebuilt from the stored outputs still show row 0 ticked, and a valid count then lets OK
// succeed.
TEST_F(AveragingOutputsTest, AFailedOkRebuildsTheListFromTheStoredOutputs) {
    AveragingOutputsEditor editor(world.Context(), *mean);
    editor.SetChecked(0, true);
    mean->Parameters->First()->Value = "0";  // below the sample count's range
    EXPECT_EQ(editor.Accept().Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(Ids(mean->Outputs->Child.get()), "0;");
    EXPECT_EQ(States(editor), "Xooo");
    mean->Parameters->First()->Value = "3";
    EXPECT_TRUE(editor.Accept().IsAccepted());
}

}  // namespace
