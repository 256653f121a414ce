// Actuators and their outputs: rates against the inputs and the other actuators, the analog
// rule, family 4 exemptions, terminal use and the family 2 names.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "tests/model/ValidationTestUtil.h"

namespace {

// Each test builds a document on the current device type from sensors, calculations and actuators
// added by id, then validates one actuator against that device type's actuator drivers.
class ActuatorTest : public zel::test::CatalogueDocumentTest {
protected:
    // A sensor of driver "D" with one output, so an input "sensor.<id>.1" resolves to it and its
    // normal and alarm rates become the sample rates the actuator's rates are checked against.
    TZelSensor& Source(const std::string& id, float normal, float alarm) {
        TZelSensor& sensor = AddSensor(id, "D", normal, alarm);
        AddOutput(sensor, "1", "Count " + id);
        return sensor;
    }

    // An actuator of `driver` at the given rates reading the given sensors' first outputs.
    TZelActuator& Actuator(const std::string& id, const std::string& driver, float normal,
                           float alarm, std::initializer_list<const char*> sources = {}) {
        TZelActuator& actuator = AddActuator(id, driver, normal, alarm);
        int n = 0;
        // Inputs are numbered from 1 in the order given; an id with no sensor behind it, as "9"
        // below, still becomes an input.
        for (const char* source : sources)
            AddInput(actuator, std::to_string(++n), std::string("sensor.") + source + ".1");
        return actuator;
    }

    std::string Check(TZelActuator& actuator, bool& ok, bool* fixed = nullptr) {
        std::string text;
        actuator.Validate(ok, text, fixed, CurrentDeviceType->FirstActuatorDriver(), false);
        return text;
    }

