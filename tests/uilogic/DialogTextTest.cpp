// The dialogs' shared rules for lists and texts: the combo rule flags, numbers in edits, the
// device text limits and the rows of the two-column lists.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "dialogs/logic/KeyValueRows.h"
#include "dialogs/logic/NumberText.h"
#include "dialogs/logic/TextLimits.h"
#include "model/ZelParameter.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

using zel::ComboChoices;

// Builds a list of n entries with texts "entry i" and keys "Ki", left with its default selection
// of -1, as the cases expect.
ComboChoices Choices(int entries) {
    ComboChoices choices;
    for (int i = 0; i < entries; ++i)
        choices.Entries.push_back({"entry " + std::to_string(i), "K" + std::to_string(i)});
    return choices;
}

// The table covers each flag with 0, 1 and 2 entries. kSelectSingle picks index 0 only when there
// is exactly one entry. kDisableBelowTwo disables at 0 or 1 entries. kHideWhenEmpty hides only at
// 0. kComboCommonRule gives all three effects together, so one entry ends up selected but
// disabled.
TEST(ComboRule, EachFlagOnNoneOneAndTwoEntries) {
    struct Case {
        unsigned rules;
        int entries;
        int selected;
        bool enabled;
        bool shown;
    };
    const Case cases[] = {
        {zel::kComboPlain, 0, -1, true, true},        {zel::kComboPlain, 1, -1, true, true},
        {zel::kComboPlain, 2, -1, true, true},        {zel::kSelectSingle, 0, -1, true, true},
        {zel::kSelectSingle, 1, 0, true, true},       {zel::kSelectSingle, 2, -1, true, true},
        {zel::kDisableBelowTwo, 0, -1, false, true},  {zel::kDisableBelowTwo, 1, -1, false, true},
        {zel::kDisableBelowTwo, 2, -1, true, true},   {zel::kHideWhenEmpty, 0, -1, true, false},
        {zel::kHideWhenEmpty, 1, -1, true, true},     {zel::kHideWhenEmpty, 2, -1, true, true},
        {zel::kComboCommonRule, 0, -1, false, false}, {zel::kComboCommonRule, 1, 0, false, true},
        {zel::kComboCommonRule, 2, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rules " << c.rules << ", " << c.entries << " entries");
        ComboChoices choices = Choices(c.entries);
        zel::ApplyComboRule(choices, c.rules);
        // Two entries never get a choice of their own: only the editor's selection counts.
        EXPECT_EQ(choices.Selected, c.selected);
        EXPECT_EQ(choices.State.Enabled, c.enabled);
        EXPECT_EQ(choices.State.Shown, c.shown);
    }
}

// An index the editor set survives the rule. An index past the entries is treated as no selection,
// with an empty key, rather than being read.
TEST(ComboRule, KeepsTheEditorsOwnChoice) {
    ComboChoices choices = Choices(2);
    choices.Selected = 1;
    zel::ApplyComboRule(choices, zel::kComboCommonRule);
    EXPECT_EQ(choices.Selected, 1);
    EXPECT_EQ(choices.SelectedKey(), "K1");
    choices.Selected = 2;  // beyond the entries
    EXPECT_FALSE(choices.HasSelection());
    EXPECT_EQ(choices.SelectedKey(), "");
}

// The separator is set through a free function and outlives each test, so it is reset to '.' to
// keep later tests reading with the default.
class NumberTextTest : public ::testing::Test {
protected:
    void TearDown() override { zel::SetDecimalSeparator('.'); }
};

TEST_F(NumberTextTest, ShownWithTheUsersSeparatorAndReadWithEither) {
    struct Case {
        char separator;
        double value;
        const char* shown;
    };
    const Case shown[] = {
        {'.', 0, "0"},         {'.', 2.5, "2.5"},
        {'.', -0.25, "-0.25"}, {'.', 1.0 / 3, "0.333333"},
        {',', 2.5, "2,5"},     {',', 1234567.125, "1234567,125"},
        {',', -1e-9, "0"},
    };
    for (const Case& c : shown) {
        SCOPED_TRACE(c.shown);
        zel::SetDecimalSeparator(c.separator);
        EXPECT_EQ(zel::NumberText(c.value), c.shown);
        // What is shown reads back as the value (to the six decimals shown).
        const zel::TypedNumber back = zel::ReadTypedNumber(c.shown, zel::FloatField("Value"));
        ASSERT_TRUE(back);
        // A tolerance of 5e-7 is half the sixth decimal's step, which is enough for "0.333333" to
        // read back as 1/3.
        EXPECT_NEAR(*back.Value, c.value, 5e-7);
    }
}

// The one rule for a number the user types, over the kinds of field.
TEST_F(NumberTextTest, ATypedNumberCountsOnlyWhenItIsOneWholeNumberOfTheFieldsRange) {
    // Inside this scope these keys map to English templates, and any other key is returned as
    // itself.
    const zel::ScopedTextLookup english([](std::string_view key) -> std::string {
        if (key == "NUMBER_RANGE_FROM_TO") return "from %s to %s";
        if (key == "NUMBER_RANGE_ABOVE_UP_TO") return "above %s up to %s";
        if (key == "TYPED_NUMBER_REFUSED") return "%s: \"%s\" is no number %s.";
        if (key == "TYPED_WHOLE_NUMBER_REFUSED") return "%s: \"%s\" is no whole number %s.";
        if (key == "TYPED_NO_NUMBER_REFUSED") return "%s: \"%s\" is no number.";
        if (key == "TYPED_NUMBER_TOO_LARGE_REFUSED") return "%s: \"%s\" is too large.";
        return std::string(key);
    });
    // Decimals is whole from 0 to 6. The limit field has only the float range. The rate excludes 0
    // and includes 60.
    zel::NumberField decimals = zel::WholeField("Decimals", 0, 6);
    zel::NumberField limit = zel::FloatField("High limit");
    zel::NumberField rate = zel::FloatField("Normal rate");
    rate.Min = 0;
    rate.AboveMin = true;
    rate.Max = 60;
    struct Case {
        const char* text;
        const zel::NumberField* field;
        std::optional<double> value;  // none: refused
    };
    // Some cases worth tracing: "1e0" reads as 1 and so counts as whole for decimals, while "1E2"
    // is 100 and above 6. "1e39" is past float range. "0" fails the rate's AboveMin, while "60"
    // passes because Max is inclusive. Surrounding spaces are trimmed.
    const Case cases[] = {
        {"2.5", &limit, 2.5},
        {"2,5", &limit, 2.5},
        {" 7 ", &limit, 7},
        {"-4", &limit, -4},
        {"1e2", &limit, 100},
        {"1E2", &decimals, std::nullopt},
        {"1e0", &decimals, 1},
        {"6", &decimals, 6},
        {"0", &decimals, 0},
        {"abc", &limit, std::nullopt},
        {"", &limit, std::nullopt},
        {"  ", &limit, std::nullopt},
        {"1.2.3", &limit, std::nullopt},
        {"12abc", &limit, std::nullopt},
        {"inf", &limit, std::nullopt},
        {"nan", &limit, std::nullopt},
        {"0x10", &limit, std::nullopt},
        {"1e39", &limit, std::nullopt},
        {"-1e39", &limit, std::nullopt},
        {"2.5", &decimals, std::nullopt},
        {"7", &decimals, std::nullopt},
        {"-1", &decimals, std::nullopt},
        {"0", &rate, std::nullopt},
        {"0.25", &rate, 0.25},
        {"60", &rate, 60},
        {"60.5", &rate, std::nullopt},
    };
    // Every case is run under both separators. Since "2,5" and "2.5" read alike either way, the
    // user's separator only shapes output.
    for (char separator : {'.', ','}) {
        zel::SetDecimalSeparator(separator);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << separator << ": " << c.field->Name << " \"" << c.text << "\"");
            const zel::TypedNumber typed = zel::ReadTypedNumber(c.text, *c.field);
            EXPECT_EQ(typed.Value, c.value);
            // A refusal names the field and what it takes (a field without a device range
            // has no range worth wording); an accepted number has none.
            if (c.value) {
                EXPECT_EQ(typed.Refusal, "");
            } else {
                EXPECT_NE(typed.Refusal.find(c.field->Name), std::string::npos) << typed.Refusal;
                // The limit field is skipped here because its range, the float extremes, is no
                // limit worth wording.
                if (c.field != &limit) {
                    EXPECT_NE(typed.Refusal.find(zel::RangeText(*c.field)), std::string::npos)
                        << typed.Refusal;
                }
            }
        }
    }
}

