// The simulator itself, driven with hand-written frames: it must follow the wire rules the
// interface tests rely on, and complain about anything else.

#include <gtest/gtest.h>

#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/LoginGate.h"

namespace zel::sim {
namespace {

using Frame = std::vector<std::uint8_t>;

// Feeds hand-built byte frames to a Family1Sim over a FakeTransport on a virtual clock and checks
// both its answers and its error list. A frame starts with byte 1 and ends with byte 4. kSimAck
// and kSimDone are the simulator's acknowledge and finish frames. Errors() collects every rule a
// frame broke, so tests that send only legal frames end by expecting it empty.
class Family1SimTest : public ::testing::Test {
protected:
    void SetUp() override { AttachToFake(link, sim); }

    // Lets two virtual seconds pass after the write so the simulator has answered in full before
    // the read.
    Frame Exchange(const Frame& frame) {
        link.Write(frame, Millis(100));
        clock.Advance(Millis(2000));
        Frame out(4096);
        const auto n = link.Read(out);
        // Read returns a negative count when the link is down, so the buffer is cut to zero rather
        // than cast to a huge size.
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return out;
    }

    VirtualClock clock;
    FakeTransport link{clock};
    Family1Sim sim{Family1Sim::Zel93III(2, 5)};
};

const Frame kSimAck = {1, 3, 4};
const Frame kSimDone = {1, 6, 4};

TEST_F(Family1SimTest, ReadsSysInfoAsOneBlock) {
    const Frame block = Exchange({1, 48, 4});
    // The first eight bytes are the header, whose byte 5 is the block number; bytes 8 and 9 carry
    // the version the fixture passed to Zel93III.
    ASSERT_EQ(block.size(), 523u);
    EXPECT_EQ(Frame(block.begin(), block.begin() + 8), Frame({1, 5, 0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(block[8], 2);  // major
    EXPECT_EQ(block[9], 5);  // minor
    EXPECT_EQ(Frame(block.begin() + 15, block.begin() + 19),
              Frame({0x00, 0x01, 0x6D, 0x77}));  // 93559
    EXPECT_EQ(Exchange(kSimAck), kSimDone);
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family1SimTest, LostAckRepeatsTheBlock) {
    sim.ConfigImage().assign(700, 0x5A);
    // Losing the first ACK makes 700 bytes take three blocks on the wire: block 0, block 0 again,
    // then block 1 with the remaining 700 - 512 = 188 bytes, which byte 7 reports.
    sim.GetFaults().loseAckAfterBlock = 0;
    EXPECT_EQ(Exchange({1, 32, 4})[5], 0);
    EXPECT_EQ(Exchange(kSimAck)[5], 0);  // the ACK was lost: block 0 again
    const Frame last = Exchange(kSimAck);
    EXPECT_EQ(last[5], 1);
    EXPECT_EQ(last[7], 700 - 512);
    EXPECT_EQ(Exchange(kSimAck), kSimDone);
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family1SimTest, StrictAboutFrames) {
    Exchange({2, 3, 4});  // no SOH
    Exchange({1, 7, 4});  // unknown code
    Exchange({1, 2, 5});  // no EOT
    Exchange(kSimAck);       // ACK with nothing sent
    Exchange({27});       // close byte outside a pass-through
    // The count equals the number of bad frames sent, so the simulator keeps reading after a
    // refusal.
    EXPECT_EQ(sim.Errors().size(), 5u);
}

TEST_F(Family1SimTest, PassThroughLoopsBackUntilTheCloseCode) {
    // PassThroughPort is the byte after code 81, and PassThroughSettings holds every byte between
    // the code and the end byte; until byte 26 arrives, bytes are looped back unframed.
    EXPECT_EQ(Exchange({1, 81, 3, 1, 4}), kSimAck);
    EXPECT_EQ(sim.PassThroughPort(), 3);
    EXPECT_EQ(sim.PassThroughSettings(), Frame({3, 1}));
    EXPECT_EQ(Exchange({'A', 'T', '\r'}), Frame({'A', 'T', '\r'}));
    EXPECT_EQ(Exchange({26}), kSimDone);
    EXPECT_FALSE(sim.InPassThrough());
    EXPECT_EQ(Exchange({1, 2, 4}), kSimAck);
    EXPECT_TRUE(sim.Errors().empty());
}

TEST_F(Family1SimTest, GateAsksThenOpens) {
    // The gate gets its own Zel520 simulator, clock and transport, because the fixture's transport
    // is bound to the Zel93III.
    Family1Sim device{Family1Sim::Zel520()};
    VirtualClock c;
    FakeTransport t{c};
    LoginGate gate(device, {});
    AttachToFake(t, gate);
    auto readAll = [&] {
        c.Advance(Millis(100));
        Frame out(4096);
        const auto n = t.Read(out);
        return std::string(out.begin(), out.begin() + std::max<std::ptrdiff_t>(n, 0));
    };
    EXPECT_EQ(readAll(), "\r\nUser:");
    t.Write(Frame{'t', 'e', 'c', 'h', '\r'}, Millis(10));
    EXPECT_EQ(readAll(), "tech\r\nPassword:");
    const std::string pw = "s3cret-pw\r";
    t.Write(Frame(pw.begin(), pw.end()), Millis(10));
    // The gate echoes every character typed, the password included, then greets before handing
    // bytes to the device.
    EXPECT_EQ(readAll(), "s3cret-pw\r\nWelcome\r\n");
    EXPECT_TRUE(gate.Open());
    t.Write(Frame{1, 1, 4}, Millis(10));
    EXPECT_EQ(readAll(), std::string("\x01\x03\x04"));
    EXPECT_TRUE(gate.Errors().empty());
}

}  // namespace
}  // namespace zel::sim
