// Configuration parameters: values from definitions, lookup, and the check's
// text forms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ZelDeviceParameter.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/XmlDom.h"
#include "tests/sim/GlobalsGuard.h"

namespace {

// Message keys read as themselves in brackets-free form, so the expected texts
// stay readable.
class ParameterTest : public ::testing::Test {
protected:
    // Each test starts from the fake catalogue through the guard.
    // MissingDefinitionAndMissingCatalogue replaces it partway through the test.
    void SetUp() override { globals_.FakeCatalogue(); }
    // The decimal separator is global state. Cases that switch it to ',' would leak into later
    // tests unless it is put back to '.'.
    void TearDown() override { zel::SetDecimalSeparator('.'); }

    // A definition list read from the catalogue's own element form.
    static std::unique_ptr<TZelDeviceParameters> Definitions(const std::string& items) {
        // The items are wrapped in the same root/parameters nesting the catalogue uses, so
        // ReadChain reads them as it would read real definitions. The returned list's Child is the
        // first definition.
        zel::XmlDocument document;
        EXPECT_TRUE(document.LoadFromString("<root><parameters>" + items + "</parameters></root>"));
        return zel::ReadChain<TZelDeviceParameters>(document.DocumentElement());
    }

    zel::sim::GlobalsGuard globals_;
};

TEST_F(ParameterTest, AssignDefinitionTakesIdNameAndNormalisedDefault) {
    // Under a comma separator the default "2.50" is normalised to "2,5": the trailing zero is
    // dropped and a comma is written.
    zel::SetDecimalSeparator(',');
    auto definitions = Definitions(
        R"(<parameter id="N" name="Number" type="number" default="2.50"/>
           <parameter id="S" name="String" type="string" default="  x  "/>
           <parameter id="O" name="Option" type="option" default="MAN"/>
           <parameter id="E" name="Empty number" type="number" default="abc"/>
           <parameter id="G" name="Group" type="group"><parameters><parameter id="M"/></parameters></parameter>)");
    // The string default loses its surrounding spaces. The option default is copied unchanged. The
    // unreadable number default "abc" becomes "0", and the group gets no value at all.
    const std::pair<const char*, const char*> expected[] = {
        {"N", "2,5"}, {"S", "x"}, {"O", "MAN"}, {"E", "0"}, {"G", ""}};
    for (const auto& [id, value] : expected) {
        SCOPED_TRACE(id);
        auto* definition =
            static_cast<TZelDeviceParameter*>(TZelXmlNode::FindById(definitions->Child.get(), id));
        // The parameter starts as "old"/"old value", so each check shows that field overwritten.
        // Parameters stays empty even for G, whose definition holds a nested parameter.
        TZelParameter parameter("old", "old value");
        parameter.AssignDefinition(*definition);
        EXPECT_EQ(parameter.Id, id);
        EXPECT_EQ(parameter.Name, definition->Name);
        EXPECT_EQ(parameter.Value, value);
        EXPECT_FALSE(parameter.Parameters);
    }
}

TEST_F(ParameterTest, AssignAndGetValue) {
    TZelParameters list;
    list.Add(std::make_unique<TZelParameter>("SYSID", "0042"));
    list.Add(std::make_unique<TZelParameter>("Mode", "AUTO"));
    // GetValue matches ids without regard to case, so "mode" finds "Mode". An absent id and a null
    // list both give the empty string.
    EXPECT_EQ(TZelParameters::GetValue(list.Child.get(), "mode"), "AUTO");
    EXPECT_EQ(TZelParameters::GetValue(list.Child.get(), "absent"), "");
    EXPECT_EQ(TZelParameters::GetValue(nullptr, "mode"), "");

    TZelParameter source("ID", "v");
    source.Name = "Name";
    source.Parameters = std::make_unique<TZelParameters>();
    TZelParameter copy;
    // Assign copies Id, Name and Value but not the nested Parameters list, which stays null in the
    // copy.
    copy.Assign(source);
    EXPECT_EQ(copy.Id, "ID");
    EXPECT_EQ(copy.Name, "Name");
    EXPECT_EQ(copy.Value, "v");
    EXPECT_FALSE(copy.Parameters);
}

// One row per text form of the check.
TEST_F(ParameterTest, TextForms) {
    // In each case, text is what the check writes and valueAfter is the stored value after
    // normalising or defaulting. fixedAfter says whether the definition leaves the user no choice.
    struct Case {
        const char* label;
        const char* definition;  // attributes of the one "parameter" definition, id "P"
        const char* value;
        char separator;
        const char* text;
        bool ok;
        const char* valueAfter;
        bool fixedAfter;
    };
    // Failure texts append the message key and any range in angle brackets after the value. A
    // missing limit prints as "<" or ">", as in "RANGE:<...10>". In the device-character case,
    // four two-byte characters (eight bytes) pass a maxlen of 4.
    const Case cases[] = {
        // strings
        {"string of max length", R"(type="string" minlen="1" maxlen="8")", "ABCDEFGH", '.',
         "Name=ABCDEFGH", true, "ABCDEFGH", false},
        {"string too long", R"(type="string" minlen="1" maxlen="8")", "ABCDEFGHI", '.',
         "Name=ABCDEFGHI<INVALID_LENGTH; RANGE:1...8>", false, "ABCDEFGHI", false},
        {"empty string takes the default", R"(type="string" minlen="1" maxlen="8" default="DEF")",
         "", '.', "Name=DEF", true, "DEF", false},
        {"empty string without default", R"(type="string" minlen="1" maxlen="8")", "", '.',
         "Name=<INVALID_LENGTH; RANGE:1...8>", false, "", false},
        {"length counts device characters", R"(type="string" maxlen="4")",
         "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", '.', "Name=\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", true,
         "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", false},
        {"hidden string offers no choice", R"(type="string" maxlen="8" hidden="1")", "x", '.',
         "Name=x", true, "x", true},
        {"read-only string still offers a choice", R"(type="string" maxlen="8" readonly="1")", "x",
         '.', "Name=x", true, "x", false},
        // numbers
        {"number in range", R"(type="number" minrange="0" maxrange="100")", "100", '.', "Name=100",
         true, "100", false},
        {"number above range", R"(type="number" minrange="0" maxrange="100")", "100.5", '.',
         "Name=100.5<INVALID_NUMBER; RANGE:0...100>", false, "100.5", false},
        {"judged as read, not as rounded", R"(type="number" minrange="0" maxrange="100")",
         "100.0000004", '.', "Name=100<INVALID_NUMBER; RANGE:0...100>", false, "100", false},
        {"only an upper limit", R"(type="number" maxrange="10")", "-3", '.', "Name=-3", true, "-3",
         false},
        {"above the upper limit only", R"(type="number" maxrange="10")", "11", '.',
         "Name=11<INVALID_NUMBER; RANGE:<...10>", false, "11", false},
        {"below the lower limit only", R"(type="number" minrange="1")", "0", '.',
         "Name=0<INVALID_NUMBER; RANGE:1...>>", false, "0", false},
        {"no limits", R"(type="number")", "-123456.25", '.', "Name=-123456.25", true, "-123456.25",
         false},
        {"normalised to six decimals", R"(type="number")", "1.23456789", '.', "Name=1.234568", true,
         "1.234568", false},
        {"trailing zeros dropped", R"(type="number")", "+2.500", '.', "Name=2.5", true, "2.5",
         false},
        {"single-value range offers no choice", R"(type="number" minrange="5" maxrange="5")", "5",
         '.', "Name=5", true, "5", true},
        {"two-value range offers a choice", R"(type="number" minrange="5" maxrange="6")", "5", '.',
         "Name=5", true, "5", false},
        {"hidden number offers no choice", R"(type="number" hidden="1")", "5", '.', "Name=5", true,
         "5", true},
        {"empty number takes the default", R"(type="number" default="2.50")", "", '.', "Name=2.5",
         true, "2.5", false},
        {"empty number without default", R"(type="number")", "", '.', "Name=0", true, "0", false},
        {"not a number, with limits", R"(type="number" minrange="0" maxrange="100")", "12abc", '.',
         "Name=12abc<INVALID_NUMBER; RANGE:0...100>", false, "12abc", false},
        {"not a number, without limits", R"(type="number")", "abc", '.', "Name=abc<INVALID_NUMBER>",
         false, "abc", false},
        {"thousands separators are no number", R"(type="number")", "1.234,5", ',',
         "Name=1.234,5<INVALID_NUMBER>", false, "1.234,5", false},
        // locale
        {"comma locale writes a comma", R"(type="number" minrange="0" maxrange="10")", "2.5", ',',
         "Name=2,5", true, "2,5", false},
        {"comma read under a point locale", R"(type="number")", "2,5", '.', "Name=2.5", true, "2.5",
         false},
        {"comma default under a comma locale", R"(type="number" default="0.125")", "", ',',
         "Name=0,125", true, "0,125", false},
        {"limits shown in the locale", R"(type="number" minrange="0.5" maxrange="1.5")", "2", ',',
         "Name=2<INVALID_NUMBER; RANGE:0,5...1,5>", false, "2", false},
        // options
        {"option found in other case",
         R"(type="option"><options><option id="AUTO" name="Automatic"/><option id="MAN" name="Manual"/></options></parameter><parameter id="X" type="string")",
         "man", '.', "Name=Manual", true, "man", false},
        {"option not found",
         R"(type="option"><options><option id="AUTO" name="Automatic"/><option id="MAN" name="Manual"/></options></parameter><parameter id="X" type="string")",
         "OFF", '.', "Name=OFF<DOESNT_EXIST>", false, "OFF", false},
        {"single option offers no choice",
         R"(type="option"><options><option id="AUTO" name="Automatic"/></options></parameter><parameter id="X" type="string")",
         "AUTO", '.', "Name=Automatic", true, "AUTO", true},
        {"hidden option offers no choice",
         R"(type="option" hidden="1"><options><option id="A" name="a"/><option id="B" name="b"/></options></parameter><parameter id="X" type="string")",
         "A", '.', "Name=a", true, "A", true},
        {"option without options", R"(type="option")", "AUTO", '.', "Name=AUTO<DOESNT_EXIST>",
         false, "AUTO", true},
        {"empty option takes the default",
         R"(type="option" default="MAN"><options><option id="AUTO" name="Automatic"/><option id="MAN" name="Manual"/></options></parameter><parameter id="X" type="string")",
         "", '.', "Name=Manual", true, "MAN", false},
        // others
        {"group", R"(type="group")", "", '.', "Name=", true, "", true},
        {"unknown type", R"(type="Number")", "1", '.', "Name=<NO_TYPE_DEFINED>", false, "1", true},
    };
    // Each case gets a fresh definition list and parameter, so no use marks or values carry over
    // between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The separator is set before the definitions are read, because both the normalised value
        // and the printed limits follow it (0.5 prints as "0,5").
        zel::SetDecimalSeparator(c.separator);
        // The case's attributes are spliced into one element with id "P". Option cases close that
        // element themselves and open a dummy string parameter "X", so the "/>" appended here
        // still gives well-formed XML.
        auto definitions =
            Definitions(std::string(R"(<parameter id="P" name="Name" )") + c.definition + "/>");
        ASSERT_TRUE(definitions);
        // The parameter's id "p" is lower case, yet it finds definition "P", so the lookup ignores
        // case.
        TZelParameter parameter("p", c.value);
        bool ok = false;
        // fixed starts true and text starts as "stale", so the test shows Validate writes both on
        // every case, for example flipping fixed to false for a two-value range.
        bool fixed = true;
        std::string text = "stale";
        // false turns off use tracking. The return value is the matched definition.
        TZelXmlNode* found = parameter.Validate(ok, text, &fixed, definitions->Child.get(), false);
        // The definition is returned even when the check fails, including for an unknown type.
        EXPECT_EQ(found, definitions->Child.get());
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(parameter.Value, c.valueAfter);
        EXPECT_EQ(parameter.Name, "Name");
        EXPECT_EQ(fixed, c.fixedAfter);
    }
}

