// Every dialog field where the user types a number follows one rule: a text that is not, as a
// whole, a number of the field's range (the empty text included) is refused with a text that
// names the field, and what the field sets keeps its value; "1e2" is the number 100; a fraction
// is refused where the field counts whole things and taken by a catalogue "number" parameter.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/logic/AlarmEditor.h"
#include "dialogs/logic/AnalogInputEditor.h"
#include "dialogs/logic/AnalogOutputEditor.h"
#include "dialogs/logic/IdSettingsEditor.h"
#include "dialogs/logic/ParameterValueEditor.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelDeviceMask.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::test::DialogWorld;

// One press of OK: what it came to, and what the field sets before and after.
struct Outcome {
    AcceptResult Result;
    double Before = 0;
    double After = 0;
};

// A field: a fresh world with its dialog open, `text` typed into the field, OK pressed.
struct Field {
    const char* Name;
    std::function<Outcome(const std::string& text)> Type;
};

// The tank of the test catalogue with an alarm on its level; ZEL-717 or a family 1 device.
Outcome TypeAlarmField(const std::string& text, bool family1, zel::AlarmEditor::Edit edit) {
    DialogWorld world;
    if (family1) world.document.SetDeviceType("ZEL93II", 3, 0);
    TZelSensor& tank = world.AddTank();
    world.document.Alarms = std::make_unique<TZelAlarms>();
    auto alarm = std::make_unique<TZelAlarm>();
    alarm->Id = "1";
    alarm->Driver = "L";
    alarm->LowLowLimit = alarm->LowLimit = -10;
    alarm->HighLimit = 80;
    alarm->HighHighLimit = 90;
    alarm->Hysteresis = 0.5F;
    alarm->AlarmDelay = 5;
    alarm->AlarmModes = 0x20;
    DialogWorld::AddInput(*alarm, "1", "sensor.1.1");
    TZelAlarm& watched = *world.document.Alarms->Add(std::move(alarm));
    const auto value = [&] {
        return edit == zel::AlarmEditor::Delay ? double(watched.AlarmDelay)
                                               : double(watched.HighHighLimit);
    };
    zel::AlarmEditor editor(world.Context(), tank, true, *tank.Outputs->First(), {true, false});
    Outcome outcome{{}, value(), 0};
    editor.Edits[edit].Text = text;
    outcome.Result = editor.Accept();
    outcome.After = value();
    return outcome;
}

// The tank's level in the ID-settings dialog; family 2 (ZEL-717) types its rate and has
// boundaries, family 1 chooses its rates.
Outcome TypeIdField(
    const std::string& text, bool family2, std::string zel::IdSettingsEditor::*field,
    const std::function<double(const TZelSensor&, const TZelInternalOutput&)>& value) {
    DialogWorld world;
    if (!family2) world.document.SetDeviceType("ZEL93II", 3, 0);
    TZelSensor& tank = world.AddTank();
    tank.NormalInterval = family2 ? 40 : 900;
    TZelInternalOutput& level = *tank.Outputs->First();
    level.Decimals = 2;
    zel::IdSettingsEditor editor(world.Context(), tank, true, level, false);
    Outcome outcome{{}, value(tank, level), 0};
    editor.*field = text;
    outcome.Result = editor.Accept();
    outcome.After = value(tank, level);
    return outcome;
}

// Sensor driver N with its analog input "1" on 0..10 V, range 0 to 5.
struct AnalogWorld {
    AnalogWorld() : sensor(&world.AddSensor("1", "N", "Pair")) {
        TZelSensorInput& made = DialogWorld::AddSensorInput(*sensor, "1", "AIN", "AIN1");
        made.TerminalMode = "V";
        made.MaxRange = 5;
        input = &made;
    }
    DialogWorld world;
    TZelSensor* sensor;
    TZelSensorInput* input = nullptr;
};

