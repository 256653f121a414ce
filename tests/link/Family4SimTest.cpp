// The ZEL70/ZEL62 simulator driven with hand-written frames: the answers the link will rely
// on, the strictness that makes a wrong frame fail a test, and the fault knobs.

#include <functional>
#include <string>

#include "tests/link/Family4SimFixture.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::Family4Sim;

// No members of its own; it only names the fixture for the TEST_F cases.
class Family4SimTest : public Family4SimFixture {};

// One input with its exact answer and the number of simulator errors it should provoke, zero for a
// good frame.
struct AnswerCase {
    const char* name;
    Bytes input;
    Bytes answer;
    std::size_t errors = 0;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.name; }

class Family4Answers : public Family4SimFixture,
                       public ::testing::WithParamInterface<AnswerCase> {};

// Setting expectedErrors lets TearDown accept exactly the errors the case meant to cause, and the
// date frame afterwards shows the simulator parses normally again.
TEST_P(Family4Answers, EachInputGetsItsAnswerAndTheDeviceCarriesOn) {
    const AnswerCase& c = GetParam();
    EXPECT_EQ(Send(c.input), c.answer);
    EXPECT_EQ(sim.Errors().size(), c.errors);
    expectedErrors = c.errors;
    // Whatever came before, the next good frame is answered.
    EXPECT_EQ(Send(Frame4(164, {18, 3, 5, 0, 0, 0})), kAck4);
}