// "100.0000004" exceeds maxrange 100 as read, so the first check fails. The value is still stored
// rounded to six decimals, "100", so the second check of the same parameter passes.
TEST_F(ParameterTest, RoundedValuePassesAtTheNextCheck) {
    auto definitions =
        Definitions(R"(<parameter id="P" name="Name" type="number" maxrange="100"/>)");
    TZelParameter parameter("P", "100.0000004");
    bool ok = true;
    std::string text;
    parameter.Validate(ok, text, nullptr, definitions->Child.get(), false);
    EXPECT_FALSE(ok);
    parameter.Validate(ok, text, nullptr, definitions->Child.get(), false);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "Name=100");
}

// The id "Q" has no definition. The check returns null, labels the text with the id instead of a
// name, and leaves Name as it was.
TEST_F(ParameterTest, MissingDefinitionAndMissingCatalogue) {
    auto definitions = Definitions(R"(<parameter id="P" name="Name" type="string" maxlen="9"/>)");
    TZelParameter parameter("Q", "v");
    parameter.Name = "Kept";
    bool ok = true;
    std::string text = "stale";
    EXPECT_EQ(parameter.Validate(ok, text, nullptr, definitions->Child.get(), false), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Q=<DOESNT_EXIST>");
    EXPECT_EQ(parameter.Name, "Kept");

    // After the catalogue is replaced, even the defined id "P" yields no match: the check returns
    // null, fails and clears Name.
    globals_.FakeCatalogue("devicemask");
    TZelParameter known("P", "v");
    ok = true;
    EXPECT_EQ(known.Validate(ok, text, nullptr, definitions->Child.get(), false), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(known.Name, "");
}

TEST_F(ParameterTest, AlreadyUsedWithTrackUse) {
    auto definitions = Definitions(R"(<parameter id="P" name="Name" type="string" maxlen="9"/>)");
    TZelParameter first("P", "a");
    TZelParameter second("p", "b");
    bool ok = false;
    std::string text;
    // With use tracking on, a passing check marks its definition Used.
    first.Validate(ok, text, nullptr, definitions->Child.get(), true);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(definitions->Child->Used);
    // "p" finds the same definition in a different case and sees it already used. The check fails
    // with ALREADY_USED but still returns the definition, and it leaves the value untouched.
    EXPECT_EQ(second.Validate(ok, text, nullptr, definitions->Child.get(), true),
              definitions->Child.get());
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Name=<ALREADY_USED>");
    EXPECT_EQ(second.Value, "b");

    // Without TrackUse nothing is marked or tested.
    definitions->ClearUsed();
    first.Validate(ok, text, nullptr, definitions->Child.get(), false);
    second.Validate(ok, text, nullptr, definitions->Child.get(), false);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(definitions->Child->Used);
}

TEST_F(ParameterTest, GroupMembersAreCheckedAgainstTheNestedDefinitions) {
    auto definitions = Definitions(
        R"(<parameter id="COMMSET" name="Communication" type="group">
             <parameters>
               <parameter id="APN" name="APN" type="string" maxlen="8"/>
               <parameter id="CALL" name="Call time" type="number" minrange="0" maxrange="1440"/>
             </parameters>
           </parameter>
           <parameter id="SYSID" name="System id" type="string" maxlen="8"/>)");
    TZelParameter group("COMMSET", "");
    group.Parameters = std::make_unique<TZelParameters>();
    group.Parameters->Add(std::make_unique<TZelParameter>("APN", "internet"));
    group.Parameters->Add(std::make_unique<TZelParameter>("CALL", "1500"));
    bool ok = true;
    bool fixed = true;
    std::string text;
    // ValidateTree checks the group and then its members against the group's nested definitions.
    // 1500 is outside 0...1440, so the text is the group name, "; PARAMETER: ", then the failing
    // member.
    group.ValidateTree(ok, text, &fixed, definitions->Child.get(), true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text,
              "Communication; PARAMETER: Call time=1500<INVALID_NUMBER; "
              "RANGE:0...1440>");

    // Child->Next is CALL, the second member added.
    static_cast<TZelParameter*>(group.Parameters->Child->Next.get())->Value = "60";
    // The first run marked the definitions Used. With tracking on again, a second run without
    // ClearUsed would report ALREADY_USED.
    definitions->ClearUsed();
    group.ValidateTree(ok, text, &fixed, definitions->Child.get(), true);
    EXPECT_TRUE(ok);
    // A passing run still leaves the text of the last member checked.
    EXPECT_EQ(text, "Communication; PARAMETER: Call time=60");

    // Members under a definition that is not a group have nothing to be checked
    // against.
    TZelParameter plain("SYSID", "1");
    plain.Parameters = std::make_unique<TZelParameters>();
    plain.Parameters->Add(std::make_unique<TZelParameter>("APN", "x"));
    // The SYSID definition is not a group, so its members have no definitions and the check fails.
    // Only the group-name prefix of the text is asserted.
    plain.ValidateTree(ok, text, &fixed, definitions->Child.get(), false);
    EXPECT_FALSE(ok);
    // rfind with position 0 tests for a prefix only, so the rest of the text may change freely.
    EXPECT_EQ(text.rfind("System id; ", 0), 0U);
}

TEST_F(ParameterTest, ListTextIsLabelledAndStopsAtTheFirstFailure) {
    auto definitions = Definitions(
        R"(<parameter id="A" name="First" type="string" maxlen="2"/>
           <parameter id="B" name="Second" type="string" maxlen="2"/>
           <parameter id="C" name="Third" type="string" maxlen="2"/>)");
    TZelParameters list;
    list.Add(std::make_unique<TZelParameter>("A", "ok"));
    list.Add(std::make_unique<TZelParameter>("B", "too long"));
    list.Add(std::make_unique<TZelParameter>("C", "ok"));
    bool ok = true;
    // ValidateChain stops at B, the first failure, and prints only that item under "PARAMETER: ".
    // With no minlen, the range shows 0 as its lower bound.
    std::string text = TZelXmlNode::ValidateChain(&list, ok, nullptr, definitions.get(), true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "PARAMETER: Second=too long<INVALID_LENGTH; RANGE:0...2>");
    // C comes after the failure and is never checked, so it never takes its definition's name.
    EXPECT_EQ(static_cast<TZelParameter*>(list.Child->Next->Next.get())->Name, "");
}

}  // namespace