Outcome TypeAnalogMaximum(const std::string& text) {
    AnalogWorld analog;
    zel::AnalogSettingsEditor editor(analog.world.Context(), *analog.sensor, "1");
    Outcome outcome{{}, analog.input->MaxRange, 0};
    outcome.Result = editor.Accept("0", text, "", false);
    outcome.After = analog.input->MaxRange;
    return outcome;
}

Outcome TypeAnalogPoint(const std::string& text) {
    AnalogWorld analog;
    zel::AnalogRangeEditor editor(analog.world.mask, *analog.sensor, "1");
    Outcome outcome{{}, analog.input->MaxRange, 0};
    // The second point's analog value; the first stays at 0 V -> 0.
    outcome.Result = editor.Accept("0", "5", "0", text);
    outcome.After = analog.input->MaxRange;
    return outcome;
}

Outcome TypeAnalogOutputMaximum(const std::string& text) {
    DialogWorld world;
    world.document.Actuators = std::make_unique<TZelActuators>();
    auto actuator = std::make_unique<TZelActuator>();
    actuator->Id = "1";
    actuator->Driver = "Q";
    actuator->Type = "analog";
    actuator->Outputs = std::make_unique<TZelActuatorOutputs>();
    auto output = std::make_unique<TZelActuatorOutput>();
    output->Id = "1";
    output->Name = "Q1";
    output->TerminalType = "AO";
    output->Terminal = "AO1";
    output->MaxRange = 20;
    TZelActuatorOutput& made = *actuator->Outputs->Add(std::move(output));
    TZelActuator& owner = *world.document.Actuators->Add(std::move(actuator));
    zel::AnalogOutputEditor editor(world.Context(), made, owner);
    Outcome outcome{{}, made.MaxRange, 0};
    outcome.Result = editor.Accept("4", text);
    outcome.After = made.MaxRange;
    return outcome;
}

// A catalogue "number" parameter, now 60: of 0 to 1000, or of 0 up, or without limits.
enum class Limits { Both, MinOnly, None };
Outcome TypeNumberParameter(const std::string& text, Limits limits = Limits::Both) {
    DialogWorld world;
    TZelDeviceParameters definitions;
    TZelDeviceParameter& definition =
        DialogWorld::Define(definitions, "WAIT", "Wait", "number", "60");
    definition.HasMinRange = limits != Limits::None;
    definition.HasMaxRange = limits == Limits::Both;
    definition.MaxRange = 1000;
    TZelParameter parameter("WAIT", "60");
    zel::ParameterValueEditor editor(world.Context(), parameter, definitions.Child.get());
    Outcome outcome{{}, zel::ReadLeadingReal(parameter.Value), 0};
    outcome.Result = editor.Accept(text);
    outcome.After = zel::ReadLeadingReal(parameter.Value);
    return outcome;
}

enum FieldIndex {
    AlarmLimit,
    AlarmDelay,
    Decimals,
    Boundary,
    Rate,
    AnalogMax,
    Point,
    Output,
    Parameter,
    ParameterFromZero,
    ParameterAnyNumber
};

// The typed-number fields of the dialogs, in the order of FieldIndex.
std::vector<Field> Fields() {
    const auto highBoundary = [](const TZelSensor&, const TZelInternalOutput& output) {
        return double(output.HighBoundary);
    };
    return {
        {"alarm: high-high limit",
         [](const std::string& text) {
             return TypeAlarmField(text, false, zel::AlarmEditor::HighHigh);
         }},
        {"alarm: delay",
         [](const std::string& text) {
             return TypeAlarmField(text, true, zel::AlarmEditor::Delay);
         }},
        {"ID settings: decimals",
         [](const std::string& text) {
             return TypeIdField(text, false, &zel::IdSettingsEditor::Decimals,
                                [](const TZelSensor&, const TZelInternalOutput& output) {
                                    return double(output.Decimals);
                                });
         }},
        {"ID settings: high boundary",
         [highBoundary](const std::string& text) {
             return TypeIdField(text, true, &zel::IdSettingsEditor::HighBoundary, highBoundary);
         }},
        {"ID settings: typed normal rate",
         [](const std::string& text) {
             return TypeIdField(text, true, &zel::IdSettingsEditor::NormalRateText,
                                [](const TZelSensor& sensor, const TZelInternalOutput&) {
                                    return double(sensor.NormalInterval);
                                });
         }},
        {"analog settings: range maximum", TypeAnalogMaximum},
        {"range dialog: analog maximum", TypeAnalogPoint},
        {"analog output: range maximum", TypeAnalogOutputMaximum},
        {"parameter value: catalogue number",
         [](const std::string& text) { return TypeNumberParameter(text); }},
        {"parameter value: catalogue number from 0 up",
         [](const std::string& text) { return TypeNumberParameter(text, Limits::MinOnly); }},
        {"parameter value: catalogue number without limits",
         [](const std::string& text) { return TypeNumberParameter(text, Limits::None); }},
    };
}

