// Calculations: building from a driver, the interval derivation and the averaging rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelCalculations.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelIntervals.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"
#include "tests/model/ValidationTestUtil.h"

namespace {

class CalculationTest : public zel::test::CatalogueDocumentTest {
protected:
    // A sensor with one output whose intervals the calculations below take.
    void AddSource(const std::string& id, float normal, float alarm) {
        // The output is "1", so the inputs refer to the sensor as "sensor.<id>.1".
        AddOutput(AddSensor(id, "A", normal, alarm), "1", "Level " + id, "Level");
    }

    // The calculation under test: driver `driver`, one input per source sensor id, an empty
    // outputs list (so that the intervals are derived).
    TZelCalculation& Calculation(const std::string& driver,
                                 const std::vector<std::string>& sources) {
        // Inputs are numbered "1", "2", ... in the order of the given sources.
        TZelCalculation& calculation = AddCalculation("1", driver);
        calculation.Inputs = std::make_unique<TZelInternalInputs>();
        int n = 0;
        for (const std::string& source : sources)
            AddInput(calculation, std::to_string(++n), "sensor." + source + ".1");
        // An empty outputs list, not a null one, is what makes Validate derive the intervals.
        // DriverAndInputsFirst shows the null case leaving them alone.
        calculation.Outputs = std::make_unique<TZelInternalOutputs>();
        return calculation;
    }

    // Replaces any parameters list with one that holds only parameter "1", the count the averaging
    // rules read.
    static void SetCount(TZelCalculation& calculation, const char* value) {
        calculation.Parameters = std::make_unique<TZelParameters>();
        calculation.Parameters->Add(std::make_unique<TZelParameter>("1", value));
    }

