// Sensors: building from a driver, the sample-interval rules per family and version, and the
// validation of the sensor with its lists.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/ZelParameters.h"
#include "tests/model/SensorTestWorld.h"
#include "tests/sim/TestNames.h"

namespace {

using zel::test::SensorWorld;

// Collects the Id of each node of a list in list order, so a whole list is checked with one vector
// comparison; an empty list gives an empty vector.
template <class Range>
std::vector<std::string> Ids(Range range) {
    std::vector<std::string> ids;
    for (auto& node : range) ids.push_back(node.Id);
    return ids;
}

// One row of the interval table: the device type and version given to the document, the two
// intervals given to the sensor, and the message key Validate is expected to report.
struct IntervalCase {
    const char* deviceType;
    int major, minor;
    float normal, alarm;
    const char* failure;  // message key, or empty when valid
};

// Lets gtest print a parameter row readably; for example {"ZEL717", 1, 0, -1, -1} prints "ZEL717
// 1.0 normal minus 1 alarm minus 1".
void PrintTo(const IntervalCase& c, std::ostream* os) {
    // A name keeps no sign: a negative interval is spelt out.
    const auto interval = [os](const char* what, float value) {
        *os << ' ' << what << (value < 0 ? " minus " : " ") << std::abs(value);
    };
    *os << c.deviceType << ' ' << c.major << '.' << c.minor;
    interval("normal", c.normal);
    interval("alarm", c.alarm);
}

// The rows pin the rules: ZEL717 takes a normal interval from 0 to 60 (61, -1 and 60.5 fail);
// ZEL93II and ZEL6912 need a positive normal interval; ZEL70 and ZEL62 need one at 1.7 but not at
// 1.8, 2.0 or 0.9; and an alarm interval above the normal one fails, while an equal or zero alarm
// interval passes.
const IntervalCase IntervalCases[] = {
    {"ZEL717", 1, 0, 0, 0, ""},
    {"ZEL717", 1, 0, 60, 10, ""},
    {"ZEL717", 1, 0, 61, 0, "WRONG_SAMPLE_INTERVAL_RANGE_717"},
    {"ZEL717", 1, 0, -1, -1, "WRONG_SAMPLE_INTERVAL_RANGE_717"},
    {"ZEL8140", 1, 0, 60.5F, 0, "WRONG_SAMPLE_INTERVAL_RANGE_717"},
    {"ZEL93II", 3, 0, 0, 0, "NO_NORMAL_SAMPLE_INTERVAL"},
    {"ZEL93II", 3, 0, 3600, 60, ""},
    {"ZEL6912", 1, 0, 0, 0, "NO_NORMAL_SAMPLE_INTERVAL"},
    {"ZEL6912", 1, 0, -5, -10, "NO_NORMAL_SAMPLE_INTERVAL"},
    {"ZEL70", 1, 7, 0, 0, "NO_NORMAL_SAMPLE_INTERVAL"},
    {"ZEL70", 1, 8, 0, 0, ""},
    {"ZEL70", 2, 0, 0, 0, ""},
    {"ZEL62", 1, 7, 0, 0, "NO_NORMAL_SAMPLE_INTERVAL"},
    {"ZEL62", 0, 9, 0, 0, ""},
    {"ZEL6912", 1, 0, 5, 10, "ALARM_SAMPLE_INTERVAL_TO_GREAT"},
    {"ZEL6912", 1, 0, 5, 5, ""},
    {"ZEL6912", 1, 0, 5, 0, ""},
    {"ZEL717", 1, 0, 0, 5, "ALARM_SAMPLE_INTERVAL_TO_GREAT"},
    {"ZEL70", 2, 0, 0, 5, "ALARM_SAMPLE_INTERVAL_TO_GREAT"},
};

class SensorIntervals : public testing::TestWithParam<IntervalCase> {};

// The mask is always the ZEL717 one, so only the document's type and version change the rules.
// Validate returns the matched driver, and on success the text is the sensor's name alone.
TEST_P(SensorIntervals, PerFamilyAndVersion) {
    const IntervalCase& c = GetParam();
    SensorWorld world(c.deviceType, c.major, c.minor);
    TZelSensor sensor;
    sensor.Id = "1";
    sensor.Driver = "a";  // found ignoring case
    sensor.NormalInterval = c.normal;
    sensor.AlarmInterval = c.alarm;
    // ok starts false, so a passing row shows Validate set it. fixed starts true and must stay
    // true: Validate of the sensor alone leaves it, while ValidateTree clears it for a driver with
    // a parameter list.
    bool ok = false;
    bool fixed = true;
    std::string text;
    TZelSensorDriver* drivers = world.mask->FirstSensorDriver();
    EXPECT_EQ(sensor.Validate(ok, text, &fixed, drivers, true), drivers);
    const std::string failure = c.failure;
    EXPECT_EQ(ok, failure.empty());
    // A failing row appends the key to the name, e.g. "Analog sensor=<NO_NORMAL_SAMPLE_INTERVAL>".
    // The name is taken from the driver even when the intervals fail.
    EXPECT_EQ(text, failure.empty() ? "Analog sensor" : "Analog sensor=<" + failure + ">");
    EXPECT_EQ(sensor.Name, "Analog sensor");
    EXPECT_FALSE(drivers->Used);  // any number of sensors may use a driver
    EXPECT_TRUE(fixed);
}

// One test instance per row of IntervalCases.
INSTANTIATE_TEST_SUITE_P(Sensor, SensorIntervals, testing::ValuesIn(IntervalCases),
                         zel::test::PrintedName());

// With no driver matching, the sensor has no driver name to report, so the text falls back to its
// Id ("7=<DOESNT_EXIST>"), nullptr comes back, ok is cleared and the Name set beforehand is kept.
TEST(SensorCheck, UnknownDriver) {
    SensorWorld world;
    TZelSensor sensor;
    sensor.Id = "7";
    sensor.Driver = "NOPE";
    sensor.Name = "kept";
    bool ok = true;
    bool fixed = true;
    std::string text;
    EXPECT_EQ(sensor.ValidateTree(ok, text, &fixed, world.mask->FirstSensorDriver(), true),
              nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "7=<DOESNT_EXIST>");
    EXPECT_EQ(sensor.Name, "kept");
}

TEST(SensorCheck, TreeTextAndChoice) {
    SensorWorld world;
    // R: no parameters, one terminal, mode and baud rate: nothing for the user to choose.
    TZelSensor& serial = world.AddSensor("R", "1");
    // A: a parameter list offers a choice.
    TZelSensor& analog = world.AddSensor("A", "2");
    TZelSensorDriver* drivers = world.mask->FirstSensorDriver();
    bool ok = false;
    bool fixed = true;
    std::string text;
    // The text joins the sensor's name and the lines of its child lists with "; ".
    serial.ValidateTree(ok, text, &fixed, drivers, false);
    EXPECT_TRUE(ok) << text;
    EXPECT_TRUE(fixed);
    EXPECT_EQ(text, "Serial sensor; OUTPUT: Value; Line value #1");

    // ok, fixed and text are reused from the serial call. ok is already true, so the check after
    // this call only shows that analog left it set, while fixed false shows that analog's
    // parameter list cleared it.
    analog.ValidateTree(ok, text, &fixed, drivers, false);
    EXPECT_TRUE(ok) << text;
    EXPECT_FALSE(fixed);
}

TEST(SensorCheck, ListsAgainstAMissingDefinitionListFailWithTheName) {
    SensorWorld world;
    TZelSensor& sensor = world.AddSensor("R", "1");
    // An empty parameter list is enough to fail, because the driver has no definition list to
    // check it against.
    sensor.Parameters = std::make_unique<TZelParameters>();  // R's driver has none
    bool ok = true;
    bool fixed = true;
    std::string text;
    sensor.ValidateTree(ok, text, &fixed, world.mask->FirstSensorDriver(), false);
    EXPECT_FALSE(ok);
    // rfind with position 0 is a prefix test: the failure text still starts with the sensor's
    // name.
    EXPECT_EQ(text.rfind("Serial sensor; ", 0), 0u) << text;
}

TEST(SensorCheck, WholeListBuiltFromDriversValidates) {
    SensorWorld world;
    // One sensor per driver, each using the driver id as its sensor id; AddSensor makes the output
    // tags, codes and ids unique, so only the lists themselves are validated against each other.
    for (const char* driver : {"B", "R", "N", "D", "A"}) world.AddSensor(driver, driver);
    // A normal interval of 60 is inside the ZEL717 range the interval table accepts.
    for (TZelSensor& sensor : world.document->Sensors->Items()) sensor.NormalInterval = 60;
    bool ok = false;
    const std::string text = world.ValidateSensors(ok);
    EXPECT_TRUE(ok) << text;
}

// ---- CreateFromDriver ----

TEST(SensorBuild, AnalogInputsFollowTheChosenOutputs) {
    SensorWorld world;
    auto fresh = std::make_unique<TZelSensor>();
    fresh->Id = "5";
    fresh->Parameters = std::make_unique<TZelParameters>();
    // A stale parameter is added before the build, so the result shows the parameter list is
    // replaced by the driver's list ("AVG") and not merged with it.
    fresh->Parameters->Add(std::make_unique<TZelParameter>("OLD", "1"));
    TZelSensor* sensor = world.document->Sensors->Add(std::move(fresh));
    sensor->CreateFromDriver(*world.mask->FindSensorDriver("N"));

    // CreateFromDriver keeps the sensor's Id but takes Driver, Name, both intervals and the lists
    // from driver N.
    EXPECT_EQ(sensor->Id, "5");
    EXPECT_EQ(sensor->Driver, "N");
    EXPECT_EQ(sensor->Name, "Analog pair");
    EXPECT_EQ(sensor->NormalInterval, 30);
    EXPECT_EQ(sensor->AlarmInterval, 10);
    ASSERT_NE(sensor->Parameters, nullptr);
    EXPECT_EQ(Ids(sensor->Parameters->Items()), std::vector<std::string>{"AVG"});
    ASSERT_NE(sensor->Outputs, nullptr);
    // Only output 2 of driver N is built, and its code, name and parameter list come from that
    // output definition.
    EXPECT_EQ(Ids(sensor->Outputs->Items()), std::vector<std::string>{"2"});
    TZelInternalOutput* output = sensor->Outputs->First();
    EXPECT_EQ(output->Code, "N1");
    EXPECT_EQ(output->Name, "Level 2");
    ASSERT_NE(output->Parameters, nullptr);
    EXPECT_EQ(Ids(output->Parameters->Items()), std::vector<std::string>{"SCALE"});
    // Analog input 1 has no output 1 and is left out; the status input is always built.
    ASSERT_NE(sensor->Inputs, nullptr);
    EXPECT_EQ(Ids(sensor->Inputs->Items()), (std::vector<std::string>{"2", "3"}));
    TZelSensorInput* analog = sensor->Inputs->First();
    EXPECT_EQ(analog->Terminal, "AIN2");
    EXPECT_EQ(analog->MinRange, -40);
    EXPECT_EQ(analog->MaxRange, 60);
}

// Three sensors of driver B get the output codes B1, B2 and B3 in the order they are added.
TEST(SensorBuild, Family2NumbersTheOutputsOfSensorsOfOneDriver) {
    SensorWorld world;
    std::vector<std::string> codes;
    for (const char* id : {"1", "2", "3"}) {
        TZelSensor& sensor = world.AddSensor("B", id);
        codes.push_back(sensor.Outputs->First()->Code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"B1", "B2", "B3"}));
}

