// What an internal input may take its value from, the picker's rules, and the inputs list of
// the calculation and data-output dialogs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/logic/CandidateOutputs.h"
#include "dialogs/logic/InputListEditor.h"
#include "dialogs/logic/InternalInputPicker.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelInternalInputDriver.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::ComboChoices;
using zel::test::DialogWorld;
using zel::test::RowsOf;

// Flattens each entry to "Key | Text", the reference first and the shown label after it, so a
// single EXPECT_EQ checks keys, labels and their order together. No entries give an empty vector,
// which is how the cases below express "nothing offered".
std::vector<std::string> ChoiceEntries(const ComboChoices& choices) {
    std::vector<std::string> entries;
    for (const zel::ComboEntry& entry : choices.Entries)
        entries.push_back(entry.Key + " | " + entry.Text);
    return entries;
}

// Sensors of a driver with one input (A), with two inputs (N) and of a driver the mask lacks;
// calculations "Sum" (S) and "Average" (V).
class InputEditorTest : public ::testing::Test {
protected:
    // Builds Tank (driver A, one input) with two outputs, Pair (driver N, two inputs) with one,
    // and Ghost (driver GONE) with one, then Sum with two outputs and Average with one. The fourth
    // argument of AddOutput appears ahead of the name in the candidate text ("Temperature; Temp").
    InputEditorTest() {
        TZelSensor& tank = world.AddSensor("1", "A", "Tank");
        DialogWorld::AddSensorInput(tank, "1", "AI", "AI1");
        DialogWorld::AddOutput(tank, "1", "Level");
        DialogWorld::AddOutput(tank, "2", "Temp", "Temperature");
        TZelSensor& pair = world.AddSensor("2", "N", "Pair");
        DialogWorld::AddSensorInput(pair, "1", "AIN", "AIN1");
        DialogWorld::AddSensorInput(pair, "2", "AIN", "AIN2");
        DialogWorld::AddOutput(pair, "1", "Level 1");
        TZelSensor& ghost = world.AddSensor("3", "GONE", "Ghost");
        DialogWorld::AddOutput(ghost, "1", "Nothing");
        // Only Sum is kept, because later tests pass it as the owning calculation and add inputs
        // to it.
        sum = &world.AddCalculation("1", "S", "Sum");
        DialogWorld::AddOutput(*sum, "1", "Total", "Sum");
        DialogWorld::AddOutput(*sum, "2", "Rest");
        TZelCalculation& average = world.AddCalculation("2", "V", "Average");
        DialogWorld::AddOutput(average, "1", "Mean");
    }

    DialogWorld world;
    // Set in the constructor to the calculation that AddCalculation returned from world.
    TZelCalculation* sum = nullptr;
};

TEST_F(InputEditorTest, CandidatesThePatternAccepts) {
    // The full candidate list in the order CandidateOutputs gives it: sensors before calculations,
    // each by id, then each item's outputs by id. Ghost's output is missing because its driver is
    // not in the mask.
    const std::vector<std::string> all = {
        "sensor.1.1 | Tank; AI 1; Level",  // one input: its terminal between
        "sensor.1.2 | Temperature; Temp",  // typed: the type instead
        "sensor.2.1 | Pair; Level 1",      // two inputs: no terminal
        "calculation.1.1 | Sum; Total",   "calculation.1.2 | Rest", "calculation.2.1 | Mean",
    };
    struct Case {
        const char* pattern;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"*.*.*", all},
        {"sensor.*", {}},       // every sensor passes, none of its outputs
        {"sensor.GONE.*", {}},  // a driver the device mask lacks
        {"sensor.A.2", {all[1]}},
        {"sensor.N.*, calculation.S.2", {all[2], all[4]}},
        {"", {}},
    };
    // In every case no current reference is given, so Selected stays -1. The list stays enabled
    // even when it is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const ComboChoices choices =
            zel::CandidateOutputs(world.document, world.mask, c.pattern, "", nullptr);
        EXPECT_EQ(ChoiceEntries(choices), c.entries);
        EXPECT_EQ(choices.Selected, -1);
        EXPECT_TRUE(choices.State.Enabled);
    }
}

// With Sum as the owner only its first output, calculation.1.1, is left out; its second output
// "Rest" is still offered.
TEST_F(InputEditorTest, TheOwningCalculationsFirstOutputIsLeftOut) {
    const ComboChoices choices =
        zel::CandidateOutputs(world.document, world.mask, "*.*.*", "", sum);
    EXPECT_EQ(ChoiceEntries(choices), (std::vector<std::string>{
                                          "sensor.1.1 | Tank; AI 1; Level",
                                          "sensor.1.2 | Temperature; Temp",
                                          "sensor.2.1 | Pair; Level 1",
                                          "calculation.1.2 | Rest",
                                          "calculation.2.1 | Mean",
                                      }));
}

