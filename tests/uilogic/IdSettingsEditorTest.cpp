// The ID-settings dialog's rules: unit lists and opening rates, OK's refusals and checks,
// log membership and the "log" data output's rates, text limits and the output id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/logic/IdSettingsEditor.h"
#include "model/ZelActuators.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelSensorDriver.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::IdSettingsEditor;
using zel::RateEditor;
using zel::test::DialogWorld;

// Entry texts joined by single spaces, e.g. "SECONDS MINUTES HOURS", so a whole unit list compares
// as one string.
std::string JoinedEntries(const zel::ComboChoices& choices) {
    std::string text;
    for (const zel::ComboEntry& entry : choices.Entries)
        text += (text.empty() ? "" : " ") + entry.Text;
    return text;
}

std::string Chosen(const zel::ComboChoices& choices) {
    // "-" stands for no selection, so an expectation can tell an unselected combo apart from any
    // entry.
    return choices.HasSelection() ? choices.Entries[choices.Selected].Text : "-";
}

// Chooses the entry shown as `text`.
void Choose(zel::ComboChoices& choices, const std::string& text) {
    // A text that no entry shows leaves Selected as it was; if texts repeat, the last match wins.
    for (std::size_t i = 0; i < choices.Entries.size(); ++i)
        if (choices.Entries[i].Text == text) choices.Selected = static_cast<int>(i);
}

// Each data output as "id:type:normal/alarm[inputs]".
std::vector<std::string> DataOutputs(const TZelConfigXml& document) {
    std::vector<std::string> rows;
    if (!document.Actuators) return rows;
    // Example row: "1:log:60/0[1=sensor.1.1;]". Intervals are cut to int, so a 0.5 s rate would
    // print as 0.
    for (const TZelActuator& item : document.Actuators->Items()) {
        std::string row = item.Id + ":" + item.Type + ":" +
                          std::to_string(int(item.NormalInterval)) + "/" +
                          std::to_string(int(item.AlarmInterval)) + "[";
        if (item.Inputs)
            for (const TZelInternalInput& input : item.Inputs->Items())
                row += input.Id + "=" + input.Input + ";";
        rows.push_back(row + "]");
    }
    return rows;
}

// The dialogs' tank on the test catalogue's ZEL717 mask (whose "log" driver G has a normal
// rate of 60 s), in a family 1 document.
class IdSettingsEditorTest : public ::testing::Test {
protected:
    IdSettingsEditorTest() {
        // level is the tank's first output, "Level" (code "A1", high boundary 10).
        tank = &world.AddTank();
        level = tank->Outputs->First();
        // The document is switched to ZEL93II 3.0, the three-unit family, while the handed mask
        // stays the world's ZEL717 mask with its "log" driver G.
        UseDevice("ZEL93II", 3, 0);
    }

    void UseDevice(const char* type, int major, int minor) {
        world.document.SetDeviceType(type, major, minor);
    }

    TZelActuator& AddLog(const char* id, float normal, std::vector<const char*> inputs = {}) {
        // The Actuators list is made on first use. Inputs are numbered "1", "2", … in the order
        // given, and the alarm interval is not set, so rows show it as 0.
        if (!world.document.Actuators) world.document.Actuators = std::make_unique<TZelActuators>();
        auto item = std::make_unique<TZelActuator>();
        item->Id = id;
        item->Driver = "G";
        item->Type = "log";
        item->NormalInterval = normal;
        TZelActuator& made = *world.document.Actuators->Add(std::move(item));
        int next = 1;
        for (const char* reference : inputs)
            DialogWorld::AddInput(made, std::to_string(next++), reference);
        return made;
    }

    DialogWorld world;
    TZelSensor* tank = nullptr;
    TZelInternalOutput* level = nullptr;
};

