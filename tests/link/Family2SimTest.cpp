// The ZEL-717 simulator itself, driven with hand-written lines: the answers the link and the
// codec tests rely on, its strictness, its fault knobs and its state file.

#include <gtest/gtest.h>

#include "tests/link/TextSimWire.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/TestNames.h"

namespace zel::sim {
namespace {

using Fault = TextLineSim::Fault;

// Talks to a Zel717 Family2Sim one text line at a time through TextSimWire and checks answers,
// refusals, fault knobs, session rules and the state file. WellFormed builds the answer to an
// understood line from its echo and payload. The knob cases spell out the same shape literally:
// echo, CRLF, payload, CRLF and '>'. A refused line gets that shape with payload Error and adds
// one entry to Errors(). Writes need a login, which LogIn performs, while reads work without one.
// The parameterized suites reuse the fixture through multiple inheritance.
class Family2SimTest : public ::testing::Test {
protected:
    std::string Exchange(const std::string& line) { return wire.Exchange(line); }
    // The answer to a line that was understood.
    static std::string Echoed(const std::string& line, const std::string& payload) {
        return WellFormed(line, payload);
    }
    // ENSY with the right password answers 3; a wrong one answers 0 and leaves the simulator
    // logged out.
    void LogIn() { ASSERT_EQ(Exchange("ENSY \"1234\""), Echoed("ENSY \"1234\"", "3")); }

