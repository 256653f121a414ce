// Internal inputs: the source chosen for a new input, and the texts of the check.

#include <gtest/gtest.h>

#include <string>

#include "model/Globals.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelSensorInputs.h"
#include "tests/model/ValidationTestUtil.h"

namespace {

// Test fixture over a catalogue document. The tests use AddSensor, AddOutput and AddCalculation to
// fill it, and the global CurrentDeviceType to supply the calculation and actuator drivers whose
// input definitions the checks run against.
class InternalInputSourceTest : public zel::test::CatalogueDocumentTest {
protected:
    // Sensor 1 (driver A, outputs 1 and 2), sensor 2 (driver D, output 1) and calculation 1
    // (driver S, output 1); list order decides, not ids.
    void AddSources() {
        // The two numbers come back in CheckTexts as the normal and alarm intervals, 60 and 10. A
        // check copies them onto any input that references this sensor, whichever of its outputs
        // is named.
        TZelSensor& analog = AddSensor("1", "A", 60, 10);
        analog.Name = "Analog sensor";
        // When the optional fourth argument is given, it leads the check text in place of the
        // sensor name. So sensor.1.1 reads "Level; Tank level", while output 2, given none, reads
        // "Analog sensor; Water temperature".
        AddOutput(analog, "1", "Tank level", "Level");
        AddOutput(analog, "2", "Water temperature");
        TZelSensor& counter = AddSensor("2", "D", 30, 5);
        counter.Name = "Digital counter";
        AddOutput(counter, "1", "Count", "Counter");
        TZelCalculation& sum = AddCalculation("1", "S");
        // A calculation's intervals are set on it directly. A check that references calculation 1
        // copies 20 and 4, even when it names an output the calculation lacks.
        sum.NormalInterval = 20;
        sum.AlarmInterval = 4;
        AddOutput(sum, "1", "Total", "Sum");
    }

    // Builds a stand-alone definition, lets SetFromDriver pick a source for a fresh input, and
    // returns "Id|Input". The "left over" reference shows that the pick replaces any earlier
    // reference, leaving it empty when nothing qualifies.
    static std::string Chosen(const std::string& id, const std::string& patterns) {
        TZelInternalInputDriver definition;
        definition.Id = id;
        definition.Name = "Source";
        definition.Inputs = patterns;
        TZelInternalInput input;
        input.Input = "left over";
        input.SetFromDriver(definition);
        return input.Id + "|" + input.Input;
    }

    // Validates one input against the first input definition of calculation driver S.
    std::string Check(TZelInternalInput& input, bool& ok) {
        // The first input definition of calculation driver S is named "First": every checked input
        // takes that name, and it opens every check text.
        TZelXmlNode* definitions = CurrentDeviceType->FindCalculationDriver("S")->FirstInput();
        std::string text;
        // fixed starts true, so a false afterwards can only come from Validate.
        bool fixed = true;
        // With the last argument false nothing is marked used. The same definitions can therefore
        // be checked repeatedly without an <ALREADY_USED> refusal.
        input.Validate(ok, text, &fixed, definitions, false);
        return text;
    }
};

TEST_F(InternalInputSourceTest, SourceChoices) {
    AddSources();
    struct Row {
        const char* id;
        const char* patterns;
        const char* expected;
    };
    // Id "*" yields no source whatever the pattern. Otherwise patterns are tried in the order
    // written, and sensors come before calculations. A two-part pattern such as "calculation.*"
    // matches no output, so the input is left with no reference.
    const Row rows[] = {
        {"*", "*.*.*", "1|"},                                       // every input, no source
        {"1", "sensor.A.*", "1|sensor.1.1"},                        // first output of the driver
        {"1", "sensor.A.2", "1|sensor.1.2"},                        // a named output
        {"1", "sensor.D.1, sensor.A.1", "1|sensor.2.1"},            // first pattern preferred
        {"1", "sensor.X.1, calculation.S.1", "1|calculation.1.1"},  // second pass
        {"1", "*.*.*", "1|sensor.1.1"},                             // sensors before calculations
        {"1", "calculation.*", "1|"},                               // no output passes
        {"1", "sensor.B.1", "1|"},                                  // nothing accepted
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.patterns);
        EXPECT_EQ(Chosen(row.id, row.patterns), row.expected);
    }
}

