// Internal outputs: family 2 code numbering, building from a definition, the code, boundary
// and decimals rules, uniqueness across the document, and deep copies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ZelDocumentIndex.h"
#include "model/ZelParameters.h"
#include "platform/XmlDom.h"
#include "tests/model/SensorTestWorld.h"
#include "tests/sim/TestNames.h"

namespace {

using zel::test::SensorWorld;
using zel::test::Validated;
using zel::test::Verdict;

// A sensor of `driver` holding outputs with these codes (tags and ids kept apart).
TZelSensor& AddSensorWithCodes(SensorWorld& world, const std::string& driver,
                               const std::vector<std::string>& codes) {
    // Each new sensor takes the largest id in the list plus one, so repeated calls never reuse an
    // id.
    auto fresh = std::make_unique<TZelSensor>();
    fresh->Id = std::to_string(TZelXmlNode::MaxId(world.document->Sensors->Child.get()) + 1);
    fresh->Driver = driver;
    fresh->Outputs = std::make_unique<TZelInternalOutputs>();
    for (const std::string& code : codes) {
        auto output = std::make_unique<TZelInternalOutput>();
        // Every output gets id 1, the id of the Level definition. Its tag "<sensor id>/<code>"
        // differs for each output, so tag uniqueness never interferes with the numbering tests.
        output->Id = "1";
        output->Name = fresh->Id + "/" + code;
        output->Code = code;
        fresh->Outputs->Add(std::move(output));
    }
    return *world.document->Sensors->Add(std::move(fresh));
}

TZelCalculation& AddCalculationOutput(SensorWorld& world, const std::string& tag,
                                      const std::string& code, const std::string& outputId) {
    // The calculation list is created on first use. The calculation itself always takes id 1 and
    // driver S.
    if (!world.document->Calculations)
        world.document->Calculations = std::make_unique<TZelCalculations>();
    auto calculation = std::make_unique<TZelCalculation>();
    calculation->Id = "1";
    calculation->Driver = "S";
    calculation->Outputs = std::make_unique<TZelInternalOutputs>();
    auto output = std::make_unique<TZelInternalOutput>();
    output->Id = "1";
    output->Name = tag;
    output->Code = code;
    output->OutputId = outputId;
    calculation->Outputs->Add(std::move(output));
    return *world.document->Calculations->Add(std::move(calculation));
}

// Output definition 1 of sensor driver A in the mask. The tests expect an output built from it to
// carry type and name Level, unit m, code A, 2 decimals, boundaries 0 to 10.5, and a parameter
// list headed by SCALE.
TZelInternalOutputDriver& LevelDefinition(SensorWorld& world) {
    return *world.mask->FindSensorDriver("A")->FindOutput("1");
}

// One numbering row: the codes already in the document, and the family 2 code SetFromDriver is
// expected to choose for a new output of definition A/1.
struct NumberingCase {
    const char* name;
    const char* driver;  // driver of the sensor holding the codes
    std::vector<std::string> codes;
    bool inCalculation;  // the codes stand in a calculation instead
    const char* expected;
};
// Lets GoogleTest print a row by its name in failure messages.
void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

// The chosen number is the smallest positive one not yet taken among codes of sensors whose driver
// begins with the definition's letter. For example {A1, A3} leaves 2, giving A2; "A01" takes 1;
// "Ax" takes none. Calculation codes, and codes of sensors with driver D, take no number.
const NumberingCase NumberingCases[] = {
    {"FirstOutput", "A", {}, false, "A1"},
    {"GapIsFilled", "A", {"A1", "A3"}, false, "A2"},
    {"AfterTheLast", "A", {"A1", "A2", "A3"}, false, "A4"},
    {"OrderDoesNotMatter", "A", {"A3", "A2", "A1"}, false, "A4"},
    {"LeadingZeroCounts", "A", {"A01"}, false, "A2"},
    {"NotANumberCountsAsNothing", "A", {"Ax", "A1"}, false, "A2"},
    {"DriverWithOtherLetterDoesNotCount", "D", {"A1", "A2"}, false, "A1"},
    {"DriverBeginningWithTheLetterCounts", "AX", {"A1"}, false, "A2"},
    {"CalculationsDoNotCount", "", {"A1"}, true, "A1"},
};

class Family2Numbering : public testing::TestWithParam<NumberingCase> {};

// ZEL717 is the device type whose codes get numbered; ZEL6912 keeps the bare code A, as
// SetFromDriverPerFamily shows.
TEST_P(Family2Numbering, SmallestFreeNumber) {
    const NumberingCase& c = GetParam();
    SensorWorld world("ZEL717", 1, 0);
    if (c.inCalculation) {
        // The calculation row holds a single code, the first of the row.
        AddCalculationOutput(world, "sum", c.codes.front(), "");
    } else {
        AddSensorWithCodes(world, c.driver, c.codes);
    }
    TZelInternalOutput output;
    output.SetFromDriver(LevelDefinition(world));
    EXPECT_EQ(output.Code, c.expected);
}

INSTANTIATE_TEST_SUITE_P(InternalOutput, Family2Numbering, testing::ValuesIn(NumberingCases),
                         zel::test::PrintedName());

// The output already holding A1 is the one being rebuilt, so its own code does not count as taken.
// It keeps A1 instead of moving to A2.
TEST(InternalOutputBuild, NumberingSkipsTheOutputItself) {
    SensorWorld world("ZEL717", 1, 0);
    TZelSensor& sensor = AddSensorWithCodes(world, "A", {"A1"});
    TZelInternalOutput* own = sensor.Outputs->First();
    own->SetFromDriver(LevelDefinition(world));
    EXPECT_EQ(own->Code, "A1");
}

// Factor, Offset and Parameters are preset to show that SetFromDriver resets factor to 1 and
// offset to 0, and replaces the empty list with the definition's single SCALE parameter, while
// Value keeps 7.
TEST(InternalOutputBuild, SetFromDriverPerFamily) {
    for (const char* type : {"ZEL717", "ZEL6912"}) {
        SCOPED_TRACE(type);
        SensorWorld world(type, 1, 0);
        TZelInternalOutput output;
        output.Factor = 3;
        output.Offset = 2;
        output.Value = 7;
        output.Parameters = std::make_unique<TZelParameters>();
        output.SetFromDriver(LevelDefinition(world));
        EXPECT_EQ(output.Id, "1");
        EXPECT_EQ(output.Name, "Level");
        EXPECT_EQ(output.Type, "Level");
        EXPECT_EQ(output.Unit, "m");
        // Family 2 numbers the code, while ZEL6912 copies the definition's code A unchanged.
        EXPECT_EQ(output.Code, std::string(type) == "ZEL717" ? "A1" : "A");
        EXPECT_EQ(output.OutputId, "1");
        EXPECT_EQ(output.Decimals, 2);
        EXPECT_EQ(output.LowBoundary, 0);
        EXPECT_FLOAT_EQ(output.HighBoundary, 10.5F);
        EXPECT_EQ(output.Factor, 1);
        EXPECT_EQ(output.Offset, 0);
        EXPECT_EQ(output.Value, 7);  // actual values are not the definition's business
        ASSERT_NE(output.Parameters, nullptr);
        ASSERT_NE(output.Parameters->First(), nullptr);
        EXPECT_EQ(output.Parameters->First()->Id, "SCALE");
        EXPECT_EQ(output.Parameters->First()->Next, nullptr);
    }
}

// Definition B/1 has no range, so the output gets -99999 to 99999, which passes the family 2
// boundary check. Write renders both bounds with six decimals.
TEST(InternalOutputBuild, Family2DefinitionWithoutRangeGetsTheWidestAndIsWritten) {
    SensorWorld world("ZEL717", 1, 0);
    TZelInternalOutputDriver* definition = world.mask->FindSensorDriver("B")->FirstOutput();
    TZelInternalOutput output;
    output.SetFromDriver(*definition);
    EXPECT_EQ(output.LowBoundary, -99999.0F);
    EXPECT_EQ(output.HighBoundary, 99999.0F);
    EXPECT_EQ(output.Parameters, nullptr);  // the definition has no parameter list
    const Verdict v = Validated(output, definition);
    EXPECT_TRUE(v.ok) << v.text;
    EXPECT_TRUE(v.fixed);

    zel::XmlDocument document;
    zel::XmlNode root = document.DocumentNode().AppendElement("root");
    zel::XmlNode element = output.Write(document, root);
    // In a document with no other codes starting with B, 1 is the first free number, hence B1.
    EXPECT_EQ(element.GetAttribute("code"), "B1");
    EXPECT_EQ(element.GetAttribute("lowboundary"), "-99999.000000");
    EXPECT_EQ(element.GetAttribute("highboundary"), "99999.000000");
}

// A definition with neither code nor name yields code and tag equal to its id, 1. Family 2 then
// rejects that code for not starting with a letter. The text reads type, then tag, then
// "=code<marker>".
TEST(InternalOutputBuild, Family2DefinitionWithoutCode) {
    SensorWorld world("ZEL717", 1, 0);
    TZelInternalOutputDriver definition;
    definition.Id = "1";
    definition.Type = "Raw";
    TZelInternalOutput output;
    output.SetFromDriver(definition);
    EXPECT_EQ(output.Code, "1");
    EXPECT_EQ(output.Name, "1");  // an unnamed definition names the output by its code
    const Verdict v = Validated(output, &definition);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.text, "Raw; 1=1<CODE_SHOULD_START_WITH_LETTER>");
}