TEST_F(NumberTextTest, TheRangeIsWordedWithItsLimits) {
    zel::NumberField rate = zel::FloatField("Rate");
    rate.Min = 0;
    rate.AboveMin = true;
    rate.Max = 60;
    // Without a language the texts are their keys; the limits follow them.
    EXPECT_EQ(zel::RangeText(zel::WholeField("Decimals", 0, 6)), "NUMBER_RANGE_FROM_TO");
    EXPECT_EQ(zel::RangeText(rate), "NUMBER_RANGE_ABOVE_UP_TO");
    const zel::ScopedTextLookup english([](std::string_view key) -> std::string {
        if (key == "NUMBER_RANGE_FROM_TO") return "from %s to %s";
        if (key == "NUMBER_RANGE_ABOVE_UP_TO") return "above %s up to %s";
        if (key == "TYPED_WHOLE_NUMBER_REFUSED")
            return "%s: \"%s\" is not accepted. Enter a whole number %s.";
        return std::string(key);
    });
    EXPECT_EQ(zel::RangeText(zel::WholeField("Decimals", 0, 6)), "from 0 to 6");
    EXPECT_EQ(zel::RangeText(rate), "above 0 up to 60");
    // A float field's range is ±3.4e38, written with the current separator, as the next line shows
    // with ','.
    EXPECT_EQ(zel::RangeText(zel::FloatField("Limit")), "from -3.4e38 to 3.4e38");
    zel::SetDecimalSeparator(',');
    EXPECT_EQ(zel::RangeText(zel::FloatField("Limit")), "from -3,4e38 to 3,4e38");
    // The refusal quotes the trimmed text "abc", not " abc ", and appends the field's range text.
    EXPECT_EQ(zel::ReadTypedNumber(" abc ", zel::WholeField("Decimals", 0, 6)).Refusal,
              "Decimals: \"abc\" is not accepted. Enter a whole number from 0 to 6.");
}

