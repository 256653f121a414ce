// Sensor inputs: building from a definition, the checks of one input, and the sharing of
// terminals and buses over a whole validation run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ZelSensorInputDriver.h"
#include "model/ZelTerminalType.h"
#include "tests/model/SensorTestWorld.h"
#include "tests/sim/TestNames.h"

namespace {

using zel::test::SensorWorld;
using zel::test::Validated;
using zel::test::Verdict;

// One sensor of a scenario; null fields keep what the sensor got from its driver.
struct Placement {
    // The id of a driver in the test world: B, R, D, or N for the analog inputs.
    const char* driver;
    const char* terminal = nullptr;
    const char* mode = nullptr;
    const char* baudRate = nullptr;
};

struct Scenario {
    const char* name;
    const char* deviceType;
    int major;
    std::vector<Placement> sensors;
    bool ok;
    const char* text;  // checked only on failure
};
// gtest calls PrintTo to show a parameter, so failure messages name the scenario instead of
// dumping its bytes.
void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

void Place(SensorWorld& world, const std::vector<Placement>& sensors) {
    // Sensor ids count up from 1, so every sensor in a scenario has a distinct id.
    int id = 1;
    for (const Placement& p : sensors) {
        TZelSensor& sensor = world.AddSensor(p.driver, std::to_string(id++));
        sensor.NormalInterval = 60;  // within every family's range
        // Only the first input of each sensor is changed. A null field keeps what SetFromDriver
        // gave it.
        TZelSensorInput& input = SensorWorld::FirstInput(sensor);
        if (p.terminal != nullptr) input.Terminal = p.terminal;
        if (p.mode != nullptr) input.TerminalMode = p.mode;
        if (p.baudRate != nullptr) input.BaudRate = p.baudRate;
    }
}

// B: bus sensor with a protocol (SER1 single-use, SER2 multiuse; mode 2 RS-485, 8 RS-232);
// R: serial sensor without protocol on SER2; D: digital counter on DI1/DI2.
const Scenario Scenarios[] = {
    {"SingleUseTerminalTakenTwice",
     "ZEL717",
     1,
     {{"D", "DI1"}, {"D", "DI1"}},
     false,
     "SENSOR_LBL: Digital counter; INPUT: Pulse input; Digital inputs=DI 1<ALREADY_USED>"},
    {"TwoTerminals", "ZEL717", 1, {{"D", "DI1"}, {"D", "DI2"}}, true, ""},
    {"MultiuseTerminalShared", "ZEL717", 1, {{"R"}, {"R"}, {"R"}}, true, ""},
    {"BusWithEqualSettings",
     "ZEL717",
     1,
     {{"B", "SER1", "2", "B9600"}, {"B", "SER1", "2", "B9600"}, {"B", "SER1", "2", "B9600"}},
     true,
     ""},
    {"BusModeDiffers",
     "ZEL717",
     1,
     {{"B", "SER1", "2", "B9600"}, {"B", "SER1", "8", "B9600"}},
     false,
     "SENSOR_LBL: Bus sensor; INPUT: Bus; Serial bus=SER 1; "
     "MODE=RS-232<MUST_BE_THE_SAME_FOR_PROTOCOL_TERMINALS=>RS-485>"},
    {"BusBaudRateDiffers",
     "ZEL717",
     1,
     {{"B", "SER1", "2", "B9600"}, {"B", "SER1", "2", "B19200"}},
     false,
     "SENSOR_LBL: Bus sensor; INPUT: Bus; Serial bus=SER 1; "
     "BAUDRATE=19200<MUST_BE_THE_SAME_FOR_PROTOCOL_TERMINALS=>9600>"},
    {"ThirdInputWithoutProtocolOnBus",
     "ZEL717",
     1,
     {{"B", "SER1"}, {"B", "SER1"}, {"R", "SER1"}},
     false,
     "SENSOR_LBL: Serial sensor; INPUT: Line; Serial bus=SER 1<ALREADY_USED>"},
    {"InputWithoutProtocolEndsBusOnMultiuseTerminal",
     "ZEL717",
     1,
     {{"B", "SER2", "2"}, {"B", "SER2", "2"}, {"R", "SER2"}, {"B", "SER2", "2"}},
     true,
     ""},
    // The restarted bus is compared with the record the last joiner left.
    {"RestartedBusHeldToLastRecord",
     "ZEL717",
     1,
     {{"B", "SER2", "2"}, {"B", "SER2", "2"}, {"R", "SER2"}, {"B", "SER2", "8"}},
     false,
     "SENSOR_LBL: Bus sensor; INPUT: Bus; Serial bus=SER 2; "
     "MODE=RS-232<MUST_BE_THE_SAME_FOR_PROTOCOL_TERMINALS=>RS-485>"},
    {"Family4BusInBusMode", "ZEL70", 2, {{"B", "SER1", "2"}, {"B", "SER1", "2"}}, true, ""},
    {"Family4BusDoesNotCompareBaudRates",
     "ZEL70",
     2,
     {{"B", "SER1", "2", "B9600"}, {"B", "SER1", "2", "B19200"}},
     true,
     ""},
    {"Family4JoiningInOtherMode",
     "ZEL70",
     2,
     {{"B", "SER1", "2"}, {"B", "SER1", "8"}},
     false,
     "SENSOR_LBL: Bus sensor; INPUT: Bus; Serial bus=SER 1SER 1<ALREADY_USED>"},
    {"Family4FirstInputInOtherModeMakesNoBus",
     "ZEL70",
     2,
     {{"B", "SER1", "8"}, {"B", "SER1", "2"}},
     false,
     "SENSOR_LBL: Bus sensor; INPUT: Bus; Serial bus=SER 1<ALREADY_USED>"},
};

class SharingScenario : public testing::TestWithParam<Scenario> {};

TEST_P(SharingScenario, WholeValidation) {
    const Scenario& s = GetParam();
    // Each scenario builds a fresh world for its device type and major version, so no use marks
    // survive from another scenario.
    SensorWorld world(s.deviceType, s.major, 0);
    Place(world, s.sensors);
    bool ok = false;
    const std::string text = world.ValidateSensors(ok);
    // The text is streamed with the verdict for diagnosis. It is compared only on failure, because
    // passing texts are not pinned.
    EXPECT_EQ(ok, s.ok) << text;
    if (!s.ok) {
        EXPECT_EQ(text, s.text);
    }
}

// PrintedName names each instance after the scenario's name field.
INSTANTIATE_TEST_SUITE_P(Terminals, SharingScenario, testing::ValuesIn(Scenarios),
                         zel::test::PrintedName());

TEST(SensorInputSharing, ClearUsedFreesTerminalsAndBuses) {
    SensorWorld world;
    Place(world, {{"B", "SER1", "2", "B9600"}, {"B", "SER1", "2", "B9600"}});
    bool ok = false;
    world.ValidateSensors(ok);
    ASSERT_TRUE(ok);
    // After a passing run, SER1 holds the shared bus record: Used and ProtocolUse set, plus the
    // mode and baud rate the bus sensors agreed on.
    TZelTerminal* ser1 = world.mask->FindTerminalType("SER")->FindTerminal("SER1");
    EXPECT_TRUE(ser1->Used);
    EXPECT_TRUE(ser1->ProtocolUse);
    EXPECT_EQ(ser1->ProtocolMode, "2");
    EXPECT_EQ(ser1->BusBaudRate, "B9600");

    // ClearUsed on the catalogue resets every use and bus field of the terminal, so a fresh run
    // sees it free.
    world.catalogue->ClearUsed();
    EXPECT_FALSE(ser1->Used);
    EXPECT_FALSE(ser1->ProtocolUse);
    EXPECT_EQ(ser1->ProtocolMode, "");
    EXPECT_EQ(ser1->ProtocolBaudRate, "");
    EXPECT_EQ(ser1->BusMode, "");
    EXPECT_EQ(ser1->BusBaudRate, "");

    // Validating again from a clean catalogue gives the same verdict.
    world.ValidateSensors(ok);
    EXPECT_TRUE(ok);
}

TEST(SensorInputSharing, DialogValidationHeldToTheLastRecordedBus) {
    // One sensor on SER1, then two sharing it.
    for (int sharing : {1, 2}) {
        SCOPED_TRACE(sharing);
        SensorWorld world;
        std::vector<Placement> sensors(sharing, Placement{"B", "SER1", "2", "B9600"});
        Place(world, sensors);
        bool ok = false;
        world.ValidateSensors(ok);
        ASSERT_TRUE(ok);

        TZelSensorInput& input = SensorWorld::FirstInput(*world.document->Sensors->First());
        // The first sensor's mode is changed after the run. The sensor is then checked alone,
        // without use tracking, against B's input definitions.
        input.TerminalMode = "8";
        const Verdict v = Validated(input, world.mask->FindSensorDriver("B")->Inputs->Child.get());
        // With one sensor, the run left no bus record on SER1. With two, the record of mode "2"
        // remains and the changed input is held to it.
        if (sharing == 1) {
            // One input with a protocol leaves no record to keep.
            EXPECT_TRUE(v.ok) << v.text;
        } else {
            EXPECT_FALSE(v.ok);
            EXPECT_EQ(v.text,
                      "Bus; Serial bus=SER 1; "
                      "MODE=RS-232<MUST_BE_THE_SAME_FOR_PROTOCOL_TERMINALS=>RS-485>");
        }
    }
}

// The whole run fails because both sensors take DI1. Checked one by one without tracking, each
// input passes with the same text.
TEST(SensorInputSharing, ValidationWithoutTrackingNeverReportsATakenTerminal) {
    SensorWorld world;
    Place(world, {{"D", "DI1"}, {"D", "DI1"}});
    bool ok = false;
    world.ValidateSensors(ok);
    ASSERT_FALSE(ok);
    TZelXmlNode* definitions = world.mask->FindSensorDriver("D")->Inputs->Child.get();
    for (TZelSensor& sensor : world.document->Sensors->Items()) {
        const Verdict v = Validated(SensorWorld::FirstInput(sensor), definitions);
        EXPECT_TRUE(v.ok) << v.text;
        EXPECT_EQ(v.text, "Pulse input; Digital inputs=DI 1");
    }
}

// ---- One input against its definition (no use tracking) ----

struct InputCase {
    const char* name;
    const char* driver;
    // Names the single field that gets value. "" leaves the input exactly as SetFromDriver built
    // it.
    const char* field;  // "terminal", "mode", "baudrate", "protocol", "address" or ""
    const char* value;
    bool ok;
    const char* text;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// B's protocol takes addresses 0 through 99. Anything outside that range or not a number gives
// INVALID_ADDRESS. R is given protocol BUS99 in AddressEmpty so that its empty address is checked.
const InputCase InputCases[] = {
    {"Defaults", "B", "", "", true, "Bus; Serial bus=SER 1"},
    {"Address99", "B", "address", "99", true, "Bus; Serial bus=SER 1"},
    {"Address0", "B", "address", "0", true, "Bus; Serial bus=SER 1"},
    {"Address100", "B", "address", "100", false,
     "Bus; Serial bus=SER 1; ADDRESS=100<INVALID_ADDRESS>"},
    {"AddressMinus1", "B", "address", "-1", false,
     "Bus; Serial bus=SER 1; ADDRESS=-1<INVALID_ADDRESS>"},
    {"AddressNotANumber", "B", "address", "x", false,
     "Bus; Serial bus=SER 1; ADDRESS=x<INVALID_ADDRESS>"},
    // No default address in R's definition, so the empty address stays empty.
    {"AddressEmpty", "R", "protocol", "BUS99", false,
     "Line; Serial bus=SER 2; ADDRESS=<INVALID_ADDRESS>"},
    {"UnknownTerminal", "B", "terminal", "SER9", false, "Bus; Serial bus=SER9<DOESNT_EXIST>"},
    {"UnknownMode", "B", "mode", "5", false, "Bus; Serial bus=SER 1; MODE=5<DOESNT_EXIST>"},
    {"UnknownBaudRate", "B", "baudrate", "B7", false,
     "Bus; Serial bus=SER 1; BAUDRATE=B7<DOESNT_EXIST>"},
    {"UnknownProtocol", "B", "protocol", "P", false,
     "Bus; Serial bus=SER 1; PROTOCOL=P<DOESNT_EXIST>"},
};

class InputCheck : public testing::TestWithParam<InputCase> {};

TEST_P(InputCheck, Text) {
    const InputCase& c = GetParam();
    SensorWorld world;
    TZelSensorInputDriver* definition = world.mask->FindSensorDriver(c.driver)->FirstInput();
    TZelSensorInput input;
    // The input starts from its own definition, so the one changed field is the only possible
    // cause of a failure.
    input.SetFromDriver(*definition);
    const std::string field = c.field;
    if (field == "terminal") input.Terminal = c.value;
    if (field == "mode") input.TerminalMode = c.value;
    if (field == "baudrate") input.BaudRate = c.value;
    if (field == "protocol") input.Protocol = c.value;
    if (field == "address") input.Address = c.value;
    const Verdict v = Validated(input, definition);
    // The matched definition is returned on failure too, and the text is always labelled with its
    // name "Bus" or "Line".
    EXPECT_EQ(v.found, definition);
    EXPECT_EQ(v.ok, c.ok);
    EXPECT_EQ(v.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(SensorInput, InputCheck, testing::ValuesIn(InputCases),
                         zel::test::PrintedName());

TEST(SensorInputCheck, AddressesWithoutRangeOrAddressing) {
    SensorWorld world;
    TZelSensorInputDriver* definition = world.mask->FindSensorDriver("B")->FirstInput();
    // These protocols accept the address "x", so no address check runs for them.
    for (const char* protocol : {"SDI12", "NMEA"}) {
        SCOPED_TRACE(protocol);
        TZelSensorInput input;
        input.SetFromDriver(*definition);
        input.Protocol = protocol;
        input.Address = "x";
        const Verdict v = Validated(input, definition);
        EXPECT_TRUE(v.ok) << v.text;
    }
}

// Validate fills an input that has only an id from its definition. It overwrites the stale
// terminal type, takes the definition's name, and fills terminal, mode, baud rate, protocol BUS99,
// address "1" and the display name "SER 1".
TEST(SensorInputCheck, FillsEmptyFieldsAndTakesTheDefinitionsName) {
    SensorWorld world;
    TZelSensorInputDriver* definition = world.mask->FindSensorDriver("B")->FirstInput();
    TZelSensorInput input;
    input.Id = "1";
    input.TerminalType = "stale";
    bool ok = false;
    bool fixed = true;
    std::string text;
    input.Validate(ok, text, &fixed, definition, false);
    EXPECT_TRUE(ok) << text;
    EXPECT_EQ(input.Name, "Bus");
    EXPECT_EQ(input.TerminalType, "SER");
    EXPECT_EQ(input.Terminal, "SER1");
    EXPECT_EQ(input.TerminalMode, "2");
    EXPECT_EQ(input.BaudRate, "B9600");
    EXPECT_EQ(input.Protocol, "BUS99");
    EXPECT_EQ(input.Address, "1");
    EXPECT_EQ(input.TerminalName, "SER 1");
    EXPECT_FALSE(fixed);  // a choice of terminals, modes and baud rates

    // One terminal, one mode, one baud rate: nothing to choose.
    TZelSensorInputDriver* single = world.mask->FindSensorDriver("R")->FirstInput();
    TZelSensorInput line;
    line.SetFromDriver(*single);
    fixed = true;
    line.Validate(ok, text, &fixed, single, false);
    EXPECT_TRUE(ok) << text;
    EXPECT_TRUE(fixed);
    // R's definition has no protocol, so none is filled in.
    EXPECT_EQ(line.Protocol, "");

    TZelSensorInput unknown;
    unknown.Id = "9";
    // Id "9" matches no definition. The check returns null and labels the text with the id.
    EXPECT_EQ(unknown.Validate(ok, text, &fixed, definition, false), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "9=<DOESNT_EXIST>");
}

TEST(SensorInputCheck, DefinitionUsedTwiceWithTracking) {
    SensorWorld world;
    TZelSensorInputDriver* definition = world.mask->FindSensorDriver("D")->FirstInput();
    TZelSensorInput first;
    TZelSensorInput second;
    first.SetFromDriver(*definition);
    second.SetFromDriver(*definition);
    second.Terminal = "DI2";
    bool ok = false;
    bool fixed = true;
    std::string text;
    // Clearing the catalogue and the definition's own Used flag gives a clean start for tracking.
    world.catalogue->ClearUsed();
    definition->Used = false;
    first.Validate(ok, text, &fixed, definition, true);
    EXPECT_TRUE(ok) << text;
    // The second input uses a free terminal, DI2, and still fails. The definition itself is
    // already used, so ALREADY_USED is reported on the input's name rather than on a terminal.
    second.Validate(ok, text, &fixed, definition, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Pulse input=<ALREADY_USED>");
}

struct RangeCase {
    const char* name;
    const char* input;  // definition id of the analog pair
    float min, max;
    bool ok;
    const char* text;
    float expectMin, expectMax;
    bool fixed;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// Equal limits make an empty range and fail, even at 2.5. Inverted limits such as 10...0 pass as
// entered. Definition "2" has a fixed range of -40...60 that replaces the user's 5...5 and leaves
// no choice.
const RangeCase RangeCases[] = {
    {"NewInputWithoutDefinedRange", "1", 0, 1, true, "Channel 1; Analog channels=AIN 1", 0, 1,
     false},
    {"EmptyEditableRange", "1", 5, 5, false,
     "Channel 1; Analog channels=AIN 1; 5...5<INVALID_PARAMETER_RANGE>", 5, 5, false},
    {"FractionalEmptyRange", "1", 2.5F, 2.5F, false,
     "Channel 1; Analog channels=AIN 1; 2.5...2.5<INVALID_PARAMETER_RANGE>", 2.5F, 2.5F, false},
    {"InvertedRangeAccepted", "1", 10, 0, true, "Channel 1; Analog channels=AIN 1", 10, 0, false},
    {"DefinitionRangeWins", "2", 5, 5, true, "Channel 2; Analog channels=AIN 2", -40, 60, true},
};

class AnalogRange : public testing::TestWithParam<RangeCase> {};

TEST_P(AnalogRange, Check) {
    const RangeCase& c = GetParam();
    SensorWorld world;
    TZelSensorInputDriver* definition = world.mask->FindSensorDriver("N")->FindInput(c.input);
    TZelSensorInput input;
    input.SetFromDriver(*definition);
    input.MinRange = c.min;
    input.MaxRange = c.max;
    const Verdict v = Validated(input, definition);
    EXPECT_EQ(v.ok, c.ok);
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(input.MinRange, c.expectMin);
    EXPECT_EQ(input.MaxRange, c.expectMax);
    EXPECT_EQ(v.fixed, c.fixed);
}

INSTANTIATE_TEST_SUITE_P(SensorInput, AnalogRange, testing::ValuesIn(RangeCases),
                         zel::test::PrintedName());

// SetFromDriver overwrites id, name and terminal fields, resets InitialValue to 0 and
// AutoCalibration to false, and sets the range to 0...1 when the definition fixes none. Protocol
// and Address keep their values.
TEST(SensorInputBuild, SetFromDriver) {
    SensorWorld world;
    TZelSensorInput input;
    input.Protocol = "kept";
    input.Address = "7";
    input.InitialValue = 3;
    input.AutoCalibration = true;
    input.SetFromDriver(*world.mask->FindSensorDriver("B")->FirstInput());
    EXPECT_EQ(input.Id, "1");
    EXPECT_EQ(input.Name, "Bus");
    EXPECT_EQ(input.TerminalType, "SER");
    EXPECT_EQ(input.Terminal, "SER1");
    EXPECT_EQ(input.TerminalMode, "2");
    EXPECT_EQ(input.BaudRate, "B9600");
    EXPECT_EQ(input.Protocol, "kept");
    EXPECT_EQ(input.Address, "7");
    EXPECT_EQ(input.MinRange, 0);
    EXPECT_EQ(input.MaxRange, 1);
    EXPECT_EQ(input.InitialValue, 0);
    EXPECT_FALSE(input.AutoCalibration);

    // N's input "2" fixes the range at -40...60, and SetFromDriver copies it.
    input.SetFromDriver(*world.mask->FindSensorDriver("N")->FindInput("2"));
    EXPECT_EQ(input.MinRange, -40);
    EXPECT_EQ(input.MaxRange, 60);
}

// A definition without a fixed range leaves the range to the user (and to the device), but may
// say where a new input starts.
TEST(SensorInputBuild, StartingRangeOfAnInputWhoseRangeIsTheUsers) {
    struct Case {
        const char* name;
        float min, max, defaultMin, defaultMax;
        float expectMin, expectMax;
    };
    // A fixed range wins over the starting range. When the fixed limits are both 0, the starting
    // range is used unless it is empty too (0...0 or 7...7), which gives 0...1.
    const Case cases[] = {
        {"fixed range", -40, 60, 0, 100, -40, 60},
        {"starting range", 0, 0, 0, 100, 0, 100},
        {"negative starting range", 0, 0, -5, 5, -5, 5},
        {"no range at all", 0, 0, 0, 0, 0, 1},
        {"empty starting range", 0, 0, 7, 7, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The definition is built in code rather than taken from the world, so each case controls
        // all four limits.
        TZelSensorInputDriver definition;
        definition.Id = "1";
        definition.TerminalType = "AIN";
        definition.MinRange = c.min;
        definition.MaxRange = c.max;
        definition.DefaultMinRange = c.defaultMin;
        definition.DefaultMaxRange = c.defaultMax;
        TZelSensorInput input;
        input.SetFromDriver(definition);
        EXPECT_EQ(input.MinRange, c.expectMin);
        EXPECT_EQ(input.MaxRange, c.expectMax);
    }
}

}  // namespace