// Sensor 9 stands first in the list, so it is picked over sensor 3 even though its id is larger.
TEST_F(InternalInputSourceTest, TheFirstQualifyingSensorInListOrderWins) {
    AddOutput(AddSensor("9", "A", 60, 10), "1", "Late id, first place");
    AddOutput(AddSensor("3", "A", 60, 10), "1", "Early id, second place");
    EXPECT_EQ(Chosen("1", "sensor.A.1"), "1|sensor.9.1");
}

// With no sensors or calculations the pick is empty. An empty reference then fails the check as
// <DOESNT_EXIST>, with nothing before the marker.
TEST_F(InternalInputSourceTest, NoSourcesLeavesTheReferenceEmptyAndTheCheckFails) {
    EXPECT_EQ(Chosen("1", "*.*.*"), "1|");
    TZelInternalInput input;
    input.Id = "1";
    bool ok = true;
    EXPECT_EQ(Check(input, ok), "First=<DOESNT_EXIST>");
    EXPECT_FALSE(ok);
}

TEST_F(InternalInputSourceTest, CheckTexts) {
    AddSources();
    struct Row {
        const char* reference;
        bool ok;
        const char* text;
        float normal, alarm;
    };
    // A missing output still finds its item: "sensor.1.9" names the sensor and copies its
    // intervals. A missing item, a kind in the wrong case such as "SENSOR", a wildcard, or an
    // unknown kind such as "alarm" leaves both intervals at 0.
    const Row rows[] = {
        {"sensor.1.1", true, "First=Level; Tank level", 60, 10},
        {"SENSOR.1.1", false, "First=SENSOR.1.1<DOESNT_EXIST>", 0, 0},  // kinds are exact
        {"sensor.1.2", true, "First=Analog sensor; Water temperature", 60, 10},
        {"calculation.1.1", true, "First=Sum; Total", 20, 4},
        {"sensor.1.9", false, "First=Analog sensor; sensor.1.9<DOESNT_EXIST>", 60, 10},
        {"sensor.7.1", false, "First=sensor.7.1<DOESNT_EXIST>", 0, 0},
        {"calculation.1.7", false, "First=calculation.1.7<DOESNT_EXIST>", 20, 4},
        {"calculation.*.1", false, "First=calculation.*.1<DOESNT_EXIST>", 0, 0},
        {"alarm.1.1", false, "First=alarm.1.1<DOESNT_EXIST>", 0, 0},
        {"", false, "First=<DOESNT_EXIST>", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reference);
        TZelInternalInput input;
        input.Id = "1";
        input.Input = row.reference;
        // Both intervals start at 99, so each row proves the check overwrites them: with the
        // referenced item's values, or with 0 where no item is found.
        input.NormalInterval = 99;
        input.AlarmInterval = 99;
        // ok starts opposite to the expected verdict, so Validate must set it whichever way the
        // check goes.
        bool ok = !row.ok;
        EXPECT_EQ(Check(input, ok), row.text);
        EXPECT_EQ(ok, row.ok);
        EXPECT_EQ(input.Name, "First");
        EXPECT_FLOAT_EQ(input.NormalInterval, row.normal);
        EXPECT_FLOAT_EQ(input.AlarmInterval, row.alarm);
    }
}

