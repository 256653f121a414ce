// Alarms: the watched input, delay, hysteresis and limit order, with their texts.

#include <gtest/gtest.h>

#include <string>

#include "model/Globals.h"
#include "model/ZelAlarmDriver.h"
#include "model/ZelAlarms.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "tests/model/ValidationTestUtil.h"

namespace {

// Every alarm test starts from sensor "1" of driver "A", built with 60 and 10 as AddSensor's
// numbers, and its output "1" named "Tank level", so that the reference "sensor.1.1" resolves.
class AlarmTest : public zel::test::CatalogueDocumentTest {
protected:
    void SetUp() override {
        CatalogueDocumentTest::SetUp();
        AddOutput(AddSensor("1", "A", 60, 10), "1", "Tank level", "Level");
    }

    // Validates against the current device type's first alarm driver with the last argument true.
    // The fixed flag is set true beforehand and must come back false, so none of these cases is
    // repaired. The caller's ok goes straight through to Validate.
    std::string Check(TZelAlarm& alarm, bool& ok) {
        std::string text;
        bool fixed = true;
        alarm.Validate(ok, text, &fixed, CurrentDeviceType->FirstAlarmDriver(), true);
        EXPECT_FALSE(fixed);
        return text;
    }
};

TEST_F(AlarmTest, LimitsHysteresisAndDelay) {
    struct Row {
        float lowLow, low, high, highHigh, hysteresis;
        int delay;
        const char* failure;  // what follows the input's text; empty: valid
    };
    // Equal neighbours pass (10,10 and all 90), so the order is not strict. Zero hysteresis fails
    // only without a delay, and delay 5 makes it valid. A low-low of 20 above low 10 is reported
    // before the swapped high pair. The value before each tag is the failing field as printed, so
    // 0.0000001 shows as "0".
    const Row rows[] = {
        {0, 10, 90, 100, 1, 0, ""},
        {0, 10, 90, 100, 0, 0, "; 0<INVALID_ALARM_HYSTERESIS>"},
        {0, 10, 90, 100, 0, 5, ""},
        {20, 10, 90, 100, 1, 0, "; 20<INVALID_LOW_LOW_ALARM>"},
        {10, 10, 90, 100, 1, 0, ""},
        {0, 10, 100, 90, 1, 0, "; 100<INVALID_HIGH_ALARM>"},
        {20, 10, 100, 90, 1, 0, "; 20<INVALID_LOW_LOW_ALARM>"},  // first failing check wins
        {0, 50, 40, 100, 1, 0, "; 50<INVALID_LOW_ALARM>"},
        {20, 10, 100, 90, 1, -1, "; -1<INVALID_ALARM_DELAY>"},
        {0, 10, 90, 100, -0.5F, 5, "; -0.5<INVALID_ALARM_HYSTERESIS>"},
        {12.5F, 10, 90, 100, 1, 0, "; 12.5<INVALID_LOW_LOW_ALARM>"},
        {0.0000001F, 0, 90, 100, 1, 0, "; 0<INVALID_LOW_LOW_ALARM>"},
        {90, 90, 90, 90, 1, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failure);
        // Emptying the alarms list each pass makes AddAlarm("1") start from a single new alarm for
        // every row.
        config_.Alarms.reset();
        TZelAlarm& alarm = AddAlarm("1", "L");
        AddInput(alarm, "1", "sensor.1.1");
        alarm.LowLowLimit = row.lowLow;
        alarm.LowLimit = row.low;
        alarm.HighLimit = row.high;
        alarm.HighHighLimit = row.highHigh;
        alarm.Hysteresis = row.hysteresis;
        alarm.AlarmDelay = row.delay;
        const bool valid = *row.failure == '\0';
        // ok starts opposite to the expected result, so the check below proves that Validate
        // itself set ok, both to true and to false.
        bool ok = !valid;
        EXPECT_EQ(Check(alarm, ok), std::string("Level; Tank level") + row.failure);
        EXPECT_EQ(ok, valid);
    }
}

TEST_F(AlarmTest, DriverAndInput) {
    TZelAlarm& alarm = AddAlarm("3", "NOPE");
    bool ok = true;
    std::string text;
    // An unknown driver id makes Validate return null and report the alarm's own id, not a driver
    // name.
    EXPECT_EQ(alarm.Validate(ok, text, nullptr, CurrentDeviceType->FirstAlarmDriver(), false),
              nullptr);
    EXPECT_EQ(text, "3=<DOESNT_EXIST>");

    // With a known driver the text starts with the driver's name. A missing inputs list and an
    // empty one both give NO_INPUT_DEFINED.
    alarm.Driver = "L";
    EXPECT_EQ(Check(alarm, ok), "Limit alarm=<NO_INPUT_DEFINED>");
    EXPECT_FALSE(ok);
    alarm.Inputs = std::make_unique<TZelInternalInputs>();
    EXPECT_EQ(Check(alarm, ok), "Limit alarm=<NO_INPUT_DEFINED>");

    // A broken reference names itself here; the inputs list fails it in the tree check.
    alarm.Hysteresis = 1;
    AddInput(alarm, "1", "sensor.9.1");
    EXPECT_EQ(Check(alarm, ok), "sensor.9.1<DOESNT_EXIST>");
    // A reference to a sensor that does not exist shows in the text but leaves Validate's ok true.
    EXPECT_TRUE(ok);
    EXPECT_FALSE(CurrentDeviceType->FindAlarmDriver("L")->Used);
    alarm.Name = "Overflow";
    bool fixed = true;
    // The tree check starts its text with the alarm's name and the inputs list's label, and sets
    // ok false for the broken input.
    alarm.ValidateTree(ok, text, &fixed, CurrentDeviceType->FirstAlarmDriver(), true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Overflow; INPUT: Source=sensor.9.1<DOESNT_EXIST>");
}

TEST_F(AlarmTest, SetDriverTakesTheStartingValues) {
    TZelAlarm& alarm = AddAlarm("1", "");
    alarm.Name = "Old";
    alarm.AlarmModes = 3;
    // SetDriver clears the name and takes the driver's id and its starting limits, hysteresis and
    // delay. AlarmModes keeps its old value.
    alarm.SetDriver(*CurrentDeviceType->FindAlarmDriver("L"));
    EXPECT_EQ(alarm.Name, "");
    EXPECT_EQ(alarm.Driver, "L");
    EXPECT_FLOAT_EQ(alarm.LowLowLimit, -10);
    EXPECT_FLOAT_EQ(alarm.HighHighLimit, 100);
    EXPECT_FLOAT_EQ(alarm.Hysteresis, 0.5F);
    EXPECT_EQ(alarm.AlarmDelay, 5);
    EXPECT_EQ(alarm.AlarmModes, 3);
}

}  // namespace