    std::string Check(TZelCalculation& calculation, bool& ok) {
        std::string text;
        bool fixed = true;
        // Validates against the current device type's first calculation driver with the last
        // argument false. The fixed flag is not checked here.
        calculation.Validate(ok, text, &fixed, CurrentDeviceType->FirstCalculationDriver(), false);
        return text;
    }
};

// A driver whose single input definition "*" takes any number of inputs.
std::unique_ptr<TZelCalculationDrivers> AnyInputDriver(const char* type) {
    // The returned list owns the driver, so it must outlive every use of First(). The Type passed
    // in chooses the rule set, "sum" or "average".
    auto drivers = std::make_unique<TZelCalculationDrivers>();
    auto* driver = drivers->Add(std::make_unique<TZelCalculationDriver>());
    driver->Id = "T";
    driver->Name = "Test";
    driver->Type = type;
    driver->Inputs = std::make_unique<TZelInternalInputDrivers>();
    auto* any = driver->Inputs->Add(std::make_unique<TZelInternalInputDriver>());
    any->Id = "*";
    return drivers;
}

// Minutes always take two digits, while hours and seconds take no padding. For example, 40000 s is
// 11 h (39600) plus 6 min 40 s, giving "11:06:40", and 32767 s gives "9:06:7". A fraction of a
// second is kept, as in 61.25 giving "0:01:1.25".
TEST(DurationText, Forms) {
    struct Row {
        double seconds;
        const char* text;
    };
    const Row rows[] = {{65, "0:01:5"},      {70, "0:01:10"},    {32767, "9:06:7"},
                        {40000, "11:06:40"}, {0.5, "0:00:0"},    {61.25, "0:01:1.25"},
                        {3600, "1:00:0"},    {59.999, "0:00:60"}};
    for (const Row& row : rows) EXPECT_EQ(zel::DurationText(row.seconds), row.text) << row.seconds;
    // The decimal separator is global state, so it is set back to '.' for later tests.
    zel::SetDecimalSeparator(',');
    EXPECT_EQ(zel::DurationText(61.25), "0:01:1,25");
    zel::SetDecimalSeparator('.');
}

TEST_F(CalculationTest, IntervalsComeFromTheInputs) {
    struct Row {
        std::vector<float> normals;
        bool ok;
        float normal;
        const char* text;
    };
    // After the first input, a zero normal interval is skipped and the smallest of the rest is
    // taken. So 10, 5, 0 gives 5, and 20, 30, 15 gives 15. A first input of 0 fails with
    // NO_NORMAL_SAMPLE_INTERVAL and leaves the interval at 0.
    const Row rows[] = {
        {{10, 5, 0}, true, 5, "Test"},
        {{0, 5}, false, 0, "Test=<NO_NORMAL_SAMPLE_INTERVAL>"},  // the first counts whatever it is
        {{20, 30, 15}, true, 15, "Test"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Both lists are emptied so that the sensor and calculation ids start again at "1" in each
        // row.
        config_.Sensors.reset();
        config_.Calculations.reset();
        auto drivers = AnyInputDriver("sum");
        std::vector<std::string> ids;
        for (float normal : row.normals) {
            // ids.size() + 1 is taken before the push, giving "1", "2", ... in order.
            ids.push_back(std::to_string(ids.size() + 1));
            AddSource(ids.back(), normal, 0);
        }
        TZelCalculation& calculation = Calculation("T", ids);
        bool ok = !row.ok;
        std::string text;
        calculation.Validate(ok, text, nullptr, drivers->First(), false);
        EXPECT_EQ(ok, row.ok);
        EXPECT_EQ(text, row.text);
        EXPECT_FLOAT_EQ(calculation.NormalInterval, row.normal);
    }
}

TEST_F(CalculationTest, AlarmIntervalRules) {
    AddSource("1", 10, 20);
    auto sum = AnyInputDriver("sum");
    TZelCalculation& calculation = Calculation("T", {"1"});
    bool ok = true;
    std::string text;
    // The sum driver rejects this input, whose alarm interval (20) is above its normal one (10).
    calculation.Validate(ok, text, nullptr, sum->First(), false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Test=<ALARM_SAMPLE_INTERVAL_TO_GREAT>");

    // Averaging: the alarm interval follows the normal one.
    auto average = AnyInputDriver("average");
    // With the average driver and a count of 6, the alarm interval becomes the normal 10 and the
    // calculation interval becomes 10 × 6 = 60. ok was false before this call, so Validate has set
    // it true.
    SetCount(calculation, "6");
    calculation.Validate(ok, text, nullptr, average->First(), false);
    EXPECT_TRUE(ok) << text;
    EXPECT_FLOAT_EQ(calculation.AlarmInterval, 10);
    EXPECT_FLOAT_EQ(calculation.CalculationInterval, 60);
}

TEST_F(CalculationTest, AveragingRules) {
    struct Row {
        const char* driver;
        float sample;
        float period;
        const char* count;  // value of parameter "1"; null: no such parameter
        bool ok;
        const char* text;
        float periodAfter;
        const char* countAfter;
    };
    // With sample 10, period 0 and count 6, the period becomes 10 × 6 = 60. Period 120 rewrites
    // the count to 120 / 10 = 12, and a count of "x" with period 60 becomes 6. Period 65 is
    // refused with the neighbours 60 and 70 offered, and nothing changes. With sample 1, period
    // 40000 is too big, and 32767 s ("9:06:7") is offered. A count of 1, or none at all, is
    // refused. With period 0 and no usable count, the text is NO_CALCULATION_INTERVAL.
    const Row rows[] = {
        {"W", 10, 0, "6", true, "Mean", 60, "6"},
        {"W", 10, 120, "6", true, "Mean", 120, "12"},
        {"W", 10, 60, "x", true, "Mean", 60, "6"},
        {"W", 10, 65, "6", false,
         "Mean=0:01:5<INVALID_CALCULATION_INTERVAL; CHOOSE 0:01:0 OR 0:01:10>", 65, "6"},
        {"W", 10, 90, "6", false,
         "Mean=0:01:30<INVALID_CALCULATION_INTERVAL; CHOOSE 0:01:30 OR 0:01:40>", 90, "6"},
        {"V", 1, 40000, "6", false, "Average=11:06:40<CALCULATION_INTERVAL_TO_BIG; CHOOSE 9:06:7>",
         40000, "6"},
        {"W", 10, 10, "1", false, "Mean=<INVALID_CALCULATION_INTERVAL>", 10, "1"},
        {"W", 10, 60, nullptr, false, "Mean=<INVALID_CALCULATION_INTERVAL>", 60, nullptr},
        {"W", 10, 0, nullptr, false, "Mean=<NO_CALCULATION_INTERVAL>", 0, nullptr},
        {"W", 10, 0, "abc", false, "Mean=<NO_CALCULATION_INTERVAL>", 0, "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.driver) + " " + std::to_string(row.period));
        config_.Sensors.reset();
        config_.Calculations.reset();
        // The sample goes in as both the normal and the alarm interval, so only the averaging
        // rules are in play.
        AddSource("1", row.sample, row.sample);
        TZelCalculation& calculation = Calculation(row.driver, {"1"});
        calculation.CalculationInterval = row.period;
        if (row.count != nullptr) SetCount(calculation, row.count);
        bool ok = !row.ok;
        EXPECT_EQ(Check(calculation, ok), row.text);
        EXPECT_EQ(ok, row.ok);
        EXPECT_FLOAT_EQ(calculation.CalculationInterval, row.periodAfter);
        // Only rows with a count have a parameters list to look at.
        if (row.countAfter != nullptr) {
            EXPECT_EQ(calculation.Parameters->First()->Value, row.countAfter);
        }
    }
}

TEST_F(CalculationTest, DriverAndInputsFirst) {
    AddSource("1", 10, 10);
    TZelCalculation& calculation = AddCalculation("4", "NOPE");
    calculation.Name = "Mine";
    bool ok = true;
    std::string text;
    // An unknown driver id makes Validate return null and report the calculation's id. The name it
    // already had is kept.
    EXPECT_EQ(
        calculation.Validate(ok, text, nullptr, CurrentDeviceType->FirstCalculationDriver(), false),
        nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "4=<DOESNT_EXIST>");
    EXPECT_EQ(calculation.Name, "Mine");

    // No inputs list, or an empty one: nothing to derive from, whatever the driver defines.
    calculation.Driver = "S";
    // The type is taken from driver "S" even though the input check fails, as the "sum" check
    // below shows.
    EXPECT_EQ(Check(calculation, ok), "Sum=<NO_INPUT_DEFINED>");
    EXPECT_FALSE(ok);
    calculation.Inputs = std::make_unique<TZelInternalInputs>();
    EXPECT_EQ(Check(calculation, ok), "Sum=<NO_INPUT_DEFINED>");
    EXPECT_EQ(calculation.Type, "sum");

    // Without an outputs list the intervals are left alone.
    AddInput(calculation, "1", "sensor.1.1");
    // The calculation has no outputs list here, so a NormalInterval of 7 must survive a successful
    // check.
    calculation.NormalInterval = 7;
    EXPECT_EQ(Check(calculation, ok), "Sum");
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(calculation.NormalInterval, 7);
}

TEST_F(CalculationTest, TreeTextsCarryTheListLabels) {
    AddSource("1", 10, 10);
    TZelCalculation& calculation = Calculation("S", {"1", "9"});
    bool ok = true;
    std::string text;
    bool fixed = true;
    // The second input refers to sensor 9, which does not exist, so the tree text shows it under
    // the INPUT label and ok goes false.
    calculation.ValidateTree(ok, text, &fixed, CurrentDeviceType->FirstCalculationDriver(), true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Sum; INPUT: Second=sensor.9.1<DOESNT_EXIST>");
}

TEST_F(CalculationTest, CreateFromDriverBuildsEveryList) {
    AddOutput(AddSensor("3", "D", 60, 60), "1", "Count");
    AddSource("1", 10, 10);
    TZelCalculation& calculation = AddCalculation("2", "X");
    calculation.CalculationInterval = 5;
    // CreateFromDriver keeps the id and the calculation interval. It takes the driver id, name and
    // type from "S", its FACTOR parameter, the inputs and one output. The inputs are checked below
    // as sensor.1.1 first, then sensor.3.1, although sensor 3 was added first.
    calculation.CreateFromDriver(*CurrentDeviceType->FindCalculationDriver("S"));
    EXPECT_EQ(calculation.Id, "2");
    EXPECT_EQ(calculation.Driver, "S");
    EXPECT_EQ(calculation.Name, "Sum");
    EXPECT_EQ(calculation.Type, "sum");
    EXPECT_FLOAT_EQ(calculation.CalculationInterval, 5);
    ASSERT_TRUE(calculation.Parameters);
    EXPECT_EQ(TZelParameters::GetValue(calculation.Parameters->Child.get(), "FACTOR"), "1");
    ASSERT_TRUE(calculation.Inputs);
    TZelInternalInput* first = calculation.Inputs->First();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Input, "sensor.1.1");
    ASSERT_TRUE(first->Next);
    EXPECT_EQ(static_cast<TZelInternalInput*>(first->Next.get())->Input, "sensor.3.1");
    ASSERT_TRUE(calculation.Outputs);
    ASSERT_NE(calculation.Outputs->First(), nullptr);
    EXPECT_EQ(calculation.Outputs->First()->Id, "1");
    EXPECT_EQ(calculation.Outputs->First()->Code, "S1");
}

}  // namespace
