// The calculation dialog's rules: inputs rebuilt in the driver's order, parameters, and OK
// checking the calculation without its outputs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/logic/CalculationEditor.h"
#include "model/ZelCalculationDriver.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::CalculationEditor;
using zel::test::DialogWorld;
using zel::test::RowsOf;

// Flattens a calculation's inputs into "id:source" strings in stored order, or an empty list when
// it has no inputs, so one comparison checks both the ids and their order.
std::vector<std::string> InputsOf(const TZelCalculation& calculation) {
    std::vector<std::string> inputs;
    if (calculation.Inputs)
        for (const TZelInternalInput& input : calculation.Inputs->Items())
            inputs.push_back(input.Id + ":" + input.Input);
    return inputs;
}

// A tank sensor (driver A) and a counter (driver D) for the sum's inputs to take.
class CalculationEditorTest : public ::testing::Test {
protected:
    // Tank and counter each get one output "1", so their sources read "sensor.1.1" and
    // "sensor.2.1"; the sum is the calculation under test and keeps its own output "1".
    CalculationEditorTest() {
        TZelSensor& tank = world.AddSensor("1", "A", "Tank");
        DialogWorld::AddSensorInput(tank, "1", "AI", "AI1");
        DialogWorld::AddOutput(tank, "1", "Level");
        TZelSensor& counter = world.AddSensor("2", "D", "Counter");
        DialogWorld::AddSensorInput(counter, "1", "DI", "DI1");
        DialogWorld::AddOutput(counter, "1", "Count");
        sum = &world.AddCalculation("1", "S", "Sum");
        DialogWorld::AddOutput(*sum, "1", "Total", "Sum");
    }

    DialogWorld world;
    TZelCalculation* sum = nullptr;
};

// The sum's inputs are stored with ids 2 and 5, counter first. Building the editor alone rewrites
// them: they are renumbered 1 and 2 and reordered by the driver, so the tank's source comes first,
// and nothing waits for Accept.
TEST_F(CalculationEditorTest, InputsAreRebuiltInTheDriversOrder) {
    DialogWorld::AddInput(*sum, "2", "sensor.2.1");
    DialogWorld::AddInput(*sum, "5", "sensor.1.1");
    DialogWorld::AddParameter(*sum, "FACTOR", "3");
    CalculationEditor editor(world.Context(), *sum);
    EXPECT_EQ(InputsOf(*sum), (std::vector<std::string>{"1:sensor.1.1", "2:sensor.2.1"}));
    EXPECT_EQ(RowsOf(editor.Inputs).size(), 2u);
    ASSERT_TRUE(editor.ParametersShown());
    // The parameter row shows the driver's name for FACTOR with the stored value.
    EXPECT_EQ(RowsOf(*editor.Parameters), (std::vector<std::string>{"Factor | 3"}));
    const AcceptResult result = editor.Accept();
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
}

// Accept keeps output 8, which the driver does not define, next to output 1 and still succeeds, so
// outputs are left out of the check. The parameters, by contrast, are part of it.
TEST_F(CalculationEditorTest, AnInvalidOutputDoesNotBlockOk) {
    DialogWorld::AddOutput(*sum, "8", "Not in the driver");
    CalculationEditor editor(world.Context(), *sum);
    const AcceptResult result = editor.Accept();
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
    ASSERT_NE(sum->Outputs, nullptr);
    std::vector<std::string> outputs;
    for (const TZelInternalOutput& output : sum->Outputs->Items()) outputs.push_back(output.Id);
    EXPECT_EQ(outputs, (std::vector<std::string>{"1", "8"}));

    // A bad parameter does block it.
    sum->Parameters->First()->Value = "not a number";
    // A fresh editor is built so the changed value is read at construction; Accept then reports
    // Failed.
    EXPECT_EQ(CalculationEditor(world.Context(), *sum).Accept().Outcome,
              AcceptResult::Kind::Failed);
}

// Driver E defines no inputs. The editor shows no input rows, hides the parameters and drops the
// stored parameter GONE, leaving the list null. Accept fails and names NO_INPUT_DEFINED.
TEST_F(CalculationEditorTest, ADriverWithoutInputsFailsWithNoInputDefined) {
    auto driver = std::make_unique<TZelCalculationDriver>();
    driver->Id = "E";
    driver->Name = "Empty";
    world.mask->CalculationDrivers->Add(std::move(driver));
    TZelCalculation& empty = world.AddCalculation("2", "E", "Empty");
    DialogWorld::AddParameter(empty, "GONE", "1");
    CalculationEditor editor(world.Context(), empty);
    EXPECT_TRUE(editor.Inputs.Rows().empty());
    EXPECT_FALSE(editor.ParametersShown());
    EXPECT_EQ(empty.Parameters, nullptr);
    const AcceptResult result = editor.Accept();
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_NE(result.Text.find("NO_INPUT_DEFINED"), std::string::npos) << result.Text;
}

// With no driver in the mask there is nothing to rebuild against, so the stored input stays as it
// was. Accept still fails, with a non-empty text.
TEST_F(CalculationEditorTest, ADriverTheMaskLacksFails) {
    TZelCalculation& ghost = world.AddCalculation("2", "GONE", "Ghost");
    DialogWorld::AddInput(ghost, "1", "sensor.1.1");
    CalculationEditor editor(world.Context(), ghost);
    EXPECT_EQ(editor.Driver(), nullptr);
    EXPECT_EQ(InputsOf(ghost), (std::vector<std::string>{"1:sensor.1.1"}));
    const AcceptResult result = editor.Accept();
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_FALSE(result.Text.empty());
}

}  // namespace
