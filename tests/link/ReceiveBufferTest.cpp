// The link's receive buffer: whatever has arrived is taken in one read and handed out byte by
// byte; purges and Read see the buffered bytes as if they were still in the transport.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/Zel935xxInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/TestNames.h"

namespace zel {
namespace {

using sim::FakeTransport;
using sim::Family1Sim;

// A bare link on the in-memory wire.
struct Wire {
    // Keeps a raw pointer to the fake before ownership moves into the link, so tests can still
    // deliver bytes and count reads; the clock and log are set before the transport is attached.
    explicit Wire(int linkKind = TZelInterface::kLinkSerial) {
        auto transport = std::make_unique<FakeTransport>(clock);
        fake = transport.get();
        link.SetClock(clock);
        link.SetLog(log.Log());
        link.AttachTransport(std::move(transport), linkKind);
    }
    // Takes one byte, which pulls everything that has arrived into the buffer.
    char First() {
        std::uint8_t byte = 0;
        EXPECT_EQ(link.ReadByte(byte, Millis(0)), TZelInterface::WaitResult::Ready);
        return static_cast<char>(byte);
    }
    // One Read of at most 64 bytes; the count Read returns becomes the string length, so a Read
    // that finds nothing gives "".
    std::string ReadAll() {
        std::uint8_t buffer[64];
        const int n = link.Read(buffer, sizeof buffer);
        return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }

