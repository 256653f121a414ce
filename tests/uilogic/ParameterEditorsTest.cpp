// The parameter-value dialog's rules and the item dialogs' parameters list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/logic/ParameterListEditor.h"
#include "dialogs/logic/ParameterValueEditor.h"
#include "model/ZelSensor.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::ParameterValueEditor;
using zel::test::DialogWorld;
using zel::test::RowsOf;

// Definitions of every kind, as an item driver might have them.
class ParameterEditorTest : public ::testing::Test {
protected:
    // INTERVAL is a number from 1 to 3600 (default 60), NAME a string of at most 8, CHECK hidden.
    // MODE offers AUTO, MAN and man; ONE a single option; NONE no options. CASE is typed "Option"
    // with a capital letter, and PSWRD is a string of at most 16. First() is INTERVAL because it
    // is defined first.
    ParameterEditorTest() {
        DialogWorld::Define(definitions, "INTERVAL", "Interval", "number", "60").HasMinRange = true;
        TZelDeviceParameter& interval = *definitions.First();
        interval.MinRange = 1;
        interval.HasMaxRange = true;
        interval.MaxRange = 3600;
        DialogWorld::Define(definitions, "NAME", "Name", "string", "North").MaxLen = 8;
        DialogWorld::Define(definitions, "CHECK", "Check", "number", "0").Hidden = true;
        DialogWorld::Define(definitions, "MODE", "Mode", "option", "AUTO",
                            {"AUTO:Automatic", "MAN:Manual", "man:manual too"});
        DialogWorld::Define(definitions, "ONE", "Only", "option", "X", {"X:The only one"});
        DialogWorld::Define(definitions, "NONE", "Empty", "option");
        DialogWorld::Define(definitions, "CASE", "Case", "Option", "A", {"A:Letter A"});
        DialogWorld::Define(definitions, "PSWRD", "Password", "string").MaxLen = 16;
    }

    // The head of the definitions' linked chain, in the form the value editors take.
    TZelXmlNode* Chain() { return definitions.Child.get(); }

    DialogWorld world;
    TZelDeviceParameters definitions;
};

// Only the type spelled exactly "option" gets the combo. "Option" gets the text box, and its check
// fails with NO_TYPE_DEFINED, leaving the value unchanged.
TEST_F(ParameterEditorTest, AnOptionListOnlyForTheExactTypeOption) {
    TZelParameter option("MODE", "MAN");
    ParameterValueEditor list(world.Context(), option, Chain());
    EXPECT_TRUE(list.ValueCB.State.Shown);
    EXPECT_FALSE(list.ValueEdit.Shown);

    TZelParameter other("CASE", "A");
    ParameterValueEditor edit(world.Context(), other, Chain());
    EXPECT_FALSE(edit.ValueCB.State.Shown);
    EXPECT_TRUE(edit.ValueEdit.Shown);
    EXPECT_EQ(edit.ValueText, "A");
    // The check knows no type "Option" and says so; the value goes back.
    const AcceptResult result = edit.Accept("B");
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(result.Text, "Case=<NO_TYPE_DEFINED>");
    EXPECT_EQ(other.Value, "A");
}