// The size counts Windows-1252 bytes including the zero byte: size 3 leaves room for 2. Size 0 or
// below means no limit. "°C" is 3 UTF-8 bytes but 2 device bytes. Text with no mapping (Ω) or that
// is not valid UTF-8 never fits, and cutting leaves it whole.
TEST(TextLimits, DeviceBytesOfWindows1252) {
    struct Case {
        const char* text;
        int size;
        bool fits;
        const char* cut;
    };
    const Case cases[] = {
        {"", 0, true, ""},
        {"any length at all", 0, true, "any length at all"},
        {"negative", -4, true, "negative"},
        {"AB", 3, true, "AB"},
        {"ABC", 3, false, "AB"},
        {"\xC2\xB0"
         "C",
         3, true,
         "\xC2\xB0"
         "C"},  // "°C": two device bytes
        {"\xE2\x82\xAC\xE2\x82\xAC", 3, true, "\xE2\x82\xAC\xE2\x82\xAC"},  // "€€"
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 3, false, "\xE2\x82\xAC\xE2\x82\xAC"},
        {"\xCE\xA9", 8, false, "\xCE\xA9"},  // "Ω" has no Windows-1252 byte
        {"\xCE\xA9", 0, false, "\xCE\xA9"},
        {"a\x80z", 8, false, "a\x80z"},  // not UTF-8
        {"?", 2, true, "?"},
        {"X", 1, false, ""},  // room for the zero byte only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" in " << c.size);
        EXPECT_EQ(zel::FitsTextLimit(c.text, c.size), c.fits);
        EXPECT_EQ(zel::CutToTextLimit(c.text, c.size), c.cut);
    }
    // TextLimitChars gives the characters left after the zero byte, 16 → 15, and -1 when the size
    // sets no limit.
    EXPECT_EQ(zel::TextLimitChars(16), 15);
    EXPECT_EQ(zel::TextLimitChars(0), -1);
}