TEST_F(IdSettingsEditorTest, UnitListsByFamilyAndVersion) {
    struct Case {
        const char* type;
        int major;
        int minor;
        const char* normal;
        const char* alarm;
    };
    // ZEL717 1.2 offers seconds only. ZEL70 gains "NONE" for the alarm rate at 1.7 and for the
    // normal rate from 1.8, which 2.0 keeps.
    const Case cases[] = {
        {"ZEL93II", 3, 0, "SECONDS MINUTES HOURS", "SECONDS MINUTES HOURS"},
        {"ZEL717", 1, 2, "SECONDS", "SECONDS"},
        {"ZEL70", 1, 7, "SECONDS MINUTES HOURS", "SECONDS MINUTES HOURS NONE"},
        {"ZEL70", 1, 8, "SECONDS MINUTES HOURS NONE", "SECONDS MINUTES HOURS NONE"},
        {"ZEL70", 2, 0, "SECONDS MINUTES HOURS NONE", "SECONDS MINUTES HOURS NONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.minor));
        UseDevice(c.type, c.major, c.minor);
        IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
        EXPECT_EQ(JoinedEntries(editor.NormalRate.Unit), c.normal);
        EXPECT_EQ(JoinedEntries(editor.AlarmRate.Unit), c.alarm);
    }
    // Family 4 before 1.8: a sensor without a normal rate shows no normal unit.
    UseDevice("ZEL70", 1, 7);
    // With both rates 0 on ZEL70 1.7, the normal list has no "NONE", so nothing is selected, while
    // the alarm opens on "NONE".
    tank->NormalInterval = tank->AlarmInterval = 0;
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    EXPECT_EQ(Chosen(editor.NormalRate.Unit), "-");
    EXPECT_EQ(Chosen(editor.AlarmRate.Unit), "NONE");
}

TEST_F(IdSettingsEditorTest, RatesOpenInTheirUnitAndOkStoresThem) {
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    // The tank's 900 s opens as 15 MINUTES and its 30 s alarm as 30 SECONDS.
    EXPECT_EQ(Chosen(editor.NormalRate.Unit), "MINUTES");
    EXPECT_EQ(Chosen(editor.NormalRate.Rate), "15");
    EXPECT_EQ(Chosen(editor.AlarmRate.Unit), "SECONDS");
    EXPECT_EQ(Chosen(editor.AlarmRate.Rate), "30");
    EXPECT_FALSE(editor.NormalRateTyped);
    EXPECT_EQ(editor.NormalRateCaptionKey, "NORMAL_SAMPLE_RATE");
    // Index 2 is HOURS in the ZEL93II list. 900 s is 0.25 h, which no hour entry shows, so Rate
    // opens unselected; choosing "2" stores 2 × 3600 = 7200 s.
    editor.NormalRate.ChooseUnit(2);  // hours: the stored rate is none of them
    EXPECT_EQ(Chosen(editor.NormalRate.Rate), "-");
    Choose(editor.NormalRate.Rate, "2");
    const AcceptResult result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_EQ(tank->NormalInterval, 7200.0F);
    EXPECT_EQ(tank->AlarmInterval, 30.0F);
}

TEST_F(IdSettingsEditorTest, ARateThatIsNoChoiceIsRefusedByNameUntilOneIsChosen) {
    // 7 s is not an entry of the seconds list, and an alarm rate of 0 has no "NONE" on ZEL93II, so
    // each rate in turn blocks OK.
    tank->NormalInterval = 7;
    tank->AlarmInterval = 0;
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    EXPECT_EQ(Chosen(editor.NormalRate.Unit), "SECONDS");
    EXPECT_EQ(Chosen(editor.NormalRate.Rate), "-");
    // Refused with the rate named, nothing stored.
    AcceptResult missing = editor.Accept();
    EXPECT_EQ(missing.Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(missing.Text, "RATE_NOT_CHOSEN");
    // A refused Accept stores nothing: the interval is still 7.
    EXPECT_EQ(tank->NormalInterval, 7.0F);
    Choose(editor.NormalRate.Rate, "5");
    // The alarm rate 0 is no choice either.
    missing = editor.Accept();
    EXPECT_EQ(missing.Outcome, AcceptResult::Kind::Failed);
    EXPECT_EQ(missing.Text, "RATE_NOT_CHOSEN");
    // Once both rates are chosen, OK stores them: 5 s and the alarm entry "0.5", i.e. half a
    // second.
    Choose(editor.AlarmRate.Rate, "0.5");
    const AcceptResult result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_EQ(tank->NormalInterval, 5.0F);
    EXPECT_EQ(tank->AlarmInterval, 0.5F);
}

TEST_F(IdSettingsEditorTest, Family2TypesTheNormalRateInSeconds) {
    // On ZEL717 1.2 the normal rate is typed in seconds and the alarm rate is hidden; OK keeps the
    // typed 40 and stores the alarm as 0, down from 30.
    UseDevice("ZEL717", 1, 2);
    tank->NormalInterval = 40;
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    EXPECT_TRUE(editor.NormalRateTyped);
    EXPECT_EQ(editor.NormalRateText, "40");
    EXPECT_FALSE(editor.AlarmRateShown);
    EXPECT_TRUE(editor.BoundariesShown);
    EXPECT_EQ(editor.HighBoundary, "10");
    EXPECT_FALSE(editor.LogShown);
    AcceptResult result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_EQ(tank->NormalInterval, 40.0F);
    EXPECT_EQ(tank->AlarmInterval, 0.0F);

    IdSettingsEditor again(world.Context(), *tank, true, *level, true);
    again.NormalRateText = "90";
    result = again.Accept();
    // 90 s is refused by the family's range check; the key is searched within the text, not
    // compared whole.
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_NE(result.Text.find("WRONG_SAMPLE_INTERVAL_RANGE_717"), std::string::npos)
        << result.Text;
    // The boundaries are written and checked with the output.
    again.NormalRateText = "30";
    // A low boundary of 20 above the level's high boundary of 10 fails, so the boundaries are
    // checked in the same Accept as the rate.
    again.LowBoundary = "20";
    result = again.Accept();
    EXPECT_NE(result.Text.find("INVALID_LOW_BOUNDARY"), std::string::npos) << result.Text;
}

TEST_F(IdSettingsEditorTest, Family4FromVersion18MayRunWithoutRates) {
    // On ZEL70 1.8, zero rates open as "NONE" in both lists; OK keeps the normal rate 0, and the
    // typed offset "-1.25" is parsed into the float.
    UseDevice("ZEL70", 1, 8);
    tank->NormalInterval = tank->AlarmInterval = 0;
    level->Factor = 2.5F;
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    EXPECT_EQ(Chosen(editor.NormalRate.Unit), "NONE");
    EXPECT_EQ(Chosen(editor.AlarmRate.Unit), "NONE");
    EXPECT_FALSE(editor.IdentifierShown);
    EXPECT_TRUE(editor.FactorShown);
    // The factor 2.5F opens as the text "2.5".
    EXPECT_EQ(editor.Factor, "2.5");
    editor.Offset = "-1.25";
    const AcceptResult result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_EQ(tank->NormalInterval, 0.0F);
    EXPECT_EQ(level->Offset, -1.25F);
}

TEST_F(IdSettingsEditorTest, OpeningMakesTheTagAMemberAndOkKeepsItOnlyWhenTicked) {
    // No "log" data output yet: one is made from the mask's log driver.
    {
        // The mere opening adds the tag's reference to a "log" data output made from driver G with
        // its 60 s normal rate, before OK is pressed.
        IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
        EXPECT_FALSE(editor.Logged);
        EXPECT_EQ(DataOutputs(world.document),
                  (std::vector<std::string>{"1:log:60/0[1=sensor.1.1;]"}));
        ASSERT_TRUE(editor.Accept().IsAccepted());
        // Unticked, OK removes the reference again, and the data output made on opening goes with
        // it.
        EXPECT_TRUE(DataOutputs(world.document).empty());
    }
    {
        IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
        editor.Logged = true;
        // Ticked, the data output stays, and its 60/0 rates rise to the tank's 900/30.
        ASSERT_TRUE(editor.Accept().IsAccepted());
        // The data output's rates rise to the tag's.
        EXPECT_EQ(DataOutputs(world.document),
                  (std::vector<std::string>{"1:log:900/30[1=sensor.1.1;]"}));
    }
    // A member opens ticked; unticked, it leaves and the other member stays.
    world.document.Actuators.reset();
    // The tank's level "sensor.1.1" is the second input here, behind the temperature "sensor.1.2".
    AddLog("1", 900, {"sensor.1.2", "sensor.1.1"});
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    EXPECT_TRUE(editor.Logged);
    editor.Logged = false;
    ASSERT_TRUE(editor.Accept().IsAccepted());
    // Unticking removes only the level's input; the alarm rate stays 0, because rates rise only
    // for a member.
    EXPECT_EQ(DataOutputs(world.document),
              (std::vector<std::string>{"1:log:900/0[1=sensor.1.2;]"}));
}

TEST_F(IdSettingsEditorTest, MembershipGoesToTheLogDataOutputWithInputs) {
    AddLog("1", 60);
    AddLog("2", 60, {"sensor.1.2"});
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    // With two "log" data outputs, opening adds the level, as input "2", to the one that already
    // has inputs, and leaves the empty "1" untouched.
    EXPECT_EQ(DataOutputs(world.document),
              (std::vector<std::string>{"1:log:60/0[]", "2:log:60/0[1=sensor.1.2;2=sensor.1.1;]"}));
    editor.Logged = true;
    ASSERT_TRUE(editor.Accept().IsAccepted());

    // Only an empty one: it is taken instead of making a second.
    world.document.Actuators.reset();
    // When the only "log" data output is empty, the level goes into it as input "1".
    AddLog("4", 60);
    IdSettingsEditor alone(world.Context(), *tank, true, *level, true);
    EXPECT_EQ(DataOutputs(world.document), (std::vector<std::string>{"4:log:60/0[1=sensor.1.1;]"}));
}

TEST_F(IdSettingsEditorTest, TheLogRatesRiseToTheTagsUnlessTheSensorLogsOnItsOwn) {
    struct Case {
        const char* type;
        int minor;
        float logRate;
        const char* independent;  // the sensor's "INDEPENDENTLOG", or none
        float expected;
    };
    const Case cases[] = {
        {"ZEL93II", 0, 300, nullptr, 600},
        {"ZEL93II", 0, 900, nullptr, 900},
        {"ZEL70", 8, 300, "0", 600},
        {"ZEL70", 8, 300, "1", 300},
    };
    // The tank's driver knows the parameter, so the sensor's check accepts it.
    DialogWorld::Define(*world.mask->FindSensorDriver("A")->Parameters, "INDEPENDENTLOG",
                        "Independent log", "number", "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.independent ? c.independent : ""));
        // type[3] is '7' for "ZEL70", giving major 1, and '9' for "ZEL93II", giving major 3.
        UseDevice(c.type, c.type[3] == '7' ? 1 : 3, c.minor);
        tank->NormalInterval = 600;
        tank->AlarmInterval = 60;
        // The parameters and data outputs are reset in each case so that no case inherits the
        // previous case's "INDEPENDENTLOG" or log.
        tank->Parameters.reset();
        if (c.independent != nullptr)
            DialogWorld::AddParameter(*tank, "INDEPENDENTLOG", c.independent);
        world.document.Actuators.reset();
        TZelActuator& log = AddLog("1", c.logRate, {"sensor.1.1"});
        IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
        ASSERT_TRUE(editor.Logged);
        const AcceptResult result = editor.Accept();
        ASSERT_TRUE(result.IsAccepted()) << result.Text;
        EXPECT_EQ(log.NormalInterval, c.expected);
    }
}

TEST_F(IdSettingsEditorTest, TextsAreCutToTheirFieldsAndTheOutputIdToOneCharacter) {
    UseDevice("ZEL717", 1, 2);
    tank->NormalInterval = 60;
    level->Name = "Level of the north tank";
    level->Unit = "metres";
    level->OutputId = "12";
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    // The limits cut "Level of the north tank" to 15 characters, "metres" to 5, the output id "12"
    // to 1 and the code to 4.
    EXPECT_EQ(editor.TagName, "Level of the no");  // 15 of 16 bytes
    EXPECT_EQ(editor.Unit, "metre");
    EXPECT_EQ(editor.Identifier, "1");
    editor.Identifier = "xy";
    editor.Code = "A1234567";
    // OK applies the same cuts to typed values: "A1234567" is stored as "A123" and "xy" as "x".
    const AcceptResult result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_EQ(level->Name, "Level of the no");
    EXPECT_EQ(level->Unit, "metre");
    EXPECT_EQ(level->Code, "A123");
    EXPECT_EQ(level->OutputId, "x");
}

TEST_F(IdSettingsEditorTest, TheOutputIsCheckedFirstAndAloneInItsItem) {
    // The level now shares the tag "Temp" with the tank's second output, so its own check refuses
    // it.
    level->Name = "Temp";  // the other output's tag
    IdSettingsEditor editor(world.Context(), *tank, true, *level, true);
    AcceptResult result = editor.Accept();
    EXPECT_NE(result.Text.find("TAG_ALREADY_USED"), std::string::npos) << result.Text;
    // The item's other outputs are not judged here, and stay with it.
    editor.TagName = "Level";
    // Child->Next is the second output, "Temp". Giving it an id the driver does not define still
    // lets OK pass, because only the edited output is checked.
    tank->Outputs->Child->Next->Id = "9";  // no such output definition
    result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_EQ(tank->Outputs->Child->Next->Id, "9");
    // The output order is kept: the level is still first.
    EXPECT_EQ(tank->Outputs->First(), level);
}

TEST_F(IdSettingsEditorTest, CalculationsShowTheirRates) {
    TZelSensor& counter = world.AddSensor("2", "D", "Counter");
    // The counter is a DI input in "CNT" mode at 900 s and is the sum's second source.
    TZelSensorInput& pulses = DialogWorld::AddSensorInput(counter, "1", "DI", "DI1");
    pulses.TerminalMode = "CNT";
    counter.NormalInterval = 900;
    DialogWorld::AddOutput(counter, "1", "Count").Code = "D1";

    // A sum: rates shown, not edited, and a rate that is no choice does not block OK.
    TZelCalculation& sum = world.AddCalculation("1", "S", "Sum");
    sum.Type = "sum";
    sum.NormalInterval = 7;
    sum.CalculationInterval = 5;
    DialogWorld::AddInput(sum, "1", "sensor.1.1");
    DialogWorld::AddInput(sum, "2", "sensor.2.1");
    TZelInternalOutput& total = DialogWorld::AddOutput(sum, "1", "Total");
    total.Code = "S1";
    {
        // With false as the third argument, as for a calculation, the rate combos are disabled.
        // The 7 s rate selects nothing yet does not block OK, and OK turns the sum's calculation
        // interval of 5 into 0.
        IdSettingsEditor editor(world.Context(), sum, false, total, true);
        EXPECT_FALSE(editor.RatesEditable);
        EXPECT_FALSE(editor.NormalRate.Unit.State.Enabled);
        EXPECT_FALSE(editor.AlarmRate.Rate.State.Enabled);
        EXPECT_EQ(Chosen(editor.NormalRate.Rate), "-");
        const AcceptResult result = editor.Accept();
        ASSERT_TRUE(result.IsAccepted()) << result.Text;
        EXPECT_EQ(sum.CalculationInterval, 0.0F);
    }
    // An average of the tank's minute samples: its calculation interval, and no alarm rate.
    tank->NormalInterval = 60;
    // The average reads the tank's level, now sampled every 60 s.
    TZelCalculation& average = world.AddCalculation("2", "V", "Average");
    average.Type = "middle";
    average.CalculationInterval = 600;
    DialogWorld::AddInput(average, "1", "sensor.1.1");
    DialogWorld::AddParameter(average, "1", "10");
    TZelInternalOutput& mean = DialogWorld::AddOutput(average, "1", "Mean level");
    mean.Code = "V1";
    IdSettingsEditor editor(world.Context(), average, false, mean, true);
    EXPECT_EQ(editor.NormalRateCaptionKey, "CALCULATION_RATE");
    EXPECT_FALSE(editor.AlarmRateShown);
    // The 600 s calculation interval opens as 10 MINUTES under the "CALCULATION_RATE" caption;
    // choosing "15" stores 900 s.
    EXPECT_EQ(Chosen(editor.NormalRate.Unit), "MINUTES");
    EXPECT_EQ(Chosen(editor.NormalRate.Rate), "10");
    Choose(editor.NormalRate.Rate, "15");
    const AcceptResult result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    EXPECT_EQ(average.CalculationInterval, 900.0F);

    // Family 2 types it, and opens with it.
    UseDevice("ZEL717", 1, 2);
    // On ZEL717 the stored 900 s opens as the typed text "900".
    IdSettingsEditor typed(world.Context(), average, false, mean, true);
    EXPECT_EQ(typed.NormalRateText, "900");
}

}  // namespace