// A sensor with exactly one input puts that input's terminal name between its own name and the
// output's; once it has two inputs, the terminal is dropped. "sensor.s1.1" finds sensor "S1"
// because item ids compare ignoring case, unlike the kind.
TEST_F(InternalInputSourceTest, ASensorWithOneInputShowsItsTerminal) {
    TZelSensor& sensor = AddSensor("S1", "A", 60, 10);
    sensor.Name = "Analog sensor";
    AddOutput(sensor, "1", "Level");
    sensor.Inputs = std::make_unique<TZelSensorInputs>();
    sensor.Inputs->Add(std::make_unique<TZelSensorInput>())->TerminalName = "AI 1";
    TZelInternalInput input;
    input.Id = "1";
    input.Input = "sensor.s1.1";  // item ids compare ignoring case
    bool ok = false;
    EXPECT_EQ(Check(input, ok), "First=Analog sensor; AI 1; Level");
    EXPECT_TRUE(ok);

    sensor.Inputs->Add(std::make_unique<TZelSensorInput>())->TerminalName = "AI 2";
    EXPECT_EQ(Check(input, ok), "First=Analog sensor; Level");
}

TEST_F(InternalInputSourceTest, DefinitionLookupAndUse) {
    AddSources();
    TZelXmlNode* definitions = CurrentDeviceType->FindCalculationDriver("S")->FirstInput();
    TZelInternalInput input;
    input.Id = "7";
    input.Input = "sensor.1.1";
    bool ok = true;
    std::string text;
    // Input 7 matches no definition id, so Validate returns nullptr and fails. Tracking (last
    // argument true) only matters once a definition is found.
    EXPECT_EQ(input.Validate(ok, text, nullptr, definitions, true), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "7=<DOESNT_EXIST>");

    // Tracked: a second input of the same definition is refused.
    definitions->ClearUsed();
    // After ClearUsed, input 2 finds the definition named "Second" and marks it used. Checking it
    // again still returns that definition but fails as <ALREADY_USED>.
    input.Id = "2";
    EXPECT_NE(input.Validate(ok, text, nullptr, definitions, true), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "Second=Level; Tank level");
    EXPECT_NE(input.Validate(ok, text, nullptr, definitions, true), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Second=<ALREADY_USED>");

    // A first definition "*" takes every input and tracks nothing.
    TZelInternalInputDrivers any;
    auto* star = any.Add(std::make_unique<TZelInternalInputDriver>());
    star->Id = "*";
    star->Name = "Any";
    // Two passes prove that "*" accepts the same input again, returning itself each time.
    for (int pass = 0; pass < 2; ++pass) {
        input.Id = "5";
        EXPECT_EQ(input.Validate(ok, text, nullptr, star, true), star);
        EXPECT_TRUE(ok);
        EXPECT_EQ(text, "Any=Level; Tank level");
    }
    EXPECT_FALSE(star->Used);
}

TEST_F(InternalInputSourceTest, OnlyASingleCandidateLeavesNoChoice) {
    AddSources();
    struct Row {
        const char* driver;
        const char* input;
        bool fixed;
    };
    const Row rows[] = {
        {"Q", "1", true},   // sensor.A.1: one output of one sensor
        {"S", "2", false},  // sensor.D.1 and calculation.S.1
        {"O", "1", true},   // sensor.D.*: the counter's one output
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.driver);
        // Drivers Q and O are looked up among the actuators. When that lookup gives nullptr, the
        // definitions come from the calculation driver of the same name.
        TZelActuatorDriver* actuator = CurrentDeviceType->FindActuatorDriver(row.driver);
        TZelXmlNode* definitions =
            actuator != nullptr
                ? static_cast<TZelXmlNode*>(actuator->FirstInput())
                : CurrentDeviceType->FindCalculationDriver(row.driver)->FirstInput();
        TZelInternalInput input;
        input.Id = row.input;
        input.Input = "sensor.1.1";
        bool ok = false;
        // fixed starts true for every row. It comes out false only for S, whose definition admits
        // two candidates.
        bool fixed = true;
        std::string text;
        input.Validate(ok, text, &fixed, definitions, false);
        EXPECT_TRUE(ok) << text;
        EXPECT_EQ(fixed, row.fixed);
    }
}

}  // namespace
