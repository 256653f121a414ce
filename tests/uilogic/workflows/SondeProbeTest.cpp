/*
 * Tests the sonde probe workflow. They cover how a sonde dialect is picked from the connected
 * device type, the configuration type and the driver, and how menu and command answers are parsed.
 * They also run the probe's whole dialogue against a scripted sonde on a virtual clock, which
 * replaces a sensor's outputs only when the answer is usable. The fixture keeps two documents: the
 * configuration (world.document) and the device read (connection). ScriptedSonde replies to each
 * exact command and records every write with its virtual time, while Pump is the probe's callback
 * during pauses and can raise the cancel flag at a chosen moment. The last test checks the
 * pass-through settings taken from a sensor's first input, device type and firmware.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/logic/workflows/SondeProbe.h"
#include "model/ZelAlarms.h"
#include "model/ZelBaudRate.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelSensorDriver.h"
#include "platform/Clock.h"
#include "platform/MessageText.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::Millis;
using zel::SondeDialect;
using zel::SondeParameter;

// The menu dialect depends on the connected type with driver 11 (ZEL93 family) or 31
// (ZEL70/ZEL62), while the command dialect depends on the configuration type with 44/48 (ZEL93III)
// or 45 (ZEL62/ZEL70); any other pairing gives None.
TEST(SondeDialectOf, ByDeviceTypeAndDriver) {
    const struct {
        const char* connected;
        const char* config;
        const char* driver;
        SondeDialect dialect;
    } cases[] = {
        {"ZEL93III", "ZEL93III", "11", SondeDialect::Menu},
        {"ZEL93II", "ZEL93III", "11", SondeDialect::Menu},
        {"ZEL70", "ZEL70", "31", SondeDialect::Menu},
        {"ZEL62", "ZEL70", "31", SondeDialect::Menu},
        {"ZEL520", "ZEL93III", "11", SondeDialect::None},  // the menu follows the device read
        {"ZEL93III", "ZEL520", "11", SondeDialect::Menu},
        {"ZEL70", "ZEL70", "11", SondeDialect::None},
        {"ZEL93III", "ZEL93III", "44", SondeDialect::Command},
        {"ZEL93II", "ZEL93III", "48", SondeDialect::Command},  // the command follows the file
        {"ZEL93III", "ZEL93II", "44", SondeDialect::None},
        {"ZEL62", "ZEL62", "45", SondeDialect::Command},
        {"ZEL93III", "ZEL70", "45", SondeDialect::Command},
        {"ZEL70", "ZEL70", "44", SondeDialect::None},
        {"ZEL717", "ZEL717", "11", SondeDialect::None},
    };
    for (const auto& c : cases) {
        // The trace names the failing case, since one loop covers all fourteen rows.
        SCOPED_TRACE(std::string(c.connected) + " " + c.config + " " + c.driver);
        EXPECT_EQ(zel::SondeDialectOf(c.connected, c.config, c.driver), c.dialect);
    }
}

TEST(ParseMenuAnswer, MarkedEntriesByKeyOrder) {
    // Only entries marked "(*)" count. The result is sorted by key, digits before capitals, so
    // 1,3,A,B yields Temp, Cond, Turb, pH; a name with no unit word gets an empty unit.
    const std::string answer =
        "Sonde menu\r\n3-(*)Cond mS/cm \r\n1-(*)Temp C \r\n2-( )Depth m \r\n"
        "B-(*)pH  \r\nA-(*)Turb\r\n";
    const std::vector<SondeParameter> expected = {
        {"Temp", "C"}, {"Cond", "mS/cm"}, {"Turb", ""}, {"pH", ""}};
    EXPECT_EQ(zel::ParseMenuAnswer(answer), expected);
    // Neither "( )" nor "(x)" is a mark, so nothing is returned.
    EXPECT_TRUE(zel::ParseMenuAnswer("no marks here 1-( ) 2-(x)").empty());
    // Keys beyond 'Z' and lower-case keys are no entries.
    EXPECT_TRUE(zel::ParseMenuAnswer("a-(*)x y \r\n[-(*)x y ").empty());
    // The last entry may end with the text.
    EXPECT_EQ(zel::ParseMenuAnswer("\r\n1-(*)DO %"), (std::vector<SondeParameter>{{"DO", "%"}}));
}

TEST(ParseCommandAnswer, NumbersAfterALineFeedOrASpace) {
    // Each number must follow a line feed or a space: 1 follows "\r\n", 3 and 12 follow spaces, 7
    // and the last 3 follow line feeds.
    EXPECT_EQ(zel::ParseCommandAnswer("Para\r\n1 3 12\n7\r\n3"),
              (std::vector<int>{1, 3, 12, 7, 3}));
    // The leading 5 has nothing before it, and 6, 7 and 8 follow 'x', ',' and a tab, so only 9,
    // after a space, is taken.
    EXPECT_EQ(zel::ParseCommandAnswer("5 x6 ,7\t8 9"), (std::vector<int>{9}));
    EXPECT_TRUE(zel::ParseCommandAnswer("").empty());
    EXPECT_TRUE(zel::ParseCommandAnswer(" ").empty());
    // A number too large for int is clamped to INT_MAX rather than dropped.
    EXPECT_EQ(zel::ParseCommandAnswer(" 99999999999999"), (std::vector<int>{INT_MAX}));
}

// The sonde behind the pass-through: answers each command with a prepared text; records what
// the probe wrote and when, on the virtual clock.
class ScriptedSonde final : public zel::SondeChannel {
public:
    explicit ScriptedSonde(zel::VirtualClock& clock) : clock_(clock) {}

    // Keys must match the written bytes exactly, including any trailing "\r".
    std::map<std::string, std::string> answers;
    // Each write is stored with the virtual time elapsed since construction, so tests can check
    // the probe's pauses.
    std::vector<std::pair<Millis, std::string>> written;
    // Tests reset this count between probes when they reuse the fixture.
    int closes = 0;

    void Write(std::string_view bytes) override {
        // The write is recorded before the answer is queued, so its time is the moment of sending.
        written.emplace_back(Elapsed(), std::string(bytes));
        const auto answer = answers.find(std::string(bytes));
        // Unasked noise arrives too; the probe drains it.
        waiting_ += answer != answers.end() ? answer->second : std::string("\x1b[0m ok\r\n");
    }
    // Hands out at most `capacity` queued bytes and removes them. It returns 0 once the queue is
    // empty, which is how the probe finds nothing more to drain.
    int Read(std::uint8_t* buffer, int capacity) override {
        const int n = std::min<int>(capacity, static_cast<int>(waiting_.size()));
        std::copy_n(waiting_.begin(), n, buffer);
        waiting_.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    // The document's pass-through calls leave their own (empty) text, as the real ones do.
    void Close() override {
        ++closes;
        // Because closing clears LastError, an error the probe reports has to be set after the
        // close to survive.
        if (document != nullptr) document->LastError.clear();
    }
    // SetUp points this at the connection document.
    TZelConfigXml* document = nullptr;

    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const auto& [when, text] : written) commands.push_back(text);
        return commands;
    }
    // Measured from start_, so each fixture starts at zero.
    Millis Elapsed() const { return std::chrono::duration_cast<Millis>(clock_.Now() - start_); }

private:
    zel::VirtualClock& clock_;
    // This depends on clock_ being declared above start_, so the reference is bound before Now()
    // is called.
    zel::SteadyTime start_ = clock_.Now();
    std::string waiting_;
};

class SondeProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sonde drivers: menu "11" with three definitions, command "44" and "48" with
        // definitions 1, 3 and 12.
        AddDriver("11", {{"1", "Value 1", "u1"}, {"2", "Value 2", "u2"}, {"3", "Value 3", "u3"}});
        AddDriver(
            "44",
            {{"1", "Temperature", "C"}, {"3", "Conductivity", "mS/cm"}, {"12", "Depth", "m"}});
        AddDriver("48", {{"1", "Temperature", "C"}, {"3", "Conductivity", "mS/cm"}});
        world.document.DeviceType = "ZEL93III";
        connection.DeviceType = "ZEL93III";
        sonde.document = &connection;
        // Temp (key 1) and Cond (key 3) are marked and Depth is not, so a menu probe yields two
        // entries.
        sonde.answers["6"] =
            "Report setup\r\n1-(*)Temp C \r\n2-( )Depth m \r\n3-(*)Cond mS/cm \r\n";
        // The command answer parses to 3, 1, 77, 3, which lets tests check unknown numbers and
        // repeated numbers.
        sonde.answers["Para\r"] = "Para\r\n3 1 77\r\n3\r\n";
    }

    struct Definition {
        const char* id;
        const char* name;
        const char* unit;
    };
    void AddDriver(const std::string& id, std::initializer_list<Definition> definitions) {
        // The driver list is created on first use, so AddDriver can be called any number of times.
        if (!world.mask->SensorDrivers)
            world.mask->SensorDrivers = std::make_unique<TZelSensorDrivers>();
        auto driver = std::make_unique<TZelSensorDriver>();
        driver->Id = id;
        driver->Name = "Sonde " + id;
        driver->Outputs = std::make_unique<TZelInternalOutputDrivers>();
        for (const Definition& made : definitions) {
            auto definition = std::make_unique<TZelInternalOutputDriver>();
            definition->Id = made.id;
            definition->Name = made.name;
            definition->Unit = made.unit;
            driver->Outputs->Add(std::move(definition));
        }
        world.mask->SensorDrivers->Add(std::move(driver));
    }

    // Sensor "7" of `driver` with its old outputs "1" and "2" and an input at `address`.
    TZelSensor& Sensor(const std::string& driver, const std::string& address = "4") {
        // Sensor id "7" is what the references "SENSOR.7.2" and "sensor.7.1" in later tests point
        // to.
        TZelSensor& sensor = world.AddSensor("7", driver, "Sonde");
        zel::test::DialogWorld::AddOutput(sensor, "1", "Old one");
        zel::test::DialogWorld::AddOutput(sensor, "2", "Old two");
        zel::test::DialogWorld::AddSensorInput(sensor, "1", "SER", "3").Address = address;
        return sensor;
    }

    static std::vector<std::string> Outputs(const TZelSensor& sensor) {
        std::vector<std::string> texts;
        // A sensor without an output list gives an empty vector rather than failing.
        if (!sensor.Outputs) return texts;
        for (const TZelInternalOutput& output : sensor.Outputs->Items())
            texts.push_back(output.Id + " " + output.Name + " [" + output.Unit + "]");
        return texts;
    }

    bool Probe(TZelSensor& sensor) {
        // The probe pauses on `clock` and calls Pump while it waits; `cancel` is the flag it
        // checks to stop.
        zel::SondeProbe probe(sonde, world.document, world.mask, clock,
                              {[this] { Pump(); }, &cancel});
        // The dialect is chosen from both documents: connection is the device read and
        // world.document is the configuration.
        return probe.ReadSondeParameters(connection, sensor);
    }
    void Pump() {
        ++pumps;
        // Cancel is raised at the first pump at or after cancelAt. When cancelAt is empty, the run
        // is never cancelled.
        if (cancelAt && sonde.Elapsed() >= *cancelAt) cancel = true;
    }

    zel::test::DialogWorld world;
    TZelConfigXml connection;
    zel::VirtualClock clock;
    ScriptedSonde sonde{clock};
    std::atomic<bool> cancel{false};
    std::optional<Millis> cancelAt;
    int pumps = 0;
};

// Driver 11 has three definitions. The two marked entries take ids 1 and 2, but names and units
// come from the sonde's text.
TEST_F(SondeProbeTest, MenuAnswerBuildsOutputsFromTheFirstDefinitionsWithTheSondesTexts) {
    TZelSensor& sensor = Sensor("11");
    ASSERT_TRUE(Probe(sensor)) << connection.LastError;
    EXPECT_EQ(Outputs(sensor), (std::vector<std::string>{"1 Temp [C]", "2 Cond [mS/cm]"}));
    // The probe's Close cleared LastError, and a successful run sets nothing after that.
    EXPECT_TRUE(connection.LastError.empty());
    // The dialogue with its pauses: 25 s in all, on the virtual clock.
    const std::vector<std::pair<Millis, std::string>> expected = {{Millis(10000), "\x1b"},
                                                                  {Millis(11000), "\x1b"},
                                                                  {Millis(12000), "menu\r"},
                                                                  {Millis(17000), "6"},
                                                                  {Millis(20000), "00YRun\r"}};
    EXPECT_EQ(sonde.written, expected);
    EXPECT_EQ(sonde.Elapsed(), Millis(25000));
    EXPECT_EQ(sonde.closes, 1);
    // The window was pumped all along the pauses.
    EXPECT_GT(pumps, 25000 / 20 - 10);
}

TEST_F(SondeProbeTest, MoreMarkedParametersThanDefinitionsKeepsTheDefinitions) {
    // Five entries are marked, but driver 11 defines only three, so the extras are dropped.
    sonde.answers["6"] = "1-(*)a x \r\n2-(*)b y \r\n3-(*)c z \r\n4-(*)d w \r\n5-(*)e v \r\n";
    TZelSensor& sensor = Sensor("11");
    ASSERT_TRUE(Probe(sensor));
    EXPECT_EQ(Outputs(sensor), (std::vector<std::string>{"1 a [x]", "2 b [y]", "3 c [z]"}));
}

TEST_F(SondeProbeTest, CommandAnswerAddsKnownNumbersOnceWithTheDefinitionsTexts) {
    TZelSensor& sensor = Sensor("44");
    ASSERT_TRUE(Probe(sensor)) << connection.LastError;
    // 77 is no definition; 3 is listed twice.
    EXPECT_EQ(Outputs(sensor),
              (std::vector<std::string>{"3 Conductivity [mS/cm]", "1 Temperature [C]"}));
    EXPECT_EQ(sonde.Commands(), (std::vector<std::string>{"Para\r"}));
    // The command is written after a 30 s wait and the run ends 3 s later, at 33 s.
    EXPECT_EQ(sonde.written.front().first, Millis(30000));
    EXPECT_EQ(sonde.Elapsed(), Millis(33000));
}

TEST_F(SondeProbeTest, Driver48SelectsTheSondeByItsAddressFirst) {
    // Driver 48 first sends "setsonde" with the input's address, which adds 3 s (36 s in all).
    TZelSensor& sensor = Sensor("48", "12");
    ASSERT_TRUE(Probe(sensor));
    EXPECT_EQ(sonde.Commands(), (std::vector<std::string>{"setsonde 12\r", "Para\r"}));
    EXPECT_EQ(sonde.Elapsed(), Millis(36000));
    sonde.written.clear();
    // The sensor list is replaced so the next Sensor call adds a fresh sensor "7".
    world.document.Sensors = std::make_unique<TZelSensors>();
    TZelSensor& unaddressed = Sensor("48", "bus 3");
    ASSERT_TRUE(Probe(unaddressed));
    // An address that is not a number is sent as 0.
    EXPECT_EQ(sonde.Commands().front(), "setsonde 0\r");
}

TEST_F(SondeProbeTest, TheDialectFollowsTheRightDocument) {
    // The menu dialect by the device read: a ZEL-93 II behind a ZEL93III configuration.
    connection.DeviceType = "ZEL93II";
    TZelSensor& sensor = Sensor("11");
    ASSERT_TRUE(Probe(sensor));
    // Writes 0 and 1 are the two escapes, so the third write shows the menu dialect was chosen.
    EXPECT_EQ(sonde.Commands().at(2), "menu\r");
    // The command dialect by the configuration: a ZEL-93 II configuration has none, whatever
    // the device read says.
    sonde.written.clear();
    world.document.DeviceType = "ZEL93II";
    connection.DeviceType = "ZEL93III";
    world.document.Sensors = std::make_unique<TZelSensors>();
    TZelSensor& command = Sensor("44");
    // A ZEL93II configuration with driver 44 gives dialect None, so the probe fails before writing
    // anything.
    EXPECT_FALSE(Probe(command));
    EXPECT_TRUE(sonde.written.empty());
    EXPECT_EQ(Outputs(command), (std::vector<std::string>{"1 Old one []", "2 Old two []"}));
}

TEST_F(SondeProbeTest, NoUsableAnswerLeavesTheSensorAsItWas) {
    sonde.answers["6"] = "no parameters\r\n";
    TZelSensor& sensor = Sensor("11");
    // The answer has no marked entry, so nothing can be built.
    EXPECT_FALSE(Probe(sensor));
    EXPECT_EQ(connection.LastError, zel::Text("GET_SENSOR_PARAMETERS_FAILED"));
    EXPECT_EQ(Outputs(sensor), (std::vector<std::string>{"1 Old one []", "2 Old two []"}));
    // Still in the configuration.
    EXPECT_EQ(world.document.Sensors->First(), &sensor);
    // An unknown driver asks nothing.
    sonde.written.clear();
    world.document.Sensors = std::make_unique<TZelSensors>();
    // Driver 99 is not among the drivers added in SetUp.
    EXPECT_FALSE(Probe(Sensor("99")));
    EXPECT_TRUE(sonde.written.empty());
}

TEST_F(SondeProbeTest, ACancelDuringAPauseClosesThePassThroughAndFails) {
    // 5 s falls in the wait before the first escape; 18 s falls between "6" (17 s) and "00YRun"
    // (20 s).
    for (const Millis at : {Millis(5000), Millis(18000)}) {
        SCOPED_TRACE(at.count());
        sonde.written.clear();
        sonde.closes = 0;
        cancel = false;
        // The virtual clock keeps running across iterations, so the cancel time is set relative to
        // now.
        cancelAt = sonde.Elapsed() + at;
        world.document.Sensors = std::make_unique<TZelSensors>();
        TZelSensor& sensor = Sensor("11");
        EXPECT_FALSE(Probe(sensor));
        EXPECT_EQ(connection.LastError, zel::Text("GET_SENSOR_PARAMETERS_FAILED"));
        // Exactly one close, whether the cancel came before or after the first write.
        EXPECT_EQ(sonde.closes, 1);
        EXPECT_EQ(Outputs(sensor), (std::vector<std::string>{"1 Old one []", "2 Old two []"}));
    }
}

TEST_F(SondeProbeTest, AnOutputACalculationTakesMayNotVanish) {
    TZelSensor& sensor = Sensor("44");
    // The answer keeps output 1 and drops 2, which the sum takes.
    TZelCalculation& sum = world.AddCalculation("1", "SUM", "Sum");
    // The answer gives outputs 3 and 1, so output 2, which the sum reads, would disappear.
    zel::test::DialogWorld::AddInput(sum, "1", "SENSOR.7.2");
    EXPECT_FALSE(Probe(sensor));
    // The error names the calculation and asks for it to be corrected first, and the outputs stay
    // unchanged.
    EXPECT_NE(connection.LastError.find("Sum"), std::string::npos);
    EXPECT_NE(connection.LastError.find(zel::Text("CORRECT_THAT_FIRST")), std::string::npos);
    EXPECT_EQ(Outputs(sensor), (std::vector<std::string>{"1 Old one []", "2 Old two []"}));
}

TEST_F(SondeProbeTest, ReferencesToVanishingOutputsGoKeptOnesStay) {
    TZelSensor& sensor = Sensor("44");
    world.document.Alarms = std::make_unique<TZelAlarms>();
    // References are written in lower case here and still match sensor "7".
    for (const char* reference : {"sensor.7.2", "sensor.7.1"}) {
        auto alarm = std::make_unique<TZelAlarm>();
        alarm->Id = reference;
        alarm->Inputs = std::make_unique<TZelInternalInputs>();
        auto input = std::make_unique<TZelInternalInput>();
        input->Id = "1";
        input->Input = reference;
        alarm->Inputs->Add(std::move(input));
        world.document.Alarms->Add(std::move(alarm));
    }
    ASSERT_TRUE(Probe(sensor));
    std::vector<std::string> left;
    for (const TZelAlarm& alarm : world.document.Alarms->Items()) left.push_back(alarm.Id);
    // The alarm reading output 2, which the answer drops, is removed; the one reading output 1
    // stays.
    EXPECT_EQ(left, (std::vector<std::string>{"sensor.7.1"}));
}

TEST(ProbePassThrough, TerminalModeAndRateOfTheFirstInput) {
    zel::test::DialogWorld world;
    auto rates = std::make_unique<TZelBaudRates>();
    // Rate id 3 names a number and id 5 does not, for the rate lookups below.
    for (const auto& [id, name] : {std::pair{"3", "9600"}, std::pair{"5", "fast"}}) {
        auto rate = std::make_unique<TZelBaudRate>();
        rate->Id = id;
        rate->Name = name;
        rates->Add(std::move(rate));
    }
    world.catalogue->BaudRates = std::move(rates);
    TZelSensor& sensor = world.AddSensor("7", "11", "Sonde");
    // Every case expects 3 as the first field, which is this input's value.
    TZelSensorInput& input = zel::test::DialogWorld::AddSensorInput(sensor, "1", "SER", "3");
    const struct {
        const char* configType;
        int major;
        int minor;
        const char* connected;
        const char* mode;
        const char* baud;
        zel::SondePortSettings settings;
    } cases[] = {
        {"ZEL93III", 1, 4, "ZEL93III", "2", "19200", {3, 2, 19200}},
        {"ZEL93III", 1, 4, "ZEL93II", "2", "19200", {3, 0, 0}},  // mode and rate 0
        {"ZEL93III", 1, 4, "ZEL93III", "x", "", {3, 0, 0}},      // not numbers
        {"ZEL70", 1, 9, "ZEL70", "300", "3", {3, 300, 9600}},    // rate id to rate
        {"ZEL70", 1, 7, "ZEL70", "300", "3", {3, 0, 9600}},      // old firmware: no such mode
        {"ZEL62", 1, 7, "ZEL62", "255", "3", {3, 255, 9600}},
        {"ZEL70", 1, 7, "ZEL70", "300", "4", {3, 300, 4}},  // id unknown: kept
        {"ZEL70", 1, 9, "ZEL70", "1", "5", {3, 1, 0}},      // rate name not a number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.configType) + " " + c.connected + " " + c.mode + " " + c.baud);
        world.document.DeviceType = c.configType;
        world.document.Major = c.major;
        world.document.Minor = c.minor;
        input.TerminalMode = c.mode;
        input.BaudRate = c.baud;
        EXPECT_EQ(zel::ProbePassThrough(sensor, c.connected, world.document, world.catalogue.get()),
                  c.settings);
    }
}

}  // namespace
