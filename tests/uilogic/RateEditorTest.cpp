// The rate fields: the unit a stored rate opens with, the rates offered, and the rate read
// back in seconds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/logic/RateEditor.h"
#include "platform/Numbers.h"

namespace {

using zel::RateEditor;
using zel::RateUnit;

std::vector<std::string> Texts(const zel::ComboChoices& choices) {
    std::vector<std::string> texts;
    for (const zel::ComboEntry& entry : choices.Entries) texts.push_back(entry.Text);
    return texts;
}

TEST(RateEditor, AStoredRateChoosesUnitAndRate) {
    struct Case {
        double seconds;
        bool withNone;
        RateUnit unit;
        const char* rate;  // "" when none is chosen
        double readBack;   // -1: nothing to read back
    };
    const Case cases[] = {
        {900, false, RateUnit::Minutes, "15", 900},
        {30, false, RateUnit::Seconds, "30", 30},
        {0.25, false, RateUnit::Seconds, "0.25", 0.25},
        {7200, false, RateUnit::Hours, "2", 7200},
        {90, false, RateUnit::Minutes, "1", 60},  // cut to whole minutes: OK stores 60
        {7, false, RateUnit::Seconds, "", -1},    // no such choice
        {0, true, RateUnit::None, "", 0},         // "none" is a rate of 0
        {0, false, RateUnit::Seconds, "", -1},    // without "none" 0 is no choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << (c.withNone ? " with none" : ""));
        const RateEditor editor(RateEditor::Units(c.withNone), c.seconds);
        EXPECT_EQ(editor.ChosenUnit(), c.unit);
        EXPECT_EQ(editor.Rate.HasSelection() ? editor.Rate.Entries[editor.Rate.Selected].Text
                                             : std::string(),
                  c.rate);
        if (c.readBack < 0)
            EXPECT_FALSE(editor.Seconds().has_value());
        else
            EXPECT_DOUBLE_EQ(editor.Seconds().value_or(-1), c.readBack);
    }
}

TEST(RateEditor, UnitsAndTheirRates) {
    RateEditor editor(RateEditor::Units(true), 7);
    EXPECT_EQ(Texts(editor.Unit).size(), 4u);
    EXPECT_EQ(editor.Unit.Entries[3].Key, "3");
    EXPECT_EQ(Texts(editor.Rate), (std::vector<std::string>{"0.25", "0.5", "1", "2", "3", "4", "5",
                                                            "6", "10", "12", "15", "20", "30"}));
    editor.ChooseUnit(1);
    EXPECT_EQ(Texts(editor.Rate), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "10",
                                                            "12", "15", "20", "30"}));
    EXPECT_FALSE(editor.Rate.HasSelection());  // 7 s is no whole minute
    editor.ChooseRate(4);
    EXPECT_DOUBLE_EQ(*editor.Seconds(), 300);
    editor.ChooseUnit(2);
    EXPECT_EQ(Texts(editor.Rate),
              (std::vector<std::string>{"1", "2", "3", "4", "6", "8", "12", "24"}));
    editor.ChooseRate(7);
    EXPECT_DOUBLE_EQ(*editor.Seconds(), 86400);
    editor.ClearRate();
    EXPECT_FALSE(editor.Seconds().has_value());
    editor.ChooseUnit(3);
    EXPECT_TRUE(editor.Rate.Entries.empty());
    EXPECT_DOUBLE_EQ(*editor.Seconds(), 0);
    EXPECT_EQ(RateEditor(RateEditor::Units(false), 1).Unit.Entries.size(), 3u);
}

TEST(RateEditor, AChangeOfUnitKeepsTheChosenRate) {
    const auto chosen = [](const RateEditor& editor) {
        return editor.Rate.HasSelection() ? editor.Rate.Entries[editor.Rate.Selected].Text
                                          : std::string("-");
    };
    // The alarm rate of a data output: 30 s, then the unit corrected to minutes.
    RateEditor alarm(RateEditor::Units(true), 30);
    alarm.ChooseUnit(1);
    EXPECT_EQ(chosen(alarm), "30");
    EXPECT_DOUBLE_EQ(*alarm.Seconds(), 1800);
    // Hours offer no 30 and no half hour: nothing is chosen, and OK says so.
    alarm.ChooseUnit(2);
    EXPECT_EQ(chosen(alarm), "-");
    // From "none" (no rate): the stored rate where the unit offers it.
    RateEditor none(RateEditor::Units(true), 0);
    none.ChooseUnit(0);
    EXPECT_EQ(chosen(none), "-");
    RateEditor stored(RateEditor::Units(true), 120);
    stored.ChooseUnit(3);
    stored.ChooseUnit(1);
    EXPECT_EQ(chosen(stored), "2");
    // The same time where the number is not offered: 0.5 s has no 0.5 minute, 12 s has 12.
    RateEditor half(RateEditor::Units(false), 0.5);
    half.ChooseUnit(1);
    EXPECT_EQ(chosen(half), "-");
    RateEditor twelve(RateEditor::Units(false), 12);
    twelve.ChooseUnit(2);
    EXPECT_EQ(chosen(twelve), "12");
}

TEST(RateEditor, FractionsShowTheUsersSeparatorAndReadBackExactly) {
    zel::SetDecimalSeparator(',');
    RateEditor editor(RateEditor::Units(false), 0.5);
    zel::SetDecimalSeparator('.');
    EXPECT_EQ(editor.Rate.Entries[0].Text, "0,25");
    EXPECT_EQ(editor.Rate.Entries[1].Text, "0,5");
    EXPECT_EQ(editor.Rate.Selected, 1);
    EXPECT_DOUBLE_EQ(*editor.Seconds(), 0.5);
    editor.ChooseRate(0);
    EXPECT_DOUBLE_EQ(*editor.Seconds(), 0.25);
}

}  // namespace