// Date payloads are counted, not scanned for EOT: bytes equal to EOT inside a date are data, and
// in the one-byte-short case the real EOT becomes the sixth date byte, the next frame's SOH lands
// where EOT belongs, and neither frame is answered. Unknown codes, a stray ACK code and a byte
// outside a frame get silence; an impossible date, an impossible window and a poll with no test
// get NAK.
const AnswerCase kAnswerCases[] = {
    {"SetDateTimeWithEotLikeBytes", Frame4(164, {18, 4, 4, 4, 4, 4}), kAck4},
    {"CloseDirectOutsideARedirect", {26}, kAck4},
    {"ActualValuesWithoutRecords", Frame4(167),
     Joined({{1},
             Bytes{'D', ';', '0', '0', '0', '1', '0', '1', '0', '0', '0', '0', '0', '0', ';'},
             {4}})},
    {"SdFilling", Frame4(168), {1, 12, 0, 0, 0, 0x00, 0x80, 0x07, 0x00, 4}},
    {"TestStarted", Frame4(177), kAck4},
    {"RefusedCode", Frame4(160), {}, 1},
    {"AnswerCodeFromTheProgram", Frame4(6), {}, 1},
    {"ByteOutsideAFrame", {'C'}, {}, 1},
    {"SetDateTimeOneByteShort", {1, 164, 18, 3, 5, 4, 4, 4, 1, 167, 4}, {}, 1},
    {"ImpossibleDate", Frame4(164, {18, 2, 30, 0, 0, 0}), kNak4, 1},
    {"ImpossibleDownloadWindow", Frame4(166, {18, 13, 1, 0, 0, 0, 18, 3, 6, 0, 0, 0}), kNak4, 1},
    {"PollWithoutItsTest", Frame4(178), kNak4, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, Family4Answers, ::testing::ValuesIn(kAnswerCases),
                         test::PrintedName());

// `set` adjusts the faults before any frame is sent; `answer` is the reply to the first date frame
// and `next` the reply to the second, ACK unless the knob outlasts one frame.
struct KnobCase {
    const char* name;
    std::function<void(Family4Sim::Faults&)> set;
    Bytes answer;
    Bytes next = kAck4;  // to the frame after
};

std::ostream& operator<<(std::ostream& out, const KnobCase& c) { return out << c.name; }

class Family4Knobs : public Family4SimFixture, public ::testing::WithParamInterface<KnobCase> {};

// Two date frames one second apart, so both the knob's effect and whether it lasts past one frame
// show.
TEST_P(Family4Knobs, ChangeTheAnswer) {
    GetParam().set(sim.GetFaults());
    EXPECT_EQ(Send(Frame4(164, {18, 3, 5, 12, 0, 0})), GetParam().answer);
    EXPECT_EQ(Send(Frame4(164, {18, 3, 5, 12, 0, 1})), GetParam().next);
}

// Silence and the NAK knob spend their count on the first frame, a busy frame comes before the ACK
// inside the five-second wait, and a knob on code 167 leaves 164 alone.
const KnobCase kKnobCases[] = {
    {"Silence", [](auto& f) { f.silentFrames = 1; }, {}},
    {"Nak", [](auto& f) { f.nakFrames[164] = 1; }, kNak4},
    {"Busy", [](auto& f) { f.busyFrames[164] = 1; }, Joined({kBusy4, kAck4})},
    {"AckExtraStaysSet",
     [](auto& f) {
         // Bytes 1 and 2 go between the ACK code and EOT on every answer to 164, not just once.
         f.ackExtra[164] = {1, 2};
     },
     {1, 6, 1, 2, 4},
     {1, 6, 1, 2, 4}},
    {"OtherCodeUntouched", [](auto& f) { f.nakFrames[167] = 1; }, kAck4},
};

INSTANTIATE_TEST_SUITE_P(Table, Family4Knobs, ::testing::ValuesIn(kKnobCases), test::PrintedName());

// The first Send waits only 100 ms, so each further 300 ms interval releases one more frame: BUSY,
// BUSY, then the ACK.
TEST_F(Family4SimTest, BusyFramesComeOneIntervalApart) {
    sim.GetFaults().busyFrames[164] = 2;
    sim.GetPauses().busyInterval = Millis(300);
    EXPECT_EQ(Send(Frame4(164, {18, 3, 5, 0, 0, 0}), Millis(100)), kBusy4);
    EXPECT_EQ(Collect(Millis(300)), kBusy4);
    EXPECT_EQ(Collect(Millis(300)), kAck4);
}

// Nothing is kept until a date frame arrives; then the six payload bytes are the time exactly as
// sent.
TEST_F(Family4SimTest, ClockKeepsWhatSetDateTimeSent) {
    EXPECT_FALSE(sim.DeviceTime());
    EXPECT_EQ(Send(Frame4(164, {18, 3, 5, 23, 59, 58})), kAck4);
    EXPECT_EQ(sim.DeviceTime(), (sim::Family4Time{18, 3, 5, 23, 59, 58}));
}

// One frame is answered, the second gets nothing and the link drops, after which writes to the
// wire fail.
TEST_F(Family4SimTest, DisconnectDropsTheLinkAtTheChosenFrame) {
    sim.GetFaults().disconnectAfterFrames = 1;
    EXPECT_EQ(Send(Frame4(164, {18, 3, 5, 0, 0, 0})), kAck4);
    EXPECT_EQ(Send(Frame4(167)), Bytes{});
    EXPECT_TRUE(sim.Disconnected());
    EXPECT_FALSE(wire.Write(Frame4(167), Millis(100)));
}

TEST_F(Family4SimTest, SdSizeOf1024KiBHoldsAnEotByte) {
    sim.SetSdFilling(25, 1024);
    // 1024 is 0x400, little-endian 00 04 00 00: the 0x04 equals EOT, yet the frame still ends only
    // at its last byte.
    EXPECT_EQ(Send(Frame4(168)), (Bytes{1, 25, 0, 0, 0, 0x00, 0x04, 0x00, 0x00, 4}));
}

TEST_F(Family4SimTest, ActualValuesAreTheSetTextOrTheNewestRecord) {
    // Out of order on purpose: the 13:00 record starts with S and is passed over, and of the D
    // records the 12:00 one wins although it is not last in the list.
    sim.Records() = {{{18, 3, 5, 12, 0, 0}, "D;180305120000;TA;21.5;"},
                     {{18, 3, 5, 13, 0, 0}, "S;180305130000;UB;12.6"},
                     {{18, 3, 5, 11, 0, 0}, "D;180305110000;TA;20.5;"}};
    const std::string newest = "D;180305120000;TA;21.5;";
    EXPECT_EQ(Send(Frame4(167)), Joined({{1}, Bytes(newest.begin(), newest.end()), {4}}));
    const std::string text = "D;180305120000;TA;7.5*B;RH;55.0*A;";
    // Text set this way replaces the newest record as the answer to 167.
    sim.SetActualValues(text);
    EXPECT_EQ(Send(Frame4(167)), Joined({{1}, Bytes(text.begin(), text.end()), {4}}));
}

// An empty `pollAnswer` means the start is refused and no poll is sent.
struct TestCase {
    const char* name;
    Family4Sim::TestPlan plan;
    Bytes startAnswer;
    Bytes pollAnswer;
};

std::ostream& operator<<(std::ostream& out, const TestCase& c) { return out << c.name; }

class Family4Tests : public Family4SimFixture, public ::testing::WithParamInterface<TestCase> {};

TEST_P(Family4Tests, PollGetsBusyFramesThenTheResult) {
    const TestCase& c = GetParam();
    // Start codes 177, 179 up to 187, each polled with the next code; 187 + 2 is 189, still inside
    // uint8_t, so the loop ends.
    for (std::uint8_t code = 177; code <= 187; code += 2) {
        SCOPED_TRACE(code);
        sim.SetTest(code, c.plan);
        EXPECT_EQ(Send(Frame4(code)), c.startAnswer);
        if (c.pollAnswer.empty()) continue;
        EXPECT_EQ(Send(Frame4(static_cast<std::uint8_t>(code + 1))), c.pollAnswer);
    }
}

// A passing test answers BUSY once per busy count before its ACK, a failing one NAKs the poll, and
// a refused one NAKs the start.
const TestCase kTestCases[] = {
    {"PassesAfterThreeBusy",
     {Family4Sim::TestOutcome::Pass, 3},
     kAck4,
     Joined({kBusy4, kBusy4, kBusy4, kAck4})},
    {"Fails", {Family4Sim::TestOutcome::Fail, 0}, kAck4, kNak4},
    {"Refused", {Family4Sim::TestOutcome::Refused, 0}, kNak4, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, Family4Tests, ::testing::ValuesIn(kTestCases), test::PrintedName());

TEST_F(Family4SimTest, RedirectLoopsBackUntilTheCloseByte) {
    // Code 49 opens port 1; the first payload byte is setting 3, and 0x80 0x25 0 0 read
    // little-endian is 0x2580, 9600 baud.
    EXPECT_EQ(Send(Frame4(49, {3, 0, 0x80, 0x25, 0, 0})), kAck4);
    ASSERT_TRUE(sim.PassThrough());
    EXPECT_EQ(sim.PassThrough()->port, 1);
    EXPECT_TRUE(sim.PassThrough()->withSettings);
    EXPECT_EQ(sim.PassThrough()->setting, 3);
    EXPECT_EQ(sim.PassThrough()->baud, 9600);
    // Frame bytes mean nothing on the internal port.
    EXPECT_EQ(Send({'A', 'T', 1, 167, 4, '\r'}), (Bytes{'A', 'T', 1, 167, 4, '\r'}));
    // Byte 26 ends the redirect: the X before it is still echoed, then the ACK follows.
    EXPECT_EQ(Send({'X', 26}), (Bytes{'X', 1, 6, 4}));
    EXPECT_FALSE(sim.PassThrough());
    // Code 51 opens port 3 with no payload, so withSettings stays false.
    EXPECT_EQ(Send(Frame4(51)), kAck4);
    EXPECT_EQ(sim.LastRedirect()->port, 3);
    EXPECT_FALSE(sim.LastRedirect()->withSettings);
    EXPECT_EQ(Send({26}), kAck4);
    // The loop-back never saw either close byte; Count reports both of them instead.
    EXPECT_EQ(sim.Loopback().Seen(), (Bytes{'A', 'T', 1, 167, 4, '\r', 'X'}));
    EXPECT_EQ(sim.Count(26), 2);
}

// A modem that answers "OK" to every command line.
class OkModem final : public sim::SimPeer {
public:
    void OnConnect() override { ++connects; }
    // Answers once for each carriage return, whatever came before it on the line.
    void OnBytes(std::span<const std::uint8_t> bytes) override {
        for (std::uint8_t b : bytes)
            if (b == '\r') Send("\r\nOK\r\n", Millis(5));
    }
    int connects = 0;
};

TEST_F(Family4SimTest, PluggedInternalPortAnswersInsteadOfTheLoopback) {
    OkModem modem;
    sim.AttachInternalPort(2, &modem);
    // Code 50 opens port 2; 0x00 0xC2 0x01 0x00 read little-endian is 0x1C200, 115200 baud.
    EXPECT_EQ(Send(Frame4(50, {1, 0, 0x00, 0xC2, 0x01, 0x00})), kAck4);
    EXPECT_EQ(modem.connects, 1);
    EXPECT_EQ(sim.PassThrough()->baud, 115200);
    const std::string ok = "\r\nOK\r\n";
    EXPECT_EQ(Send({'A', 'T', '\r'}), Bytes(ok.begin(), ok.end()));
    EXPECT_EQ(Send({26}), kAck4);
    // Port 1 still has the loop-back.
    EXPECT_EQ(Send(Frame4(49)), kAck4);
    EXPECT_EQ(Send({'A', 'T', '\r'}), (Bytes{'A', 'T', '\r'}));
    EXPECT_EQ(Send({26}), kAck4);
    // The redirect to port 1 never reached the modem, so its connect count is still 1.
    EXPECT_EQ(modem.connects, 1);
}

}  // namespace
}  // namespace zel::test
