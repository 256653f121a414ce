// The ZEL-6912 simulator itself, driven with hand-written lines: its answers, its strictness,
// its fault knobs and its state file.

#include <gtest/gtest.h>

#include "tests/link/TextSimWire.h"
#include "tests/sim/Family3Sim.h"
#include "tests/sim/TestNames.h"

namespace zel::sim {
namespace {

using Fault = TextLineSim::Fault;

// Drives a Family3Sim through TextSimWire with tagged lines such as #ID42, which it answers as the
// tag, a space and the value. kConfig is a fresh simulator's #CF listing, one tag and value per
// line. Changes go to the current values that Value reads, and ##S copies them into Saved, which
// is what the state file holds. A #BD line changes the device's rate and gets a bare bps sentence
// without a prompt. A line sent at a set rate other than the device's is dropped as noise. A
// refusal answers Error and leaves every value untouched.
const std::string kConfig =
    "BD 9600\r\nIV 10\r\nID 1\r\nSL 1\r\nPT 5\r\nRT 3\r\nSA 0\r\nEA 100\r\nSB 0\r\nEB 100";

class Family3SimTest : public ::testing::Test {
protected:
    std::string Exchange(const std::string& line) { return wire.Exchange(line); }

    Family3Sim sim;
    TextSimWire wire{sim};
};

TEST_F(Family3SimTest, ConfigurationSetSaveAndPrompt) {
    EXPECT_EQ(Exchange(""), "\r\n>");
    EXPECT_EQ(Exchange("#CF"), WellFormed("", kConfig));
    EXPECT_EQ(Exchange("#ID42"), WellFormed("", "ID 42"));
    EXPECT_EQ(Exchange("#SL-3"), WellFormed("", "SL -3"));
    EXPECT_EQ(sim.Value("ID"), "42");
    EXPECT_EQ(sim.Saved().Find("ID")->front(), "1");
    EXPECT_EQ(Exchange("##S"), WellFormed("", "Configuration saved"));
    EXPECT_EQ(sim.Saved().Find("ID")->front(), "42");
    EXPECT_EQ(sim.Saves(), 1);
    // ID 42 now shows third in the listing; the 23 characters cover the first three lines with
    // their CRLFs.
    EXPECT_EQ(Exchange("#CF").substr(0, 23), "BD 9600\r\nIV 10\r\nID 42\r\n");
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family3SimTest, BaudRateAnswerEndsInBpsAndIsRecorded) {
    const std::string answer = Exchange("#BD19200");
    EXPECT_EQ(answer, "Baud rate set to 19200 bps");
    // The sentence ends with no CRLF or prompt: 26 characters for 19200 and 25 for 9600.
    EXPECT_EQ(answer.size(), 26u);
    EXPECT_EQ(Exchange("#BD9600").size(), 25u);
    EXPECT_EQ(sim.BaudRates(), (std::vector<int>{19200, 9600}));
    EXPECT_EQ(sim.Value("BD"), "9600");
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family3SimTest, AfterARateChangeOnlyLinesAtTheNewRateAreHeard) {
    wire.link.SetLineRate(9600);
    EXPECT_EQ(Exchange("#BD19200"), "Baud rate set to 19200 bps");
    EXPECT_TRUE(sim.Errors().empty());
    // The rate change itself was heard at 9600, the device's old rate, but the next line at 9600
    // no longer matches and goes unanswered.
    EXPECT_EQ(Exchange("#ID5"), "");  // still at 9600: noise to the device
    ASSERT_EQ(sim.Errors().size(), 1u);
    EXPECT_EQ(sim.Errors()[0], "\"#ID5\" arrived at 9600 bps while the device talks at 19200 bps");
    EXPECT_EQ(sim.Value("ID"), "1");
    wire.link.SetLineRate(19200);
    EXPECT_EQ(Exchange("#ID5"), WellFormed("", "ID 5"));
    // LineRates logs every line with its rate, the unheard one included, and DeviceRate follows
    // the last #BD.
    EXPECT_EQ(sim.LineRates(), (std::vector<int>{9600, 9600, 19200}));
    EXPECT_EQ(sim.DeviceRate(), 19200);
}

TEST_F(Family3SimTest, LinesWithoutALineSpeedAreAlwaysHeard) {
    EXPECT_EQ(Exchange("#BD19200"), "Baud rate set to 19200 bps");
    EXPECT_EQ(Exchange("#ID5"), WellFormed("", "ID 5"));
    // Without SetLineRate, lines carry rate 0 and are heard whatever rate the device uses.
    EXPECT_EQ(sim.LineRates(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family3SimTest, ValuesSpanThe32BitRange) {
    EXPECT_EQ(Exchange("#EA2147483647"), WellFormed("", "EA 2147483647"));
    EXPECT_EQ(Exchange("#SA-2147483648"), WellFormed("", "SA -2147483648"));
    // The answer repeats the value as it was sent, so an explicit + sign is kept.
    EXPECT_EQ(Exchange("#SB+7"), WellFormed("", "SB +7"));
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family3SimTest, EchoWhenSwitchedOn) {
    sim.SetEcho(true);
    EXPECT_EQ(Exchange("#CF"), WellFormed("#CF", kConfig));
    EXPECT_EQ(Exchange("#PT7"), WellFormed("#PT7", "PT 7"));
    // With echo on, the sent line comes before even the baud sentence, which still ends without a
    // prompt.
    EXPECT_EQ(Exchange("#BD4800"), "#BD4800\r\nBaud rate set to 4800 bps");
}

struct RefusalCase {
    const char* name;
    const char* line;
    const char* why;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Family3Refusals : public Family3SimTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Family3Refusals, RecordsAnErrorAndAnswersError) {
    EXPECT_EQ(Exchange(GetParam().line), WellFormed("", "Error"));
    ASSERT_EQ(sim.Errors().size(), 1u);
    EXPECT_NE(sim.Errors()[0].find(GetParam().why), std::string::npos) << sim.Errors()[0];
    // ID still reading 1 shows that the refused line changed no value.
    EXPECT_EQ(sim.Value("ID"), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Strict, Family3Refusals,
    ::testing::Values(RefusalCase{"UnknownTag", "#XX1", "unknown command"},
                      RefusalCase{"NoHash", "ID1", "unknown command"},
                      RefusalCase{"EmptyValue", "#ID", "not a whole number"},
                      RefusalCase{"Letters", "#IDx", "not a whole number"},
                      RefusalCase{"Blank", "#ID 4", "not a whole number"},
                      RefusalCase{"UnknownRate", "#BD1234", "not a rate"},
                      RefusalCase{"Beyond32Bits", "#EA2147483648", "not a whole number"},
                      RefusalCase{"TwoSigns", "#SA+-1", "not a whole number"},
                      RefusalCase{"ConfigWithArgument", "#CF1", "takes no argument"},
                      RefusalCase{"SaveWithArgument", "##S1", "takes no argument"}),
    test::PrintedName());

struct Family3KnobCase {
    const char* name;
    Fault fault;
    const char* answer;
};
void PrintTo(const Family3KnobCase& c, std::ostream* os) { *os << c.name; }

class Family3Knobs : public Family3SimTest, public ::testing::WithParamInterface<Family3KnobCase> {};

TEST_P(Family3Knobs, SpoilOneAnswerThenWearOff) {
    // Without a count, the fault spoils one answer; ExtraField shows up here as an extra line
    // holding 0.
    sim.AddFault("#ID", GetParam().fault);
    EXPECT_EQ(Exchange("#ID5"), GetParam().answer);
    EXPECT_EQ(Exchange("#ID6"), WellFormed("", "ID 6"));
    EXPECT_TRUE(sim.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Family3Knobs,
    ::testing::Values(Family3KnobCase{"Silence", Fault::Silence, ""},
                      Family3KnobCase{"ErrorAnswer", Fault::ErrorAnswer, "Error\r\n>"},
                      Family3KnobCase{"BpsEnd", Fault::BpsEnd, "ID 5 bps"},
                      Family3KnobCase{"StalePrompt", Fault::StalePrompt, ">ID 5\r\n>"},
                      Family3KnobCase{"ExtraLine", Fault::ExtraField, "ID 5\r\n0\r\n>"}),
    test::PrintedName());

TEST_F(Family3SimTest, SilentForNLines) {
    sim.GetFaults().silentLines = 3;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Exchange(""), "");
    EXPECT_EQ(Exchange(""), "\r\n>");
    // Silenced lines are still logged: three silent ones plus the answered fourth.
    EXPECT_EQ(sim.Received().size(), 4u);
}

TEST_F(Family3SimTest, StateFileKeepsTheSavedValues) {
    Exchange("#ID42");
    Exchange("##S");
    Exchange("#ID43");  // not saved
    const std::string state = sim.StateText();
    // The state file holds saved values only, so the unsaved 43 does not appear.
    EXPECT_NE(state.find("\nID=42\n"), std::string::npos) << state;

    Family3Sim copy;
    ASSERT_EQ(copy.LoadState(state), "");
    EXPECT_EQ(copy.Value("ID"), "42");
    EXPECT_EQ(copy.StateText(), state);

    const std::string before = copy.StateText();
    EXPECT_EQ(copy.LoadState("ID=7\nBD=1234\n"), "line 2: BD is not a rate the device has: 1234");
    EXPECT_EQ(copy.LoadState("XX=1\n"), "line 1: the device keeps no record \"XX\"");
    EXPECT_EQ(copy.LoadState("IV=ten\n"), "line 1: IV is not a whole number: \"ten\"");
    EXPECT_EQ(copy.StateText(), before);
    EXPECT_EQ(copy.Value("ID"), "42");
}

}  // namespace
}  // namespace zel::sim