// A driver made in code: analog input definitions 1 and 2, a digital one 3, and the output
// definitions given.
std::unique_ptr<TZelSensorDriver> MakeDriver(int outputs, bool withOutputList) {
    auto driver = std::make_unique<TZelSensorDriver>();
    driver->Id = "X";
    driver->Name = "Made";
    driver->Inputs = std::make_unique<TZelSensorInputDrivers>();
    for (const char* id : {"1", "2", "3"}) {
        auto input = std::make_unique<TZelSensorInputDriver>();
        input->Id = id;
        // Only input 3 is digital ("DI"); inputs 1 and 2 are analog, so they are dropped when no
        // output has their id.
        input->TerminalType = std::string(id) == "3" ? "DI" : "AIN";
        driver->Inputs->Add(std::move(input));
    }
    if (withOutputList) {
        driver->Outputs = std::make_unique<TZelInternalOutputDrivers>();
        // Outputs are numbered 1 to outputs; with zero the list still exists but is empty.
        for (int i = 1; i <= outputs; ++i) {
            auto output = std::make_unique<TZelInternalOutputDriver>();
            output->Id = std::to_string(i);
            output->Name = "Out " + output->Id;
            // Every output definition carries the same code "X".
            output->Code = "X";
            driver->Outputs->Add(std::move(output));
        }
    }
    return driver;
}