    std::string CheckTree(TZelActuator& actuator, bool& ok) {
        // The catalogue's used marks are cleared first, so only this actuator's tree decides what
        // is already used.
        ProgramXml->ClearUsed();
        std::string text;
        bool fixed = true;
        actuator.ValidateTree(ok, text, &fixed, CurrentDeviceType->FirstActuatorDriver(), true);
        return text;
    }
};

// Against a 10 s source, 60 passes, 15 is refused because it is not a multiple of 10, 5 is refused
// as faster than the sampling, and 0 is refused as no rate at all.
TEST_F(ActuatorTest, LogRatesAgainstASensor) {
    Source("1", 10, 10);
    struct Row {
        float rate;
        bool ok;
        const char* text;
    };
    const Row rows[] = {
        {60, true, "Logger"},
        {15, false, "Logger=<INVALID_NORMAL_INTERVAL>"},
        {5, false, "Logger=<LOG_RATE_SMALLER_THAN_SAMPLE_RATE>"},
        {0, false, "Logger=<NO_NORMAL_INTERVAL>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        // Each row starts from an empty actuator list, so no logger from an earlier row takes part
        // in this row's check.
        config_.Actuators.reset();
        TZelActuator& logger = Actuator("1", "G", row.rate, 999, {"1"});
        // ok starts as the opposite of the expected answer, so the check has to set it either way.
        bool ok = !row.ok;
        bool fixed = true;
        EXPECT_EQ(Check(logger, ok, &fixed), row.text);
        EXPECT_EQ(ok, row.ok);
        EXPECT_FALSE(fixed);  // the user chooses the rates
        // The driver has no alarm rate: the alarm rate follows the normal one.
        if (row.rate > 0) {
            EXPECT_FLOAT_EQ(logger.AlarmInterval, row.rate);
        }
    }
}

// A relay at normal 60 on a 10 s source: alarm 5 is faster than the alarm sampling, 25 is not a
// multiple of 10, and 90 is above the normal rate.
TEST_F(ActuatorTest, AlarmRateRules) {
    Source("1", 10, 10);
    // Alarm rate 0 skips the "greater than" rules and passes the remainder rule.
    TZelActuator& relay = Actuator("1", "O", 60, 0, {"1"});
    bool ok = false;
    EXPECT_EQ(Check(relay, ok), "Relay output");
    EXPECT_TRUE(ok);
    relay.AlarmInterval = 5;
    EXPECT_EQ(Check(relay, ok), "Relay output=<ALARM_LOG_RATE_SMALLER_THAN_ALARM_SAMPLE_RATE>");
    relay.AlarmInterval = 25;
    EXPECT_EQ(Check(relay, ok), "Relay output=<INVALID_ALARM_INTERVAL>");
    relay.AlarmInterval = 90;
    EXPECT_EQ(Check(relay, ok), "Relay output=<ALARM_INTERVAL_TO_GREAT>");
}

TEST_F(ActuatorTest, DriverAlarmIntervalZeroByFamily) {
    // Outside family 4 the alarm rate becomes the normal rate.
    TZelActuator& logger = Actuator("1", "G", 60, 120);
    AddInput(logger, "1", "sensor.9.1");
    bool ok = false;
    EXPECT_EQ(Check(logger, ok), "Logger");
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(logger.AlarmInterval, 60);

    // On family 4 the user's alarm rate stays and must not exceed the normal rate.
    config_.Actuators.reset();
    UseDevice("ZEL70", 2, 3);
    TZelActuator& family4 = Actuator("1", "LOG", 600, 1200);
    AddInput(family4, "1", "sensor.9.1");
    // On ZEL70, alarm 1200 above normal 600 is refused, while alarm 0 passes and stays 0 instead
    // of taking the normal rate.
    EXPECT_EQ(Check(family4, ok), "Logger=<ALARM_INTERVAL_TO_GREAT>");
    family4.AlarmInterval = 0;
    EXPECT_EQ(Check(family4, ok), "Logger");
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(family4.AlarmInterval, 0);
}

// With a 30 s log actuator earlier in the list, the relay's normal rate must be a multiple of 30:
// 50 is refused, 90 passes, and alarm 20 is then refused against the log's alarm 30.
TEST_F(ActuatorTest, SchedulingAgainstTheLogActuator) {
    Source("1", 10, 10);
    Actuator("1", "G", 30, 30, {"1"}).Type = "log";
    TZelActuator& relay = Actuator("2", "O", 50, 30, {"1"});
    bool ok = true;
    EXPECT_EQ(Check(relay, ok), "Relay output=<INVALID_SCHEDULED_NORMAL_INTERVAL>");
    EXPECT_FALSE(ok);
    relay.NormalInterval = 90;
    EXPECT_EQ(Check(relay, ok), "Relay output");
    EXPECT_TRUE(ok);
    relay.AlarmInterval = 20;
    EXPECT_EQ(Check(relay, ok), "Relay output=<INVALID_SCHEDULED_ALARM_INTERVAL>");
}

// With no actuator typed "log", the first relay's 20 s is the base: 30 is not a multiple of it and
// is refused, while 40 is accepted.
TEST_F(ActuatorTest, WithoutALogActuatorTheSmallestRateIsTheBase) {
    Source("1", 10, 10);
    Actuator("1", "O", 20, 10, {"1"});
    TZelActuator& second = Actuator("2", "O", 30, 10, {"1"});
    bool ok = true;
    EXPECT_EQ(Check(second, ok), "Relay output=<INVALID_SCHEDULED_NORMAL_INTERVAL>");
    second.NormalInterval = 40;
    EXPECT_EQ(Check(second, ok), "Relay output");
    EXPECT_TRUE(ok);
}

// The calculation computes every 600 s although its rates are 10 s: a 60 s logger reading it is
// refused as faster than the calculation, and 600 passes.
TEST_F(ActuatorTest, CalculationSources) {
    TZelCalculation& average = AddCalculation("1", "V");
    average.NormalInterval = 10;
    average.AlarmInterval = 10;
    average.CalculationInterval = 600;
    AddOutput(average, "1", "Mean");
    TZelActuator& logger = Actuator("1", "G", 60, 0);
    AddInput(logger, "1", "calculation.1.1");
    bool ok = true;
    EXPECT_EQ(Check(logger, ok), "Logger=<LOG_RATE_SMALLER_THAN_CALCULATION_RATE>");
    logger.NormalInterval = 600;
    EXPECT_EQ(Check(logger, ok), "Logger");
    EXPECT_TRUE(ok);
}

// A sensor sampled every 600 s and marked INDEPENDENTLOG: a 300 s logger passes on ZEL70 but is
// refused on ZEL717 as faster than the sampling.
TEST_F(ActuatorTest, IndependentLogOnlyOnFamily4) {
    struct Row {
        const char* type;
        int major;
        const char* driver;
        bool ok;
        const char* text;
    };
    const Row rows[] = {
        {"ZEL70", 2, "LOG", true, "Logger"},
        {"ZEL717", 1, "G", false, "Logger=<LOG_RATE_SMALLER_THAN_SAMPLE_RATE>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // Both lists are emptied because each row adds its sensor and actuator under the same ids
        // on another device type.
        config_.Sensors.reset();
        config_.Actuators.reset();
        UseDevice(row.type, row.major, 3);
        TZelSensor& slow = Source("1", 600, 60);
        slow.Parameters = std::make_unique<TZelParameters>();
        slow.Parameters->Add(std::make_unique<TZelParameter>("INDEPENDENTLOG", "1"));
        TZelActuator& logger = Actuator("1", row.driver, 300, 0, {"1"});
        bool ok = !row.ok;
        EXPECT_EQ(Check(logger, ok), row.text);
        EXPECT_EQ(ok, row.ok);
    }
}

// Sources 1, 2 and 3 sample at 10/10, 5/5 and 10/2, and each analog output starts at 77/77: one
// source gives its own rates, two sources give the smaller 5/5, and an input with no source leaves
// both rates at 0.
TEST_F(ActuatorTest, AnalogTakesTheFastestSource) {
    Source("1", 10, 10);
    Source("2", 5, 5);
    Source("3", 10, 2);
    struct Row {
        std::initializer_list<const char*> sources;
        bool ok;
        const char* text;
        float normal, alarm;
    };
    const Row rows[] = {
        {{"1"}, true, "Analog output", 10, 10},
        {{"3"}, true, "Analog output", 10, 2},
        // The slower input then fails the rate rules (the rule order decides the message).
        {{"1", "2"}, false, "Analog output=<LOG_RATE_SMALLER_THAN_SAMPLE_RATE>", 5, 5},
        // No source: no rate applies.
        {{"9"}, true, "Analog output", 0, 0},
    };
    for (const Row& row : rows) {
        config_.Actuators.reset();
        TZelActuator& analog = Actuator("1", "Q", 77, 77, row.sources);
        bool ok = !row.ok;
        EXPECT_EQ(Check(analog, ok), row.text);
        EXPECT_EQ(ok, row.ok);
        EXPECT_FLOAT_EQ(analog.NormalInterval, row.normal);
        EXPECT_FLOAT_EQ(analog.AlarmInterval, row.alarm);
    }
    // Nothing of a missing rate reaches the file.
    EXPECT_EQ(Written().find("normalinterval=\"77"), std::string::npos);
    EXPECT_EQ(Written().find("2147483648"), std::string::npos);
}

// A logger with no inputs, or with an empty input list, is refused; ZEL70's display driver "6"
// passes without any.
TEST_F(ActuatorTest, InputsAreRequiredOnlyWhenTheDriverDefinesThem) {
    TZelActuator& logger = Actuator("1", "G", 60, 0);
    bool ok = true;
    EXPECT_EQ(Check(logger, ok), "Logger=<NO_INPUT_DEFINED>");
    logger.Inputs = std::make_unique<TZelInternalInputs>();
    EXPECT_EQ(Check(logger, ok), "Logger=<NO_INPUT_DEFINED>");

    UseDevice("ZEL70", 2, 3);
    config_.Actuators.reset();
    TZelActuator& display = Actuator("1", "6", 60, 0);
    EXPECT_EQ(Check(display, ok), "Display");
    EXPECT_TRUE(ok);
}

// A driver made here with only an id and a name: against a 600 s source the check passes, leaves
// fixed true and clears the given 5 and 3 to 0.
TEST_F(ActuatorTest, ADriverWithoutNormalIntervalHasNoRates) {
    TZelActuatorDrivers drivers;
    auto* driver = drivers.Add(std::make_unique<TZelActuatorDriver>());
    driver->Id = "Z";
    driver->Name = "Plain";
    Source("1", 600, 600);
    TZelActuator& plain = Actuator("1", "Z", 5, 3, {"1"});
    bool ok = false;
    std::string text;
    bool fixed = true;
    plain.Validate(ok, text, &fixed, drivers.First(), false);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(fixed);
    EXPECT_FLOAT_EQ(plain.NormalInterval, 0);
    EXPECT_FLOAT_EQ(plain.AlarmInterval, 0);
}

// Each actuator takes its default output from its driver before the tree check, which reports the
// output and its bus port: Bus 2 is accepted for the display but reported already used for the
// relay pair.
TEST_F(ActuatorTest, Driver6SharesTerminalsOnFamily4) {
    UseDevice("ZEL70", 2, 3);
    struct Row {
        const char* driver;
        bool ok;
        const char* text;
    };
    const Row rows[] = {
        {"6", true, "Display; OUTPUT: Line 2; Bus ports=Bus 2"},
        {"7", false, "Relay pair; OUTPUT: Relay 2; Bus ports=Bus 2<ALREADY_USED>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.driver);
        config_.Actuators.reset();
        TZelActuator& actuator = Actuator("1", row.driver, 60, 0);
        actuator.CreateFromDriver(*CurrentDeviceType->FindActuatorDriver(row.driver));
        bool ok = !row.ok;
        EXPECT_EQ(CheckTree(actuator, ok), row.text);
        EXPECT_EQ(ok, row.ok);
    }
}

// An output is named with the driver letter and the smallest number no output of that letter has:
// O1, then O2; once the first is renamed O3, number 1 is free again, so the third gets O1.
TEST_F(ActuatorTest, CreateFromDriverNumbersFamily2Outputs) {
    Source("1", 10, 10);
    TZelActuator& first = Actuator("1", "O", 0, 0);
    // CreateFromDriver also sets the name and the 60/10 rates and links the first input to sensor
    // 1's first output.
    first.CreateFromDriver(*CurrentDeviceType->FindActuatorDriver("O"));
    EXPECT_EQ(first.Name, "Relay output");
    EXPECT_FLOAT_EQ(first.NormalInterval, 60);
    EXPECT_FLOAT_EQ(first.AlarmInterval, 10);
    EXPECT_EQ(first.Inputs->First()->Input, "sensor.1.1");
    TZelActuatorOutput* output = first.Outputs->First();
    EXPECT_EQ(output->Name, "O1");
    EXPECT_EQ(output->Terminal, "DO1");
    EXPECT_EQ(output->TerminalMode, "PULSE");

    TZelActuator& second = Actuator("2", "O", 0, 0);
    second.CreateFromDriver(*CurrentDeviceType->FindActuatorDriver("O"));
    EXPECT_EQ(second.Outputs->First()->Name, "O2");
    first.Outputs->First()->Name = "O3";
    TZelActuator& third = Actuator("3", "O", 0, 0);
    third.CreateFromDriver(*CurrentDeviceType->FindActuatorDriver("O"));
    EXPECT_EQ(third.Outputs->First()->Name, "O1");

    // Outputs of actuators of another driver letter do not count.
    TZelActuator& pulse = Actuator("4", "P", 0, 0);
    pulse.CreateFromDriver(*CurrentDeviceType->FindActuatorDriver("P"));
    EXPECT_EQ(pulse.Outputs->First()->Name, "P1");
}

TEST_F(ActuatorTest, OutputChecks) {
    // The relay driver's output definitions; each row validates a lone output against them.
    TZelXmlNode* definitions = CurrentDeviceType->FindActuatorDriver("O")->FirstOutput();
    struct Row {
        const char* id;
        const char* name;
        const char* terminal;
        const char* mode;
        const char* baud;
        bool ok;
        const char* text;
    };
    const Row rows[] = {
        {"1", "O3", "", "", "", true, "O3; Digital outputs=DO 1"},
        {"1", "O3", "do2", "", "B9600", true, "O3; Digital outputs=DO 2"},
        {"2", "O3", "", "", "", false, "2=<DOESNT_EXIST>"},
        {"1", "X3", "", "", "", false, "X3=X3<CODE_SHOULD_START_WITH_LETTERO>"},
        {"1", "O", "", "", "", false, "O=O<CODE_SHOULD_HAVE_SEQUENCE_NUMBER>"},
        {"1", "O0", "", "", "", false, "O0=O0<CODE_SHOULD_HAVE_SEQUENCE_NUMBER>"},
        {"1", "", "", "", "", false, "1=<NO_CODE_DEFINED>"},
        {"1", "O3", "DO9", "", "", false, "O3; Digital outputs=DO9<DOESNT_EXIST>"},
        {"1", "O3", "", "FAST", "", false, "O3; Digital outputs=DO 1; MODE=FAST<DOESNT_EXIST>"},
        {"1", "O3", "", "", "B7", false, "O3; Digital outputs=DO 1; BAUDRATE=B7<DOESNT_EXIST>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TZelActuatorOutput output;
        output.Id = row.id;
        output.Name = row.name;
        // Every row except the one whose id is missing ends with this replaced by "DO".
        output.TerminalType = "ignored";
        output.Terminal = row.terminal;
        output.TerminalMode = row.mode;
        output.BaudRate = row.baud;
        bool ok = !row.ok;
        bool fixed = true;
        std::string text;
        output.Validate(ok, text, &fixed, definitions, false);
        EXPECT_EQ(ok, row.ok);
        EXPECT_EQ(text, row.text);
        // Only the missing-id row's text starts with '2', and that row is refused before any
        // terminal is looked up.
        if (*row.text != '2') {
            EXPECT_EQ(output.TerminalType, "DO");
        }
        // "DO1,DO2" is a choice, seen once the code rules pass.
        EXPECT_EQ(fixed, std::string(row.text).find("Digital") == std::string::npos);
    }
}

}  // namespace