    Family2Sim sim{Family2Sim::Zel717()};
    TextSimWire wire{sim};
};

struct LineCase {
    const char* name;
    const char* line;
    const char* payload;
};
// gtest prints a parameter through PrintTo, so failure messages name the case instead of dumping
// its pointers.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class Family2Answers : public Family2SimTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Family2Answers, AnswersWithEchoPayloadAndPrompt) {
    LogIn();
    EXPECT_EQ(Exchange(GetParam().line), Echoed(GetParam().line, GetParam().payload));
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when at least one error exists.
    EXPECT_TRUE(sim.Errors().empty()) << sim.Errors().front();
}

// GERA 1 runs from 000000 up to 000C80, while GERA 2 starts at 000920, above its end 000900, which
// is the wrapped case. SEST answers a day outside the data with the bank's end or first address. A
// write answers with the record as stored, so CHRE A1,R,12 changes only the R pair.
INSTANTIATE_TEST_SUITE_P(
    Records, Family2Answers,
    ::testing::Values(
        LineCase{"Identity", "SYID", "ZEL717,Sw.ver. 1.5"},
        LineCase{"Inventory", "SYSI", "A,2,B,4,C,2,D,1,E,1,P,1"},
        LineCase{"SystemName", "SYTE", "\"Simulated station\",12"},
        LineCase{"AllThreeSyin", "SYIN", "P,0,Q,0,L,0"}, LineCase{"OneBure", "BURE Q", "Q,0"},
        LineCase{"Terminal", "CHLO C1", "C1,6,12"}, LineCase{"PortSpeed", "INSP 6,2", "6,2,9600"},
        LineCase{"Average", "CHAV 40,7", "40,7,1,60"},
        LineCase{"ActualValue", "ACVA E1", "E1,12.5,3"}, LineCase{"BankSizes", "BUSI", "8,4"},
        LineCase{"BankRange", "GERA 1", "000000,100,32,000C80,8,0"},
        LineCase{"WrappedBankRange", "GERA 2", "000920,127,32,000900,4,1"},
        LineCase{"DayAddress", "SEST 1,18/03/02", "000300"},
        LineCase{"DayAfterTheData", "SEST 1,18/04/01", "000C80"},
        LineCase{"DayBeforeTheData", "SEST 2,17/01/01", "000920"},
        LineCase{"Header", "PRHE 2", "Date,Time,Code,Value,Status"},
        LineCase{"TwoRecords", "PRDA 1,000000,000040",
                 "18/03/01,00:00,A1,0000.00,0000\r\n18/03/01,01:00,A1,0000.25,0001"},
        LineCase{"WriteSyin", "SYIN Q,7", "Q,7"},
        LineCase{"WriteOneRelayPair", "CHRE A1,R,12", "A1,P,0,Q,0,R,12,S,0"},
        LineCase{"WriteQuotedComma", "SYTE \"North, 2\",4", "\"North, 2\",4"},
        LineCase{"ChangePassword", "PAMA \"0042\"", "\"0042\""}),
    test::PrintedName());

class Family2Refusals : public Family2SimTest, public ::testing::WithParamInterface<LineCase> {};

// Each refusal must log exactly one error containing the row's third field, and must still answer
// with the echo and Error.
TEST_P(Family2Refusals, RecordsAnErrorAndAnswersError) {
    LogIn();
    EXPECT_EQ(Exchange(GetParam().line), Echoed(GetParam().line, "Error"));
    ASSERT_EQ(sim.Errors().size(), 1u);
    EXPECT_NE(sim.Errors()[0].find(GetParam().payload), std::string::npos) << sim.Errors()[0];
}

// Commands are case-sensitive, channel numbers start at 1, argument counts are checked per
// command, and dates must be real calendar days, so 18/02/30 is refused.
INSTANTIATE_TEST_SUITE_P(
    Strict, Family2Refusals,
    ::testing::Values(LineCase{"UnknownCommand", "XXXX", "unknown command"},
                      LineCase{"LowerCase", "syid", "unknown command"},
                      LineCase{"BlankWithoutArgument", "SYTE ", "no argument"},
                      LineCase{"WrongArgumentCount", "SYTE \"a\"", "1 arguments"},
                      LineCase{"ChannelOfNoKind", "CHLO X1", "malformed key"},
                      LineCase{"ChannelZero", "CHLO A0", "malformed key"},
                      LineCase{"ChannelPastTheDevice", "CHLO A9", "no record"},
                      LineCase{"TypeOfAPChannel", "CHTY P1", "no record"},
                      LineCase{"UnknownLetter", "SYIN Z", "malformed key"},
                      LineCase{"UnquotedText", "TEIN abc", "malformed"},
                      LineCase{"NotANumber", "CHEX A1,low,2", "malformed"},
                      LineCase{"ModemOnOffOnly", "INMO 2", "malformed"},
                      LineCase{"ReadOnlyActualValue", "ACVA A1,1,2", "3 arguments"},
                      LineCase{"BankSizesTakeNothing", "BUSI 1", "no argument"},
                      LineCase{"NoThirdBank", "GERA 3", "bank 1 or 2"},
                      LineCase{"NoSuchDay", "SEST 1,18/02/30", "malformed date"},
                      LineCase{"AddressPastTheBank", "PRDA 1,0,FFFFFF", "past the end"},
                      LineCase{"AddressNotHex", "PRDA 1,xyz,0", "hexadecimal"},
                      LineCase{"RelayLetter", "CHRE A1,T,1", "relay letter"},
                      LineCase{"UnquotedPassword", "ENSY 1234", "between double quotes"}),
    test::PrintedName());

TEST_F(Family2SimTest, PromptOnABareCrAndUnaskedWhenSet) {
    // A bare carriage return gets CRLF and the model's name as prompt, not the short '>' that
    // closes an answer.
    EXPECT_EQ(Exchange(""), "\r\nZEL717>");
    Family2Sim other{Family2Sim::Zel8140()};
    // With prompt-on-connect set, attaching a wire alone makes the simulator speak; Heard returns
    // that text without sending a line.
    other.SetPromptOnConnect(true, Millis(300));
    TextSimWire fresh{other};
    EXPECT_EQ(fresh.Heard(), "\r\nZEL8140>");
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family2SimTest, WritesWaitForTheRightPasswordAndPamaChangesIt) {
    // Before login, both the write and the password change are refused as errors.
    EXPECT_EQ(Exchange("SYTI 10"), Echoed("SYTI 10", "Error"));
    EXPECT_EQ(Exchange("PAMA \"x\""), Echoed("PAMA \"x\"", "Error"));
    EXPECT_EQ(Exchange("ENSY \"wrong\""), Echoed("ENSY \"wrong\"", "0"));
    EXPECT_FALSE(sim.LoggedIn());
    EXPECT_EQ(sim.Errors().size(), 2u);  // the wrong password is an answer, not a fault
    LogIn();
    EXPECT_EQ(Exchange("SYTI 10"), Echoed("SYTI 10", "10"));
    EXPECT_EQ(Exchange("PAMA \"new\""), Echoed("PAMA \"new\"", "\"new\""));

    // Attaching again starts a new session: the login is gone, but the password set by PAMA stays,
    // so 1234 now answers 0 and new answers 3.
    AttachToFake(wire.link, sim);  // the link comes up again: a new session
    EXPECT_FALSE(sim.LoggedIn());
    EXPECT_EQ(Exchange("ENSY \"1234\""), Echoed("ENSY \"1234\"", "0"));
    EXPECT_EQ(Exchange("ENSY \"new\""), Echoed("ENSY \"new\"", "3"));
    // With writes no longer needing a login, SYTI succeeds in the next session without ENSY.
    sim.SetWritesNeedLogin(false);
    AttachToFake(wire.link, sim);
    EXPECT_EQ(Exchange("SYTI 20"), Echoed("SYTI 20", "20"));
}

TEST_F(Family2SimTest, InventoryCountsUpToTheLastConfiguredInput) {
    LogIn();
    // Clearing A2 leaves A1 as the last configured input, so the A count drops from 2 to 1;
    // configuring A4 later lifts it to 4.
    Exchange("CHLO A2,0,0");
    EXPECT_EQ(Exchange("SYSI"), Echoed("SYSI", "A,1,B,4,C,2,D,1,E,1,P,1"));
    Exchange("CHLO A4,1,4");
    EXPECT_EQ(Exchange("SYSI"), Echoed("SYSI", "A,4,B,4,C,2,D,1,E,1,P,1"));
    Exchange("OULO B1,0,0");  // output channels are counted whether used or not
    EXPECT_EQ(Exchange("SYSI"), Echoed("SYSI", "A,4,B,4,C,2,D,1,E,1,P,1"));
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family2SimTest, WrappedDownloadRunsPastTheEndOfTheBank) {
    const Family2Bank& bank = sim.Bank(2);
    // Bank 2 is wrapped: its first address lies above its end, so a download from First to End
    // runs past the top of the bank.
    ASSERT_GT(bank.First(), bank.End());
    const std::string line = "PRDA 2," + Family2Bank::AddressText(bank.First()) + "," +
                             Family2Bank::AddressText(bank.End());
    const std::string answer = Exchange(line);
    const std::string head = line + "\r\n";
    ASSERT_EQ(answer.substr(0, head.size()), head);
    // The data lies between the echoed line with its CRLF and the closing '>', hence the extra 1
    // taken off.
    const std::string data = answer.substr(head.size(), answer.size() - head.size() - 1);
    // Only the gap from End up to First holds no record; with First 000920 and End 000900 that gap
    // is 0x20 bytes, so the download is the whole bank less 32 bytes.
    EXPECT_EQ(data.size(), bank.Size() - (bank.First() - bank.End()));
    // The oldest record kept is number 200 - 127 = 73 and the newest is 199: the 127 records GERA
    // 2 reports, in order across the wrap.
    EXPECT_EQ(data.substr(0, Family2Bank::kRecordLength), bank.Record(200 - 127));
    EXPECT_TRUE(data.ends_with(bank.Record(199)));
    EXPECT_EQ(answer.back(), '>');

    Family2BankConfig big;
    big.sizeKiB = 1025;
    big.records = 32768;
    sim.SetBank(1, big);
    EXPECT_EQ(Exchange("BUSI"), Echoed("BUSI", "1025,4"));
    // The span follows the record count rather than the KiB figure: 32768 records span 1 << 20
    // bytes, while BUSI repeats the configured 1025.
    EXPECT_EQ(sim.Bank(1).End() - sim.Bank(1).First(), std::size_t{1} << 20);
}

struct Family2KnobCase {
    const char* name;
    Fault fault;
    const char* answer;
};
void PrintTo(const Family2KnobCase& c, std::ostream* os) { *os << c.name; }

class Family2Knobs : public Family2SimTest, public ::testing::WithParamInterface<Family2KnobCase> {};

TEST_P(Family2Knobs, SpoilOneAnswerThenWearOff) {
    // The fault hits lines starting with SYID, once; A,1,B is the payload that ReplacePayload puts
    // in.
    sim.AddFault("SYID", GetParam().fault, 1, "A,1,B");
    // SYSI is not the faulted command, so it is answered normally and does not use up the fault.
    EXPECT_EQ(Exchange("SYSI"), Echoed("SYSI", "A,2,B,4,C,2,D,1,E,1,P,1"));
    EXPECT_EQ(Exchange("SYID"), GetParam().answer);
    // After one spoilt answer the fault is spent. A faulted answer logs no error.
    EXPECT_EQ(Exchange("SYID"), Echoed("SYID", "ZEL717,Sw.ver. 1.5"));
    EXPECT_TRUE(sim.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Family2Knobs,
    ::testing::Values(
        Family2KnobCase{"Silence", Fault::Silence, ""},
        Family2KnobCase{"ErrorAnswer", Fault::ErrorAnswer, "SYID\r\nError\r\n>"},
        Family2KnobCase{"ReplacePayload", Fault::ReplacePayload, "SYID\r\nA,1,B\r\n>"},
        Family2KnobCase{"ExtraField", Fault::ExtraField, "SYID\r\nZEL717,Sw.ver. 1.5,0\r\n>"},
        Family2KnobCase{"PromptInPayload", Fault::PromptInPayload, "SYID\r\nZEL717>,Sw.ver. 1.5\r\n>"},
        Family2KnobCase{"NoEcho", Fault::NoEcho, "ZEL717,Sw.ver. 1.5\r\n>"},
        Family2KnobCase{"GarbledEcho", Fault::GarbledEcho, "?YID\r\nZEL717,Sw.ver. 1.5\r\n>"},
        Family2KnobCase{"StalePrompt", Fault::StalePrompt, ">SYID\r\nZEL717,Sw.ver. 1.5\r\n>"},
        Family2KnobCase{"BpsEnd", Fault::BpsEnd, "SYID\r\nZEL717,Sw.ver. 1.5 bps"}),
    test::PrintedName());

TEST_F(Family2SimTest, RefusedWriteLeavesTheRecordAndSilenceCountsLines) {
    LogIn();
    // A count of -1 keeps the fault for every SYTI line, and both refused writes leave the stored
    // value at 30.
    sim.AddFault("SYTI", Fault::ErrorAnswer, -1);
    EXPECT_EQ(Exchange("SYTI 5"), Echoed("SYTI 5", "Error"));
    EXPECT_EQ(Exchange("SYTI 6"), Echoed("SYTI 6", "Error"));
    EXPECT_EQ(sim.Store().Find("SYTI")->front(), "30");

    // silentLines swallows the next two lines, whatever they hold, and the third is answered
    // again.
    sim.GetFaults().silentLines = 2;
    EXPECT_EQ(Exchange(""), "");
    EXPECT_EQ(Exchange("SYID"), "");
    EXPECT_EQ(Exchange(""), "\r\nZEL717>");
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family2SimTest, DropsTheLinkAfterNLines) {
    sim.GetFaults().dropAfterLines = 1;
    EXPECT_EQ(Exchange("SYID"), Echoed("SYID", "ZEL717,Sw.ver. 1.5"));
    // With dropAfterLines 1, the second line is still received and logged, but it gets no answer
    // and the link goes down.
    EXPECT_EQ(Exchange("SYSI"), "");
    EXPECT_TRUE(sim.Disconnected());
    // Once disconnected, Read reports a negative count even for an empty buffer.
    EXPECT_LT(wire.link.Read(std::span<std::uint8_t>()), 0);
    EXPECT_EQ(sim.Received(), (std::vector<std::string>{"SYID", "SYSI"}));
}

TEST_F(Family2SimTest, LogsEveryLineAndFlagsControlBytesAndLongLines) {
    Exchange("SYID");
    Exchange("CHLO A1");
    Exchange("SYID");
    EXPECT_EQ(sim.Received(), (std::vector<std::string>{"SYID", "CHLO A1", "SYID"}));
    EXPECT_EQ(sim.CountStartingWith("SYID"), 2);
    EXPECT_EQ(sim.CountStartingWith("CHLO"), 1);
    EXPECT_EQ(sim.CountStartingWith("ENSY"), 0);
    EXPECT_TRUE(sim.Errors().empty());

    // Say sends raw bytes: the LF inside the line is logged as an error but dropped, and the rest
    // is still answered as SYID.
    EXPECT_EQ(wire.Say("SY\nID\r"), Echoed("SYID", "ZEL717,Sw.ver. 1.5"));
    ASSERT_EQ(sim.Errors().size(), 1u);
    EXPECT_EQ(sim.Errors()[0], "control byte 0x0A in a command line");

    LogIn();
    // The text is kMaxLine - 7 characters; adding two quotes and the five characters of "TEIN "
    // makes the line exactly kMaxLine long. One more byte is refused with an error naming the 526
    // limit.
    const std::string text = "\"" + std::string(TextLineSim::kMaxLine - 7, 'x') + "\"";
    const std::string longest = "TEIN " + text;
    ASSERT_EQ(longest.size(), TextLineSim::kMaxLine);
    EXPECT_EQ(Exchange(longest), Echoed(longest, text));
    EXPECT_EQ(Exchange(longest + "x"), Echoed(longest + "x", "Error"));
    ASSERT_EQ(sim.Errors().size(), 2u);
    EXPECT_NE(sim.Errors()[1].find("longer than 526"), std::string::npos);
}

TEST_F(Family2SimTest, StateFileRoundTrip) {
    LogIn();
    Exchange("SYTE \"Plant, 7\",12");
    Exchange("CHRE C2,S,128");
    Exchange("PAMA \"9\"");
    const std::string state = sim.StateText();
    // The state file holds one KEY=fields line per record, with quoted text kept as the device
    // prints it, comma included.
    EXPECT_NE(state.find("\nSYTE=\"Plant, 7\",12\n"), std::string::npos);

    Family2Sim copy{Family2Sim::Zel717()};
    ASSERT_EQ(copy.LoadState(state), "");
    EXPECT_EQ(copy.StateText(), state);
    EXPECT_EQ(copy.Store().Find("CHRE C2")->back(), "128");
    // Comment lines, blank lines and CRLF endings are accepted, and a file may set a single
    // record.
    EXPECT_EQ(copy.LoadState("# comment\r\n\r\nSYTI=45\r\n"), "");
    EXPECT_EQ(copy.Store().Find("SYTI")->front(), "45");
}

// A device prints a text it holds between two quotes, whatever the text holds: set at the
// device, such a text may hold quotes, and the state file keeps it as the device prints it.
TEST_F(Family2SimTest, AStateFileHoldsTextsWithQuotes) {
    const std::string held =
        "TEIN=\"Call \"x\" ops\"\n"
        "CHTE A1=A1,\"Lev\"el\",\"m\",\"\"\n"
        "SYTE=\"Plant, \"7\"\",ID\"12\"\n";
    ASSERT_EQ(sim.LoadState(held), "");
    // Inner quotes do not split fields: CHTE A1 keeps four fields, A1 and three quoted texts, the
    // last one empty.
    EXPECT_EQ(sim.Store().Find("CHTE A1")->size(), 4u);
    EXPECT_EQ(Exchange("TEIN"), Echoed("TEIN", "\"Call \"x\" ops\""));
    EXPECT_EQ(Exchange("CHTE A1"), Echoed("CHTE A1", "A1,\"Lev\"el\",\"m\",\"\""));
    EXPECT_EQ(Exchange("SYTE"), Echoed("SYTE", "\"Plant, \"7\"\",ID\"12\""));
    EXPECT_TRUE(sim.Errors().empty());

    Family2Sim copy{Family2Sim::Zel717()};
    ASSERT_EQ(copy.LoadState(sim.StateText()), "");
    EXPECT_EQ(copy.StateText(), sim.StateText());
}

struct StateCase {
    const char* name;
    const char* text;
    const char* why;
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class Family2BadState : public ::testing::TestWithParam<StateCase> {};

TEST_P(Family2BadState, FailsWithTheLineAndChangesNothing) {
    Family2Sim sim{Family2Sim::Zel717()};
    const std::string before = sim.StateText();
    const std::string why = sim.LoadState(std::string("SYTI=45\n") + GetParam().text + "\n");
    EXPECT_EQ(why.rfind("line 2: ", 0), 0u) << why;
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
    EXPECT_EQ(sim.StateText(), before);
}

// A line needs an '=', a record the model keeps, the record's field count, a key naming that
// record, quotes around text, only on/off values for INMO, and no control characters.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Family2BadState,
    ::testing::Values(StateCase{"NoEquals", "SYTE \"a\",1", "no '='"},
                      StateCase{"UnknownRecord", "CHLO A9=A9,1,1", "keeps no record"},
                      StateCase{"FieldCount", "SYTE=\"a\"", "has 1 fields, the device keeps 2"},
                      StateCase{"OtherKey", "CHLO A1=A2,1,3", "name another record"},
                      StateCase{"Unquoted", "SYTE=a,1", "malformed"},
                      StateCase{"OnOff", "INMO=2", "malformed"},
                      StateCase{"ControlByte", "TEIN=\"\t\"", "control character"}),
    test::PrintedName());

}  // namespace
}  // namespace zel::sim