TEST(TypedNumberFields, EveryFieldRefusesWhatIsNoNumberOfItsRange) {
    const std::vector<Field> fields = Fields();
    struct Case {
        FieldIndex field;
        const char* text;
        std::optional<double> stored;  // none: refused, the value kept
    };
    const Case cases[] = {
        // Not a number, or none: refused everywhere.
        {AlarmLimit, "abc", {}},
        {AlarmLimit, "", {}},
        {AlarmDelay, "abc", {}},
        {Decimals, "abc", {}},
        {Decimals, "", {}},
        {Boundary, "12abc", {}},
        {Rate, "xyz", {}},
        {Rate, "", {}},
        {AnalogMax, "abc", {}},
        {AnalogMax, " ", {}},
        {Point, "abc", {}},
        {Point, "", {}},
        {Output, "abc", {}},
        {Output, "", {}},
        {Parameter, "abc", {}},
        {Parameter, "", {}},
        // The exponent form is a number.
        {AlarmLimit, "1e2", 100},
        {Boundary, "1e2", 100},
        {AnalogMax, "1e2", 100},
        {Output, "1e2", 100},
        {Parameter, "1e2", 100},
        {Decimals, "3e0", 3},
        // Both separators; the points (0 V -> 0, 5 V -> 5) make the 0..10 V input 0 to 10.
        {AlarmLimit, "95,5", 95.5},
        {Point, "5.0", 10},
        // Fractions: refused where whole things are counted, taken by a catalogue number.
        {Decimals, "2.5", {}},
        {AlarmDelay, "2.5", {}},
        {AlarmDelay, "7", 7},
        {Parameter, "2.5", 2.5},
        // Out of the field's range.
        {Decimals, "7", {}},
        {Decimals, "-1", {}},
        {Rate, "0", {}},
        {Parameter, "1001", {}},
        {AlarmLimit, "1e39", {}},
        {Output, "-1e39", {}},
        // Plain numbers pass.
        {Decimals, "6", 6},
        {Rate, "30", 30},
        {AnalogMax, "10", 10},
        {Output, "16", 16},
    };
    for (const Case& c : cases) {
        const Field& field = fields[c.field];
        SCOPED_TRACE(testing::Message() << field.Name << ": \"" << c.text << "\"");
        const Outcome outcome = field.Type(c.text);
        if (c.stored) {
            EXPECT_TRUE(outcome.Result.IsAccepted()) << outcome.Result.Text;
            EXPECT_DOUBLE_EQ(outcome.After, *c.stored);
        } else {
            EXPECT_EQ(outcome.Result.Outcome, AcceptResult::Kind::Failed);
            EXPECT_NE(outcome.Result.Text.find("_REFUSED"), std::string::npos)
                << outcome.Result.Text;
            EXPECT_DOUBLE_EQ(outcome.After, outcome.Before);
        }
    }
}