    // The link is declared after the clock, log and cancel flag, so those are built before it and
    // destroyed after it.
    VirtualClock clock;
    test::CapturedLog log;
    std::atomic<bool> cancel{false};
    TZelInterface link{"ttyS0", &cancel};
    FakeTransport* fake = nullptr;
};

// Arbitrary bytes: only whether Write succeeds and whether it purges matter here.
const std::vector<std::uint8_t> kCommand{1, 2, 4};

struct PurgeCase {
    const char* name;
    int linkKind;
    void (*act)(TZelInterface&);
    // These are the bytes left after the delayed delivery has arrived.
    std::string left;  // what Read finds afterwards
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const PurgeCase& c, std::ostream* os) { *os << c.name; }

class ReceiveBufferPurge : public ::testing::TestWithParam<PurgeCase> {};

// Trace: "stale answer" arrives and First takes 's', which pulls "tale answer" into the buffer; "
// and more" arrives only after the action. A purge drops the 11 buffered bytes but not the later
// 9, and keeping input leaves all 20, which is under ReadAll's 64.
TEST_P(ReceiveBufferPurge, TreatsBufferedBytesAsUnread) {
    Wire wire(GetParam().linkKind);
    wire.fake->Deliver("stale answer");
    EXPECT_EQ(wire.First(), 's');
    // The 5 ms delay keeps these bytes out of the buffer until the Advance after the action.
    wire.fake->Deliver(" and more", Millis(5));  // still in the transport
    GetParam().act(wire.link);
    wire.clock.Advance(Millis(5));
    EXPECT_EQ(wire.ReadAll(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveBufferPurge,
    ::testing::Values(PurgeCase{"serial write drops them", TZelInterface::kLinkSerial,
                                [](TZelInterface& l) { EXPECT_TRUE(l.Write(kCommand)); },
                                " and more"},
                      PurgeCase{"serial write keeping input keeps them", TZelInterface::kLinkSerial,
                                [](TZelInterface& l) { EXPECT_TRUE(l.Write(kCommand, true)); },
                                "tale answer and more"},
                      // A socket write never purged, and the buffer changes nothing about that.
                      PurgeCase{"TCP write keeps them", TZelInterface::kLinkTcp,
                                [](TZelInterface& l) { EXPECT_TRUE(l.Write(kCommand)); },
                                "tale answer and more"},
                      PurgeCase{"an explicit purge drops them on TCP too", TZelInterface::kLinkTcp,
                                [](TZelInterface& l) { l.PurgeInput(); }, " and more"},
                      PurgeCase{"closing drops them", TZelInterface::kLinkSerial,
                                [](TZelInterface& l) { l.Close(); }, ""}),
    test::PrintedName());

// After First, "bc" is buffered and "def" sits in the transport. Read hands out 'b', then "c"
// followed by "def" in one call, then nothing.
TEST(ReceiveBuffer, ReadTakesTheBufferedBytesFirst) {
    Wire wire;
    wire.fake->Deliver("abc");
    EXPECT_EQ(wire.First(), 'a');
    wire.fake->Deliver("def");
    std::uint8_t one = 0;
    EXPECT_EQ(wire.link.Read(&one, 1), 1);
    EXPECT_EQ(one, 'b');
    EXPECT_EQ(wire.ReadAll(), "cdef");
    EXPECT_EQ(wire.ReadAll(), "");
}

// The read counter is sampled after delivery, so only reads made by the 1500 ReadByte calls are
// counted, and one read must bring in the whole answer.
TEST(ReceiveBuffer, AWholeAnswerTakesOneRead) {
    Wire wire;
    const std::string answer(1500, 'x');
    wire.fake->Deliver(answer);
    const int readsBefore = wire.fake->Reads();
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < answer.size(); ++i)
        ASSERT_EQ(wire.link.ReadByte(byte, Millis(100)), TZelInterface::WaitResult::Ready);
    EXPECT_EQ(wire.fake->Reads() - readsBefore, 1);
}

// The link drops after "ok": both bytes still come out as Ready, and LinkLost is reported only
// once the buffer is empty.
TEST(ReceiveBuffer, BytesBeforeALostLinkAreStillHandedOut) {
    Wire wire;
    wire.fake->Deliver("ok");
    wire.fake->Disconnect();
    std::uint8_t byte = 0;
    EXPECT_EQ(wire.link.ReadByte(byte, Millis(100)), TZelInterface::WaitResult::Ready);
    EXPECT_EQ(wire.link.ReadByte(byte, Millis(100)), TZelInterface::WaitResult::Ready);
    EXPECT_EQ(byte, 'k');
    EXPECT_EQ(wire.link.ReadByte(byte, Millis(100)), TZelInterface::WaitResult::LinkLost);
    EXPECT_TRUE(wire.link.LinkLost());
}

// The same exchanges with the device's bytes arriving all at once and dribbling in a few at a
// time: every answer parses alike and the log tells the same story.
struct Outcome {
    // Each call's returned text, the first 1300 bytes of DataBuffer, and the captured log lines.
    std::vector<std::string> results;
    std::vector<std::uint8_t> data;
    std::vector<std::string> log;
};

// readChunk caps the bytes per transport read; the test uses 0 as its all-at-once baseline.
Outcome RunExchanges(std::size_t readChunk) {
    Family1Sim device(Family1Sim::Zel93III(2, 5));
    device.ConfigImage().resize(1300);
    // Byte i is (i * 7 + 3) mod 256, e.g. byte 40 is 283 - 256 = 27, so a dropped or shifted byte
    // changes the data.
    for (std::size_t i = 0; i < 1300; ++i)
        device.ConfigImage()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    device.SetActualValues("T1;12.5;0;\r\nT2;-3;1;\r\n");

    VirtualClock clock;
    test::CapturedLog log;
    std::atomic<bool> cancel{false};
    TZel935XXInterface link("ttyS0", &cancel);
    link.SetClock(clock);
    link.SetLog(log.Log());
    auto transport = std::make_unique<FakeTransport>(clock);
    transport->SetReadChunk(readChunk);
    sim::AttachToFake(*transport, device);
    link.AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
    link.ImageSize = 1300;

    Outcome out;
    out.results.push_back(link.GetSysInfo());
    out.results.push_back(link.GetSysConfig());
    // Copied now because the line after GetActualValues reads the actual values back out of this
    // same DataBuffer.
    out.data.assign(link.DataBuffer.begin(), link.DataBuffer.begin() + 1300);
    out.results.push_back(link.GetActualValues());
    out.results.push_back(reinterpret_cast<const char*>(link.DataBuffer.data()));
    for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
    out.log = log.Lines();
    return out;
}

// Baseline: the first three calls return "" and the fourth entry is the actual values text. Every
// chunk size must then match it in results, image bytes and log lines.
TEST(ReceiveBuffer, AnswersSplitOverManyReadsParseAsOneRead) {
    const Outcome whole = RunExchanges(0);
    EXPECT_EQ(whole.results, (std::vector<std::string>{"", "", "", "T1;12.5;0;\r\nT2;-3;1;\r\n"}));
    for (std::size_t i = 0; i < whole.data.size(); ++i)
        ASSERT_EQ(whole.data[i], static_cast<std::uint8_t>(i * 7 + 3)) << "at " << i;
    for (const std::size_t chunk : {1u, 2u, 3u, 7u, 100u, 522u}) {
        SCOPED_TRACE("reads of at most " + std::to_string(chunk) + " bytes");
        const Outcome split = RunExchanges(chunk);
        EXPECT_EQ(split.results, whole.results);
        EXPECT_EQ(split.data, whole.data);
        EXPECT_EQ(split.log, whole.log);
    }
}

// For each chunk size, "Password:" and the welcome text must be found even when they come a byte
// or four at a time.
TEST(ReceiveBuffer, PromptsSplitOverManyReadsAreFoundAlike) {
    for (const std::size_t chunk : {0u, 1u, 4u}) {
        SCOPED_TRACE("reads of at most " + std::to_string(chunk) + " bytes");
        Wire wire;
        wire.fake->SetReadChunk(chunk);
        wire.fake->Deliver("\r\nlast login: never\r\nPassword:");
        EXPECT_EQ(wire.link.WaitForPasswordPrompt(), 1);
        wire.fake->Deliver("\r\nWelcome\r\n");
        EXPECT_EQ(wire.link.WaitForLoginResult(), 1);
    }
}

}  // namespace
}  // namespace zel