// '>' and "Error", matched case-sensitively anywhere, are refused. Control bytes are named, or
// given in hex when unnamed. Between two single characters the earlier one is named ("a,b > ..."
// names ',', while "a > b,c" names '>'). "Error,1" names the comma, so a split is reported before
// the word.
TEST(TextLimits, ARepeatedTextRefusesWhatEndsTheDevicesAnswer) {
    const zel::ScopedTextLookup texts([](std::string_view key) {
        if (key == "TEXT_STOPS_ANSWER") return std::string("holds %s");
        if (key == "TEXT_HOLDS_CONTROL_CHARACTER") return std::string("holds control %s");
        if (key == "TEXT_SPLITS_VALUE") return std::string("splits at %s");
        return std::string(key);
    });
    struct Case {
        const char* text;
        const char* refusal;
        bool number = false;  // a number's text, whose ',' goes to the device as '.'
    };
    // Compared as the link compares: "Error" with its capital, anywhere.
    const Case cases[] = {
        {"Level > 5 m", "holds '>'"},
        {">", "holds '>'"},
        {"Error count", "holds \"Error\""},
        {"NoErrors", "holds \"Error\""},
        {"error count", ""},
        {"ERROR", ""},
        {"Level < 5 m", ""},
        {"", ""},
        // A control byte the device would drop from the line, or take as its end.
        {"Level\t5", "holds control TAB (0x09)"},
        {"Level\r\nSYTI 0", "holds control CR (0x0D)"},
        {"Level 5\x7F", "holds control DEL (0x7F)"},
        {"\x1B> 5", "holds control 0x1B"},
        {"Caf\xC3\xA9", ""},
        // The device takes ',' as a value's end and '"' as its quote; the first one counts.
        {"LevelY\"", "splits at '\"'"},
        {"Say \"hi\"", "splits at '\"'"},
        {"l,s", "splits at ','"},
        {"a,b > \"c\"", "splits at ','"},
        {"a > b,c", "holds '>'"},
        {"Error,1", "splits at ','"},
        // A number's decimal comma goes as '.'; nothing else changes for it.
        {"1,5", "", true},
        {"1,5\"", "splits at '\"'", true},
        {"1,5>", "holds '>'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zel::RepeatedTextRefusal(c.text, c.number), c.refusal);
    }
}

// Only the first '=' splits, so later ones stay in the value. Text without '=' becomes a key with
// an empty value, and TextAfterFirstEquals returns it whole.
TEST(KeyValueRows, SplitAtTheFirstEquals) {
    EXPECT_EQ(zel::RowFromText("Interval=60").Key, "Interval");
    EXPECT_EQ(zel::RowFromText("Formula=a=b").Value, "a=b");
    EXPECT_EQ(zel::RowFromText("<DOESNT_EXIST>").Key, "<DOESNT_EXIST>");
    EXPECT_EQ(zel::RowFromText("<DOESNT_EXIST>").Value, "");
    EXPECT_EQ(zel::TextAfterFirstEquals("Source=Level; Level"), "Level; Level");
    EXPECT_EQ(zel::TextAfterFirstEquals("no equals"), "no equals");
}

// The password is recognised by name whatever its case ("pswrd", "PSWRD"). Its value becomes eight
// asterisks whatever its length, while an angle-bracketed note after the value stays readable. An
// empty password shows empty, and other parameters show their value.
TEST(KeyValueRows, APasswordIsNeverShown) {
    TZelParameter password("pswrd", "s3cret");
    EXPECT_EQ(zel::ParameterValueCell(password, "Password=s3cret"), "********");
    // A failure note after the value stays readable; the value does not.
    EXPECT_EQ(zel::ParameterValueCell(password, "Password=s3cret<INVALID_LENGTH>"),
              "********<INVALID_LENGTH>");
    EXPECT_EQ(zel::MaskedCheckText(password, "Password=s3cret<INVALID_LENGTH>"),
              "Password=********<INVALID_LENGTH>");
    EXPECT_EQ(zel::MaskedCheckText(password, "<DOESNT_EXIST>"), "<DOESNT_EXIST>");
    TZelParameter empty("PSWRD", "");
    EXPECT_EQ(zel::ParameterValueCell(empty, "Password="), "");
    TZelParameter user("USER", "s3cret");
    EXPECT_EQ(zel::ParameterValueCell(user, "User=s3cret"), "s3cret");
}

// A failed check with no text gets "<DOESNT_EXIST>", prefixed with "<name>=" when a name is given.
// A failure text that is already present is kept as it is.
TEST(AcceptResult, AFailureIsNeverSilent) {
    EXPECT_TRUE(zel::AcceptResult::FromCheck({true, "Interval=60"}).IsAccepted());
    const zel::AcceptResult failed = zel::AcceptResult::FromCheck({false, ""}, "SENSOR9");
    EXPECT_EQ(failed.Outcome, zel::AcceptResult::Kind::Failed);
    EXPECT_EQ(failed.Text, "SENSOR9=<DOESNT_EXIST>");
    EXPECT_EQ(zel::AcceptResult::Failed("").Text, "<DOESNT_EXIST>");
    EXPECT_EQ(zel::AcceptResult::Failed("Interval=0<RANGE>").Text, "Interval=0<RANGE>");
}

}  // namespace