// A field whose only limits are those of the float the device stores does not word them: text
// that is no number is asked to be a number, and one beyond the float is too large for the
// device. A field with a limit of the device's own names its range as before. A number too
// near 0 for even a double is too small, in any field but one of whole numbers.
TEST(TypedNumberFields, AFieldWithoutDeviceRangeSaysWhatIsWrongWithoutTheFloatsLimits) {
    const zel::ScopedTextLookup keyed([](std::string_view key) -> std::string {
        if (key.ends_with("_REFUSED")) return std::string(key) + "|%s|%s";
        return std::string(key);
    });
    const std::vector<Field> fields = Fields();
    constexpr const char* noNumber = "TYPED_NO_NUMBER_REFUSED";
    constexpr const char* tooLarge = "TYPED_NUMBER_TOO_LARGE_REFUSED";
    constexpr const char* tooSmall = "TYPED_NUMBER_TOO_SMALL_REFUSED";
    constexpr const char* outOfRange = "TYPED_NUMBER_REFUSED";
    constexpr const char* wholeOutOfRange = "TYPED_WHOLE_NUMBER_REFUSED";
    struct Case {
        FieldIndex field;
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        // Without a device range.
        {AlarmLimit, "abc", noNumber},
        {Boundary, "", noNumber},
        {AnalogMax, "12abc", noNumber},
        {Point, "1.2.3", noNumber},
        {Output, "inf", noNumber},
        {ParameterAnyNumber, "abc", noNumber},
        {AlarmLimit, "1e39", tooLarge},
        {Boundary, "-1e39", tooLarge},
        {ParameterAnyNumber, "3.5e38", tooLarge},
        // Beyond even a double: still a number, too large.
        {Output, "1e400", tooLarge},
        {AnalogMax, "-0.001e400", tooLarge},
        {Point, "123e99999999999999999999", tooLarge},
        // The float's limit on the side passed, the device's on the other.
        {Rate, "1e39", tooLarge},
        {ParameterFromZero, "1e39", tooLarge},
        {ParameterFromZero, "-1e39", outOfRange},
        {ParameterFromZero, "abc", outOfRange},
        {Rate, "abc", outOfRange},
        // A range of the device's own.
        {Parameter, "abc", outOfRange},
        {Parameter, "1e39", outOfRange},
        {Decimals, "abc", wholeOutOfRange},
        {Decimals, "1e400", wholeOutOfRange},
        {AlarmDelay, "1e39", wholeOutOfRange},
        // Too near 0 for a double: too small, whatever the range.
        {Output, "1e-400", tooSmall},
        {AlarmLimit, "-1e-400", tooSmall},
        {ParameterAnyNumber, "0,5e-400", tooSmall},
        {Parameter, "1e-400", tooSmall},
        {Rate, "1e-400", tooSmall},
        {Decimals, "1e-400", wholeOutOfRange},
    };
    for (const Case& c : cases) {
        const Field& field = fields[c.field];
        SCOPED_TRACE(testing::Message() << field.Name << ": \"" << c.text << "\"");
        const Outcome outcome = field.Type(c.text);
        EXPECT_EQ(outcome.Result.Outcome, AcceptResult::Kind::Failed);
        const std::string text = outcome.Result.Text;
        EXPECT_EQ(text.substr(0, text.find('|')), c.key) << text;
        // The typed text follows the field's name, as the user typed it.
        EXPECT_NE(text.find(std::string("|") + c.text), std::string::npos) << text;
        EXPECT_DOUBLE_EQ(outcome.After, outcome.Before);
    }
}

TEST(TypedNumberFields, TheRefusalNamesTheFieldAndItsRange) {
    const zel::ScopedTextLookup english([](std::string_view key) -> std::string {
        if (key == "TYPED_WHOLE_NUMBER_REFUSED") return "%s: \"%s\" is no whole number %s.";
        if (key == "NUMBER_RANGE_FROM_TO") return "from %s to %s";
        if (key == "DECIMALS") return "Decimals";
        return std::string(key);
    });
    const Outcome outcome = TypeIdField("abc", false, &zel::IdSettingsEditor::Decimals,
                                        [](const TZelSensor&, const TZelInternalOutput& output) {
                                            return double(output.Decimals);
                                        });
    EXPECT_EQ(outcome.Result.Text, "Decimals: \"abc\" is no whole number from 0 to 6.");
}

}  // namespace