TEST_F(ParameterEditorTest, PreselectionOfOptions) {
    struct Case {
        const char* id;
        const char* value;
        int selected;
        bool enabled;
    };
    const Case cases[] = {
        {"MODE", "AUTO", 0, true}, {"MODE", "auto", 0, true},  // ids compare ignoring case
        {"MODE", "MAN", 2, true},   // "MAN" and "man" both match: the last one wins
        {"MODE", "OFF", -1, true},  // no match: nothing chosen
        {"ONE", "", 0, false},      // a single option is chosen, and the list disabled
        {"NONE", "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << "=" << c.value);
        TZelParameter parameter(c.id, c.value);
        ParameterValueEditor editor(world.Context(), parameter, Chain());
        EXPECT_EQ(editor.ValueCB.Selected, c.selected);
        EXPECT_EQ(editor.ValueCB.State.Enabled, c.enabled);
        EXPECT_TRUE(editor.ValueCB.State.Shown);
    }
}

// While the combo is shown the typed text is ignored. With nothing selected OK is refused and the
// old value kept; selecting index 1 stores its id, "MAN".
TEST_F(ParameterEditorTest, OkStoresTheChosenOptionsId) {
    TZelParameter parameter("MODE", "OFF");
    ParameterValueEditor editor(world.Context(), parameter, Chain());
    EXPECT_EQ(editor.Accept("").Outcome, AcceptResult::Kind::Refused);  // nothing chosen
    EXPECT_EQ(parameter.Value, "OFF");
    editor.ValueCB.Selected = 1;
    EXPECT_TRUE(editor.Accept("ignored").IsAccepted());
    EXPECT_EQ(parameter.Value, "MAN");

    TZelParameter none("NONE", "");
    EXPECT_EQ(ParameterValueEditor(world.Context(), none, Chain()).Accept("").Outcome,
              AcceptResult::Kind::Refused);
    // A single option is chosen already: OK stores it.
    TZelParameter one("ONE", "");
    EXPECT_TRUE(ParameterValueEditor(world.Context(), one, Chain()).Accept("").IsAccepted());
    EXPECT_EQ(one.Value, "X");
}

TEST_F(ParameterEditorTest, TypedValuesAreChecked) {
    TZelParameter parameter("INTERVAL", "120");
    ParameterValueEditor editor(world.Context(), parameter, Chain());
    // The name stays empty until Accept runs the check.
    EXPECT_EQ(editor.Name(), "");  // the copy has no name until the check gives it one

    // A number outside the definition's range, or none at all (the empty text too), is
    // refused with the rule of every typed number; the old value stays.
    for (const char* refused : {"9999", "abc", "", "  "}) {
        SCOPED_TRACE(refused);
        const AcceptResult result = editor.Accept(refused);
        EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
        EXPECT_EQ(result.Text, "TYPED_NUMBER_REFUSED");
        EXPECT_EQ(parameter.Value, "120");
    }
    // The surrounding blanks are trimmed and " 90 " is stored as "90"; "1e2" is stored as "100".
    AcceptResult result = editor.Accept(" 90 ");  // as typed; the check reads and normalises it
    EXPECT_TRUE(result.IsAccepted());
    EXPECT_EQ(parameter.Value, "90");
    // A catalogue number takes a fraction and the exponent form.
    EXPECT_TRUE(editor.Accept("2.5").IsAccepted());
    EXPECT_EQ(parameter.Value, "2.5");
    EXPECT_TRUE(editor.Accept("1e2").IsAccepted());
    EXPECT_EQ(parameter.Value, "100");
}

// For an id with no definition the text box is shown and every Accept fails with "<DOESNT_EXIST>",
// keeping the value.
TEST_F(ParameterEditorTest, WithoutADefinitionTheCheckFailsVisibly) {
    TZelParameter parameter("GONE", "1");
    ParameterValueEditor editor(world.Context(), parameter, Chain());
    EXPECT_EQ(editor.Definition(), nullptr);
    EXPECT_TRUE(editor.ValueEdit.Shown);
    const AcceptResult result = editor.Accept("2");
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(result.Text, "GONE=<DOESNT_EXIST>");
    EXPECT_EQ(parameter.Value, "1");
}

// The secret flag comes from the definition, not the value: the same "s3cret" is secret under
// PSWRD but not under NAME. The 21-character text exceeds PSWRD's 16, and the failure text shows
// asterisks in its place.
TEST_F(ParameterEditorTest, APasswordIsMarkedSecret) {
    TZelParameter password("PSWRD", "s3cret");
    EXPECT_TRUE(ParameterValueEditor(world.Context(), password, Chain()).Secret);
    TZelParameter name("NAME", "s3cret");
    EXPECT_FALSE(ParameterValueEditor(world.Context(), name, Chain()).Secret);
    // A refused password is not shown in the failure text either.
    ParameterValueEditor editor(world.Context(), password, Chain());
    const AcceptResult refused = editor.Accept("far-too-long-password");
    EXPECT_EQ(refused.Outcome, AcceptResult::Kind::Failed);
    EXPECT_TRUE(refused.Text.starts_with("Password=********<")) << refused.Text;
    EXPECT_EQ(refused.Text.find("far-too"), std::string::npos) << refused.Text;
    EXPECT_EQ(password.Value, "s3cret");
}

// --- The parameters list of an item dialog ---

std::vector<std::string> ChainOf(const TZelParameters& parameters) {
    std::vector<std::string> chain;
    for (const TZelParameter& parameter : parameters.Items())
        chain.push_back(parameter.Id + "=" + parameter.Value);
    return chain;
}

// Filling rebuilds the list in the definitions' order and adds missing ones with their defaults.
// "GONE" is dropped. Lowercase "check" matches the hidden CHECK and is kept under its own id and
// value, but gets no row. Failed checks show their key after the value.
TEST_F(ParameterEditorTest, FillRebuildsTheItemsParametersFromTheDefinitions) {
    TZelSensor sensor;
    DialogWorld::AddParameter(sensor, "MODE", "BAD");      // kept, fails its check
    DialogWorld::AddParameter(sensor, "GONE", "1");        // no definition: dropped
    DialogWorld::AddParameter(sensor, "check", "5");       // hidden: kept, no row
    DialogWorld::AddParameter(sensor, "INTERVAL", "120");  // kept by id
    DialogWorld::AddParameter(sensor, "PSWRD", "s3cret");
    zel::ParameterListEditor editor(world.Context(), sensor.Parameters, &definitions);
    editor.FillParametersList();

    // The definitions' order; "NAME" and the options new with their defaults.
    EXPECT_EQ(ChainOf(*sensor.Parameters),
              (std::vector<std::string>{"INTERVAL=120", "NAME=North", "check=5", "MODE=BAD",
                                        "ONE=X", "NONE=", "CASE=A", "PSWRD=s3cret"}));
    EXPECT_EQ(RowsOf(editor), (std::vector<std::string>{
                                  "Interval | 120",
                                  "Name | North",
                                  "Mode | BAD<DOESNT_EXIST>",
                                  "Only | The only one",
                                  "Empty | <DOESNT_EXIST>",
                                  "Case | <NO_TYPE_DEFINED>",
                                  "Password | ********",
                              }));
}

// For() takes the definitions of sensor driver A and creates the missing Parameters list, holding
// FILTER=2. A "group" definition keeps the member parameters of an existing GPRS parameter.
TEST_F(ParameterEditorTest, FillMakesTheListAndKeepsAGroupsMembers) {
    TZelSensor sensor;
    zel::ParameterListEditor editor =
        zel::ParameterListEditor::For(world.Context(), sensor, world.mask->FindSensorDriver("A"));
    editor.FillParametersList();
    ASSERT_TRUE(sensor.Parameters);
    EXPECT_EQ(ChainOf(*sensor.Parameters), (std::vector<std::string>{"FILTER=2"}));

    TZelDeviceParameters groups;
    DialogWorld::Define(groups, "GPRS", "GPRS", "group");
    TZelParameter& group = DialogWorld::AddParameter(sensor, "GPRS", "");
    group.Parameters = std::make_unique<TZelParameters>();
    group.Parameters->Add(std::make_unique<TZelParameter>("APN", "internet"));
    zel::ParameterListEditor regrouped(world.Context(), sensor.Parameters, &groups);
    regrouped.FillParametersList();
    const TZelParameter* kept = sensor.Parameters->First();
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(kept->Parameters);
    EXPECT_EQ(ChainOf(*kept->Parameters), (std::vector<std::string>{"APN=internet"}));
}

// With no definitions every parameter is removed, but the list itself stays, now empty.
TEST_F(ParameterEditorTest, WithoutDefinitionsEveryParameterGoes) {
    TZelSensor sensor;
    DialogWorld::AddParameter(sensor, "FILTER", "3");
    zel::ParameterListEditor editor(world.Context(), sensor.Parameters, nullptr);
    editor.FillParametersList();
    EXPECT_TRUE(editor.Rows().empty());
    ASSERT_TRUE(sensor.Parameters);
    EXPECT_EQ(sensor.Parameters->First(), nullptr);
}

// Row indexes count visible rows only, so -1 and Rows().size() return null. Rows 0 to 2 are
// Interval, Name and Mode.
TEST_F(ParameterEditorTest, ARowIsEditedThroughAWorkingCopy) {
    TZelSensor sensor;
    DialogWorld::AddParameter(sensor, "CHECK", "5");
    DialogWorld::AddParameter(sensor, "MODE", "AUTO");
    zel::ParameterListEditor editor(world.Context(), sensor.Parameters, &definitions);
    editor.FillParametersList();
    EXPECT_EQ(editor.WorkingCopy(-1), nullptr);
    EXPECT_EQ(editor.WorkingCopy(static_cast<int>(editor.Rows().size())), nullptr);

    // Row 2 is "MODE": the hidden "CHECK" before it has no row.
    std::unique_ptr<TZelParameter> copy = editor.WorkingCopy(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Id, "MODE");
    ParameterValueEditor value(world.Context(), *copy, editor.DefinitionChain());
    value.ValueCB.Selected = 1;
    ASSERT_TRUE(value.Accept("").IsAccepted());
    // Until it is stored the item keeps its value.
    EXPECT_EQ(TZelParameters::GetValue(sensor.Parameters->First(), "MODE"), "AUTO");
    // Store writes the copy back only to MODE, leaving CHECK at 5. The row then shows the chosen
    // option's text, "Manual", not its id.
    editor.Store(2, *copy);
    EXPECT_EQ(TZelParameters::GetValue(sensor.Parameters->First(), "MODE"), "MAN");
    EXPECT_EQ(TZelParameters::GetValue(sensor.Parameters->First(), "CHECK"), "5");
    EXPECT_EQ(editor.Rows()[2].Key, "Mode");
    EXPECT_EQ(editor.Rows()[2].Value, "Manual");
}

}  // namespace