// The reference must match a key exactly. A different letter case, a trailing space, an unknown id
// and the empty string all select nothing (-1). Index 5 is the sixth entry of the full list.
TEST_F(InputEditorTest, TheCurrentReferenceIsChosenExactly) {
    struct Case {
        const char* reference;
        int selected;
    };
    const Case cases[] = {{"sensor.1.1", 0},   {"calculation.2.1", 5}, {"Sensor.1.1", -1},
                          {"sensor.1.1 ", -1}, {"sensor.9.9", -1},     {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(zel::CandidateOutputs(world.document, world.mask, "*.*.*", c.reference, nullptr)
                      .Selected,
                  c.selected);
    }
}

TEST_F(InputEditorTest, AValidatedInputsTerminalNameStands) {
    // Tank's only input gets a terminal name, which then replaces "AI 1" in the middle of the
    // candidate text.
    world.document.Sensors->First()->Inputs->First()->TerminalName = "Checked";
    EXPECT_EQ(zel::CandidateOutputs(world.document, world.mask, "sensor.A.1", "", nullptr)
                  .Entries.at(0)
                  .Text,
              "Tank; Checked; Level");
}

TEST_F(InputEditorTest, TheOutputsOfferedAreThoseOfTheDocumentAndMaskGiven) {
    // The globals name another configuration and no mask; the choices heed only what they are
    // given.
    DialogWorld other;
    DialogWorld::AddOutput(other.AddSensor("7", "A", "Elsewhere"), "1", "Level");
    // A second world and a null CurrentDeviceType change nothing: only the document and mask
    // passed in are searched. A null mask passed in yields no entries at all.
    CurrentDeviceType = nullptr;
    EXPECT_EQ(
        ChoiceEntries(zel::CandidateOutputs(world.document, world.mask, "sensor.A.*", "", nullptr)),
        (std::vector<std::string>{"sensor.1.1 | Tank; AI 1; Level",
                                  "sensor.1.2 | Temperature; Temp"}));
    EXPECT_TRUE(
        zel::CandidateOutputs(world.document, nullptr, "*.*.*", "", nullptr).Entries.empty());
}

// A definition applies when its Id equals the input's Id or is "*". With only "1" defined, input
// "2" finds none, so no choices are offered, the label falls back to the input's Id and Accept is
// refused.
TEST_F(InputEditorTest, ThePickerFindsTheDefinitionByIdOrStar) {
    TZelInternalInputDrivers definitions;
    auto add = [&](const char* id, const char* name, const char* pattern) {
        auto definition = std::make_unique<TZelInternalInputDriver>();
        definition->Id = id;
        definition->Name = name;
        definition->Inputs = pattern;
        definitions.Add(std::move(definition));
    };
    add("1", "First", "sensor.A.*");
    TZelInternalInput input;
    input.Id = "2";
    input.Input = "sensor.1.2";
    {
        // The picker is handed the head of the definition chain. The second picker, built after
        // "*" is added, is the one that finds a definition.
        zel::InternalInputPicker picker(world.Context(), input, definitions.Child.get(), nullptr);
        EXPECT_EQ(picker.Definition(), nullptr);
        EXPECT_TRUE(picker.InputCB.Entries.empty());
        EXPECT_EQ(picker.Label(), "2");
        EXPECT_EQ(picker.Accept().Outcome, AcceptResult::Kind::Refused);
    }
    add("*", "Any", "calculation.S.*");
    zel::InternalInputPicker picker(world.Context(), input, definitions.Child.get(), nullptr);
    ASSERT_NE(picker.Definition(), nullptr);
    EXPECT_EQ(picker.Definition()->Id, "*");
    EXPECT_EQ(ChoiceEntries(picker.InputCB),
              (std::vector<std::string>{"calculation.1.1 | Sum; Total", "calculation.1.2 | Rest"}));
    EXPECT_EQ(picker.InputCB.Selected, -1);
    // Index 1 of the two "calculation.S.*" candidates is calculation.1.2.
    picker.InputCB.Selected = 1;
    ASSERT_TRUE(picker.Accept().IsAccepted());
    EXPECT_EQ(input.Input, "calculation.1.2");
    EXPECT_EQ(picker.Label(), "Any");  // the check named the input

    // A failed check keeps the new reference: callers edit a working copy.
    picker.InputCB.Entries.push_back({"Stale", "sensor.9.1"});
    picker.InputCB.Selected = 2;
    const AcceptResult failed = picker.Accept();
    EXPECT_EQ(failed.Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(failed.Text, "Any=sensor.9.1<DOESNT_EXIST>");
    EXPECT_EQ(input.Input, "sensor.9.1");
}

// Lists each input as "Id:Input" in chain order.
std::vector<std::string> InputsOf(const TZelInternalInputs& inputs) {
    std::vector<std::string> chain;
    for (const TZelInternalInput& input : inputs.Items())
        chain.push_back(input.Id + ":" + input.Input);
    return chain;
}

TEST_F(InputEditorTest, AFixedListHasOneInputPerDefinition) {
    // Driver S: input 1 "First" takes "sensor.A.*", input 2 "Second" "sensor.D.1, calculation.S.1".
    DialogWorld::AddInput(*sum, "9", "sensor.1.1");
    DialogWorld::AddInput(*sum, "2", "calculation.2.1");
    // Input 9 has no definition and is dropped. Input 2 keeps its value. Input 1 is created on
    // sensor.1.1, the first output that "sensor.A.*" accepts. Its row reads "Tank; ; Level",
    // unlike the candidate text "Tank; AI 1; Level".
    zel::InputListEditor editor = zel::InputListEditor::ForCalculation(
        world.Context(), *sum, world.mask->FindCalculationDriver("S"));
    editor.FillInputsList();
    // "1" new, on the first output its definition accepts; "2" kept; "9" dropped.
    EXPECT_EQ(InputsOf(*sum->Inputs),
              (std::vector<std::string>{"1:sensor.1.1", "2:calculation.2.1"}));
    EXPECT_EQ(RowsOf(editor), (std::vector<std::string>{"First | Tank; ; Level", "Second | Mean"}));
    EXPECT_TRUE(editor.Editable());
    EXPECT_EQ(editor.Owner(), sum);

    // Row 1 is input "2". The copy can be changed freely: sum is untouched until Store(1, copy)
    // writes it back and refreshes that row's value. There is no row 2, so WorkingCopy(2) returns
    // null.
    std::unique_ptr<TZelInternalInput> copy = editor.WorkingCopy(1);
    ASSERT_NE(copy, nullptr);
    copy->Input = "sensor.1.2";
    editor.Store(1, *copy);
    EXPECT_EQ(InputsOf(*sum->Inputs), (std::vector<std::string>{"1:sensor.1.1", "2:sensor.1.2"}));
    EXPECT_EQ(editor.Rows()[1].Value, "Temperature; Temp");
    EXPECT_EQ(editor.WorkingCopy(2), nullptr);
}

// Without a driver no rows are made, and input "7" survives. In the fixed list above, an input
// with no definition was dropped.
TEST_F(InputEditorTest, WithoutInputDefinitionsTheInputsStay) {
    DialogWorld::AddInput(*sum, "7", "sensor.1.1");
    zel::InputListEditor editor =
        zel::InputListEditor::ForCalculation(world.Context(), *sum, nullptr);
    editor.FillInputsList();
    EXPECT_TRUE(editor.Rows().empty());
    EXPECT_EQ(InputsOf(*sum->Inputs), (std::vector<std::string>{"7:sensor.1.1"}));
}

// Driver G gives two rows either way, but an actuator of type "log" is read-only: not editable, no
// owner and no working copy. The same driver with type "digital" hands out a working copy for row
// 0.
TEST_F(InputEditorTest, TheLogDataOutputsInputsAreNotEdited) {
    const TZelActuatorDriver* logger = world.mask->FindActuatorDriver("G");
    TZelActuator log;
    log.Type = "log";
    zel::InputListEditor locked = zel::InputListEditor::ForDataOutput(world.Context(), log, logger);
    locked.FillInputsList();
    ASSERT_EQ(locked.Rows().size(), 2u);
    EXPECT_FALSE(locked.Editable());
    EXPECT_EQ(locked.Owner(), nullptr);
    EXPECT_EQ(locked.WorkingCopy(0), nullptr);

    TZelActuator relay;
    relay.Type = "digital";
    zel::InputListEditor open = zel::InputListEditor::ForDataOutput(world.Context(), relay, logger);
    open.FillInputsList();
    EXPECT_NE(open.WorkingCopy(0), nullptr);
}

}  // namespace