// NoneSelected takes only output 1 of the two, so analog input 2 has no output and is dropped
// while digital input 3 stays. With an empty output list every input is built. With no output list
// at all the sensor's own output list is removed.
TEST(SensorBuild, OutputListsPerDriver) {
    struct Case {
        const char* name;
        int outputs;
        bool withOutputList;
        bool expectList;
        std::vector<std::string> outputIds;
        std::vector<std::string> inputIds;
    } cases[] = {
        // None default-selected: the first definition is taken.
        {"NoneSelected", 2, true, true, {"1"}, {"1", "3"}},
        {"EmptyOutputList", 0, true, true, {}, {"1", "2", "3"}},
        {"NoOutputList", 0, false, false, {}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so sensors from one case never meet those of another.
        SensorWorld world("ZEL6912", 1, 0);
        auto driver = MakeDriver(c.outputs, c.withOutputList);
        TZelSensor& sensor = *world.document->Sensors->Add(std::make_unique<TZelSensor>());
        // A stale output is put in before the build, so each case shows what CreateFromDriver does
        // to an output list that already exists.
        sensor.Outputs = std::make_unique<TZelInternalOutputs>();
        sensor.Outputs->Add(std::make_unique<TZelInternalOutput>());
        sensor.CreateFromDriver(*driver);
        // The made driver has no parameter list, so the sensor ends up without one.
        EXPECT_EQ(sensor.Parameters, nullptr);
        ASSERT_EQ(sensor.Outputs != nullptr, c.expectList);
        if (sensor.Outputs) {
            EXPECT_EQ(Ids(sensor.Outputs->Items()), c.outputIds);
        }
        ASSERT_NE(sensor.Inputs, nullptr);
        EXPECT_EQ(Ids(sensor.Inputs->Items()), c.inputIds);
    }
}

}  // namespace