// One check row. A passing text is "<type>; <tag>". A failing one appends "=<offending
// value><marker>", except boundary failures, which append "; <low boundary><marker>".
struct RuleCase {
    const char* name;
    const char* deviceType;
    const char* tag;
    const char* code;
    float low, high;
    int decimals;
    bool ok;
    const char* text;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Definition A/1: type Level, code A.
const RuleCase RuleCases[] = {
    {"Valid", "ZEL717", "Tag", "A7", 0, 10, 2, true, "Level; Tag"},
    {"OtherLetter", "ZEL717", "Tag", "X1", 0, 10, 2, false,
     "Level; Tag=X1<CODE_SHOULD_START_WITH_LETTERA>"},
    {"NoNumber", "ZEL717", "Tag", "A", 0, 10, 2, false,
     "Level; Tag=A<CODE_SHOULD_HAVE_SEQUENCE_NUMBER>"},
    {"NumberZero", "ZEL717", "Tag", "A0", 0, 10, 2, false,
     "Level; Tag=A0<CODE_SHOULD_HAVE_SEQUENCE_NUMBER>"},
    {"NumberNotANumber", "ZEL717", "Tag", "A1b", 0, 10, 2, false,
     "Level; Tag=A1b<CODE_SHOULD_HAVE_SEQUENCE_NUMBER>"},
    {"NoCode", "ZEL717", "Tag", "", 0, 10, 2, false, "Level; Tag=<NO_CODE_DEFINED>"},
    {"NoTag", "ZEL717", "", "A1", 0, 10, 2, false, "Level; Level=<NO_TAG_DEFINED>"},
    {"EqualBoundaries", "ZEL717", "Tag", "A1", 5, 5, 2, false,
     "Level; Tag; 5<INVALID_LOW_BOUNDARY>"},
    {"InvertedBoundaries", "ZEL717", "Tag", "A1", 10.5F, 0, 2, false,
     "Level; Tag; 10.5<INVALID_LOW_BOUNDARY>"},
    {"DecimalsMinus1", "ZEL717", "Tag", "A1", 0, 10, -1, false,
     "Level; Tag=<WRONG_DECIMALS_RANGE>"},
    {"Decimals7", "ZEL717", "Tag", "A1", 0, 10, 7, false, "Level; Tag=<WRONG_DECIMALS_RANGE>"},
    {"Decimals0", "ZEL717", "Tag", "A1", 0, 10, 0, true, "Level; Tag"},
    {"Decimals6", "ZEL717", "Tag", "A1", 0, 10, 6, true, "Level; Tag"},
    // Outside family 2 neither the code form nor the boundaries are checked.
    {"Family3AnyCode", "ZEL6912", "Tag", "X", 5, 5, 2, true, "Level; Tag"},
    {"Family4AnyCode", "ZEL70", "Tag", "X", 5, 5, 2, true, "Level; Tag"},
    {"Family1Decimals", "ZEL93II", "Tag", "X", 0, 0, 9, false, "Level; Tag=<WRONG_DECIMALS_RANGE>"},
};

class OutputRule : public testing::TestWithParam<RuleCase> {};

TEST_P(OutputRule, Check) {
    const RuleCase& c = GetParam();
    // Rows cover ZEL717 (family 2), ZEL6912, ZEL70 and ZEL93II. Only family 2 checks the code form
    // and the boundaries, while the 0 to 6 decimals range is enforced for family 1 too.
    SensorWorld world(c.deviceType, std::string(c.deviceType) == "ZEL70" ? 2 : 1, 0);
    TZelInternalOutput output;
    output.Id = "1";
    output.Name = c.tag;
    output.Code = c.code;
    output.LowBoundary = c.low;
    output.HighBoundary = c.high;
    output.Decimals = c.decimals;
    TZelInternalOutputDriver& definition = LevelDefinition(world);
    const Verdict v = Validated(output, &definition);
    // Output id 1 finds definition A/1, and Type is taken from it even when the check fails. fixed
    // stays true for every row.
    EXPECT_EQ(v.found, &definition);
    EXPECT_EQ(v.ok, c.ok);
    EXPECT_EQ(v.text, c.text);
    EXPECT_TRUE(v.fixed);
    EXPECT_EQ(output.Type, "Level");
}

INSTANTIATE_TEST_SUITE_P(InternalOutput, OutputRule, testing::ValuesIn(RuleCases),
                         zel::test::PrintedName());

// Output 9 has no definition, so Validate returns nullptr, fails, and replaces the stale text with
// "9=<DOESNT_EXIST>".
TEST(InternalOutputCheck, MissingDefinitionAndSecondUse) {
    SensorWorld world("ZEL6912", 1, 0);
    TZelInternalOutputDriver& definition = LevelDefinition(world);
    bool ok = false;
    bool fixed = true;
    std::string text = "stale";
    TZelInternalOutput output;
    output.Id = "9";
    output.Type = "Kept";
    output.Name = "Tag";
    output.Code = "X";
    EXPECT_EQ(output.Validate(ok, text, &fixed, &definition, false), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "9=<DOESNT_EXIST>");

    // With id 1 the output matches. Used is cleared first so the tracked check starts fresh; the
    // same check then fails a second time as <ALREADY_USED>, with the definition's type Level in
    // place of "Kept".
    output.Id = "1";
    definition.Used = false;
    output.Validate(ok, text, &fixed, &definition, true);
    EXPECT_TRUE(ok) << text;
    EXPECT_TRUE(definition.Used);
    output.Validate(ok, text, &fixed, &definition, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Level; Tag=<ALREADY_USED>");
}

// One uniqueness row, checked against a sensor output Temp / A1 / A1 and a calculation output Sum
// / S1 / S1. Tags and codes clash when equal ignoring case, device output ids only when exactly
// equal, and calculation outputs count as much as sensor outputs.
struct UniqueCase {
    const char* name;
    const char* tag;
    const char* code;
    const char* outputId;
    bool ok;
    const char* text;
};
void PrintTo(const UniqueCase& c, std::ostream* os) { *os << c.name; }

// The document holds a sensor output Temp / A1 / A1 and a calculation output Sum / S1 / S1.
const UniqueCase UniqueCases[] = {
    {"AllDifferent", "Level", "A2", "A2", true, "Level; Level"},
    {"TagOtherCase", "TEMP", "A2", "", false, "Level; TEMP=TEMP<TAG_ALREADY_USED>"},
    {"TagOfCalculation", "sum", "A2", "", false, "Level; sum=sum<TAG_ALREADY_USED>"},
    {"CodeOtherCase", "Level", "a1", "", false, "Level; Level=a1<CODE_ALREADY_USED>"},
    {"CodeOfCalculation", "Level", "s1", "", false, "Level; Level=s1<CODE_ALREADY_USED>"},
    {"OutputIdOtherCase", "Level", "A2", "a1", true, "Level; Level"},
    {"OutputIdEqual", "Level", "A2", "A1", false, "Level; Level=A1<OUTPUTID_ALREADY_USED>"},
    {"OutputIdOfCalculation", "Level", "A2", "S1", false, "Level; Level=S1<OUTPUTID_ALREADY_USED>"},
};

class OutputUniqueness : public testing::TestWithParam<UniqueCase> {};

TEST_P(OutputUniqueness, AcrossTheDocument) {
    const UniqueCase& c = GetParam();
    SensorWorld world("ZEL6912", 1, 0);
    TZelSensor& sensor = AddSensorWithCodes(world, "A", {"A1"});
    sensor.Outputs->First()->Name = "Temp";
    sensor.Outputs->First()->OutputId = "A1";
    AddCalculationOutput(world, "Sum", "S1", "S1");
    // A copy being edited, not linked into the document.
    TZelInternalOutput output;
    // The edited output is not in the document, so any equal value there is a clash. It is checked
    // once alone and once inside a DocumentIndexScope, and both must agree.
    output.Id = "1";
    output.Name = c.tag;
    output.Code = c.code;
    output.OutputId = c.outputId;
    const Verdict alone = Validated(output, &LevelDefinition(world));
    EXPECT_EQ(alone.ok, c.ok);
    EXPECT_EQ(alone.text, c.text);
    // The same through the index a whole-document validation keeps.
    const zel::DocumentIndexScope index(*world.document);
    const Verdict indexed = Validated(output, &LevelDefinition(world));
    EXPECT_EQ(indexed.ok, c.ok);
    EXPECT_EQ(indexed.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(InternalOutput, OutputUniqueness, testing::ValuesIn(UniqueCases),
                         zel::test::PrintedName());

// Outputs held by the sensor are not counted against themselves, with the index or without it. A1
// and A2 carry output ids equal to their codes, so each differs from the other.
TEST(InternalOutputCheck, LinkedOutputDoesNotCollideWithItself) {
    SensorWorld world("ZEL6912", 1, 0);
    TZelSensor& sensor = AddSensorWithCodes(world, "A", {"A1", "A2"});
    for (TZelInternalOutput& output : sensor.Outputs->Items()) output.OutputId = output.Code;
    {
        const zel::DocumentIndexScope index(*world.document);
        for (TZelInternalOutput& output : sensor.Outputs->Items()) {
            const Verdict v = Validated(output, &LevelDefinition(world));
            EXPECT_TRUE(v.ok) << v.text;
        }
    }
    for (TZelInternalOutput& output : sensor.Outputs->Items()) {
        const Verdict v = Validated(output, &LevelDefinition(world));
        EXPECT_TRUE(v.ok) << v.text;
    }
    // Empty output ids never collide.
    for (TZelInternalOutput& output : sensor.Outputs->Items()) output.OutputId.clear();
    // Both outputs now have an empty output id, yet neither fails.
    const Verdict v = Validated(*sensor.Outputs->First(), &LevelDefinition(world));
    EXPECT_TRUE(v.ok) << v.text;
}

// Enough outputs for the index's tables to grow several times: only the outputs that share a
// value clash, the index answering as the walk does, whether the outputs are checked in
// document order (as a whole-document validation checks them) or backwards.
TEST(InternalOutputCheck, ManyOutputsClashOnlyWhereTheyShare) {
    // 300 outputs with codes C1 to C300, tags TC<n> and output ids OC<n> are all distinct until
    // two edits. Index 250 gets tag "tc7", clashing with index 6's "TC7", and index 200 gets
    // output id "OC90", clashing with index 89. So exactly those four fail, both sides of each
    // clash.
    SensorWorld world("ZEL6912", 1, 0);
    std::vector<std::string> codes;
    for (int i = 1; i <= 300; ++i) codes.push_back("C" + std::to_string(i));
    TZelSensor& sensor = AddSensorWithCodes(world, "A", codes);
    std::vector<TZelInternalOutput*> outputs;
    for (TZelInternalOutput& output : sensor.Outputs->Items()) {
        output.Name = "T" + output.Code;
        output.OutputId = "O" + output.Code;
        outputs.push_back(&output);
    }
    outputs[250]->Name = "tc7";       // output 7's tag, other case
    outputs[200]->OutputId = "OC90";  // output 90's device output id
    // The results of the walk, taken before the index exists, are the reference that the indexed
    // checks in both orders must match.
    std::vector<bool> walked;
    for (TZelInternalOutput* output : outputs)
        walked.push_back(Validated(*output, &LevelDefinition(world)).ok);
    const zel::DocumentIndexScope index(*world.document);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const bool clashes = i == 6 || i == 250 || i == 89 || i == 200;
        EXPECT_EQ(walked[i], !clashes) << i;
        EXPECT_EQ(Validated(*outputs[i], &LevelDefinition(world)).ok, walked[i]) << i;
    }
    // i-- > 0 visits 299 down to 0 without the unsigned index wrapping past zero.
    for (std::size_t i = outputs.size(); i-- > 0;)
        EXPECT_EQ(Validated(*outputs[i], &LevelDefinition(world)).ok, walked[i]) << i;
}

// ValidateTree appends the parameter list's text after the output's own "Level; Level; ",
// introduced by "PARAMETER: ".
TEST(InternalOutputCheck, TreeAppendsTheParameterList) {
    SensorWorld world("ZEL6912", 1, 0);
    TZelInternalOutput output;
    output.SetFromDriver(LevelDefinition(world));
    bool ok = false;
    bool fixed = true;
    std::string text;
    output.ValidateTree(ok, text, &fixed, &LevelDefinition(world), false);
    EXPECT_TRUE(ok) << text;
    EXPECT_EQ(text.rfind("Level; Level; PARAMETER: ", 0), 0u) << text;

    // A parameter list where the definition has none fails, keeping the separator.
    TZelInternalOutputDriver* bare = world.mask->FindSensorDriver("B")->FirstOutput();
    // Definition B/1 has no parameter list, so the one added here makes the tree check fail. The
    // text still opens with "Value; Bus value; ", the type and tag SetFromDriver took from that
    // definition.
    output.SetFromDriver(*bare);
    output.Parameters = std::make_unique<TZelParameters>();
    output.Parameters->Add(std::make_unique<TZelParameter>("X", "1"));
    output.ValidateTree(ok, text, &fixed, bare, false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text.rfind("Value; Bus value; ", 0), 0u) << text;
}

// Assign copies the descriptive fields and deep-copies the parameter lists, so group members and
// the second list chained by Next become new objects. The copy's old list is dropped, and Value,
// Status and LogId show 0, not the source's 42, 3 and 9.
TEST(InternalOutputCopy, AssignCopiesEveryParameterListAndGroupMembers) {
    TZelInternalOutput source;
    source.Id = "2";
    source.Name = "Tag";
    source.Type = "Level";
    source.Unit = "m";
    source.Code = "A2";
    source.OutputId = "7";
    source.Decimals = 3;
    source.Factor = 2;
    source.Offset = -1;
    source.LowBoundary = -5;
    source.HighBoundary = 5;
    source.Value = 42;
    source.Status = 3;
    source.LogId = 9;
    source.Parameters = std::make_unique<TZelParameters>();
    TZelParameter* group = source.Parameters->Add(std::make_unique<TZelParameter>("G", ""));
    group->Name = "Group";
    group->Parameters = std::make_unique<TZelParameters>();
    group->Parameters->Add(std::make_unique<TZelParameter>("M1", "a"));
    group->Parameters->Add(std::make_unique<TZelParameter>("M2", "b"));
    auto second = std::make_unique<TZelParameters>();
    second->Add(std::make_unique<TZelParameter>("P2", "c"));
    source.Parameters->Next = std::move(second);

    TZelInternalOutput copy;
    // The copy's earlier list holding OLD is replaced rather than added to: the first copied
    // parameter is G.
    copy.Parameters = std::make_unique<TZelParameters>();
    copy.Parameters->Add(std::make_unique<TZelParameter>("OLD", "x"));
    copy.Assign(source);

    EXPECT_EQ(copy.Id, "2");
    EXPECT_EQ(copy.Name, "Tag");
    EXPECT_EQ(copy.Type, "Level");
    EXPECT_EQ(copy.Unit, "m");
    EXPECT_EQ(copy.Code, "A2");
    EXPECT_EQ(copy.OutputId, "7");
    EXPECT_EQ(copy.Decimals, 3);
    EXPECT_EQ(copy.Factor, 2);
    EXPECT_EQ(copy.Offset, -1);
    EXPECT_EQ(copy.LowBoundary, -5);
    EXPECT_EQ(copy.HighBoundary, 5);
    EXPECT_EQ(copy.Value, 0);
    EXPECT_EQ(copy.Status, 0u);
    EXPECT_EQ(copy.LogId, 0);

    ASSERT_NE(copy.Parameters, nullptr);
    ASSERT_NE(copy.Parameters.get(), source.Parameters.get());
    TZelParameter* copiedGroup = copy.Parameters->First();
    ASSERT_NE(copiedGroup, nullptr);
    EXPECT_NE(copiedGroup, group);
    EXPECT_EQ(copiedGroup->Id, "G");
    EXPECT_EQ(copiedGroup->Name, "Group");
    EXPECT_EQ(copiedGroup->Next, nullptr);
    ASSERT_NE(copiedGroup->Parameters, nullptr);
    std::vector<std::string> members;
    for (TZelParameter& member : copiedGroup->Parameters->Items())
        members.push_back(member.Id + "=" + member.Value);
    EXPECT_EQ(members, (std::vector<std::string>{"M1=a", "M2=b"}));
    ASSERT_NE(copy.Parameters->Next, nullptr);
    auto* copiedSecond = static_cast<TZelParameters*>(copy.Parameters->Next.get());
    ASSERT_NE(copiedSecond->First(), nullptr);
    EXPECT_EQ(copiedSecond->First()->Value, "c");

    // Changing the copy leaves the source alone.
    copiedGroup->Parameters->First()->Value = "changed";
    // Editing the copied member leaves the source's group member at "a", which shows the copy is
    // deep.
    EXPECT_EQ(group->Parameters->First()->Value, "a");

    // The copy written back onto the source keeps everything.
    source.Assign(copy);
    // Assigning back carries the change over and keeps the second chained list.
    EXPECT_EQ(source.Parameters->First()->Parameters->First()->Value, "changed");
    ASSERT_NE(source.Parameters->Next, nullptr);
}

}  // namespace
