// The Ymodem receiver against a strict simulated sender, in virtual time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "link/YModemReceiver.h"
#include "tests/link/YModemFixture.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"
#include "tests/sim/YModemSenderSim.h"

namespace zel {
namespace {

using test::Pattern;

using sim::YModemSenderSim;

const std::string kAck = "\x06";
const std::string kNakText = "\x15";
const std::string kCanCan = "\x18\x18";

// The file as whole packets carry it.
std::vector<std::uint8_t> Padded(std::vector<std::uint8_t> bytes, std::size_t block) {
    // Rounds the length up to whole blocks and fills the tail with 0x1A. For example, 300 bytes in
    // 128-byte blocks become (300 + 127) / 128 * 128 = 384, so 84 fill bytes are added; an empty
    // file stays empty.
    bytes.resize((bytes.size() + block - 1) / block * block, 0x1A);
    return bytes;
}

// Every test here runs in the fixture's virtual time, so timeouts pass without real waiting and
// elapsed time can be measured on the clock. Expected answer streams are written as concatenated
// strings, for example "C" + kAck, so the whole sequence the receiver sent can be compared with
// one assertion.
class YModemReceiverTest : public test::YModemFixture {
protected:
    // Each call builds a fresh YModem state over the fixture's link and collects every chunk the
    // receiver hands to the sink, in order, in received. The return value is the receiver's own
    // verdict.
    bool Receive() {
        YModem state(link);
        const YModemSink sink = [this](std::span<const std::uint8_t> data) {
            // Returning false from the sink is how a failed write reaches the receiver;
            // FailedWriteCancels expects the receiver to cancel when it sees it.
            if (failWrites) return false;
            received.insert(received.end(), data.begin(), data.end());
            return true;
        };
        return YmodemReceiveFile(state, sink);
    }
    std::vector<std::uint8_t> received;
    bool failWrites = false;
};

TEST_F(YModemReceiverTest, TwoLongBlocksWithTheStandardAnswers) {
    const auto data = Pattern(2048);
    YModemSenderSim sender(wire, data, "sysinfo.bin");
    EXPECT_TRUE(Receive());
    EXPECT_TRUE(sender.errors.empty()) << sender.errors.front();
    EXPECT_TRUE(sender.finished);
    // Reading the answers in order: 'C' asks for block 0 and an ACK takes it. A second 'C' asks
    // for the data, and two ACKs take the two 1024-byte blocks. One more ACK answers the end of
    // the data, then 'C' asks for the closing block 0, which gets the last ACK.
    EXPECT_EQ(sender.answers, "C" + kAck + "C" + kAck + kAck + kAck + "C" + kAck);
    EXPECT_EQ(received, data);
    EXPECT_EQ(link.GetTotalBytes(), 2048);
    EXPECT_EQ(link.GetBytesTransferred(), 2048);
}

struct SizeCase {
    std::size_t size;
    std::size_t block;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " bytes in " << c.block; }

class YModemReceiverSizes : public YModemReceiverTest,
                            public ::testing::WithParamInterface<SizeCase> {};

// The size block 0 announces is the file's: the padding of the last packet is not data.
// Without a size, whole packets are all there is to go by.
TEST_P(YModemReceiverSizes, TakesTheAnnouncedSizeElseWholePackets) {
    const auto [size, block] = GetParam();
    const auto data = Pattern(size);
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "size announced" : "no size");
        received.clear();
        // The same link serves both passes of the loop, so its counter is reset, or the second
        // pass would be compared against the first pass's total.
        link.BytesTransferred = 0;
        YModemSenderSim sender(wire, data, "logged.dat", block);
        sender.announceSize = announced;
        EXPECT_TRUE(Receive());
        EXPECT_TRUE(sender.errors.empty()) << sender.errors.front();
        EXPECT_TRUE(sender.finished);
        // With no announced size, the file carried in whole packets is the only length the
        // receiver has. For example, 300 bytes in 128-byte packets arrive as 384.
        EXPECT_EQ(received, announced ? data : Padded(data, block));
        // The progress counter follows what was actually handed to the sink, padding included when
        // no size was announced.
        EXPECT_EQ(link.GetBytesTransferred(), static_cast<int>(received.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, YModemReceiverSizes,
                         ::testing::Values(SizeCase{0, 1024}, SizeCase{300, 128},
                                           SizeCase{1025, 1024},
                                           // past block 255: the number wraps to 0
                                           SizeCase{300000, 1024}, SizeCase{40000, 128}),
                         test::PrintedName());

// A fault in the second block that the receiver must recover from without writing bad data.
struct FaultCase {
    const char* name;
    std::function<void(YModemSenderSim&)> fault;
    std::string answers;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class YModemReceiverFault : public YModemReceiverTest,
                            public ::testing::WithParamInterface<FaultCase> {};

TEST_P(YModemReceiverFault, IsRecoveredAndNotWritten) {
    const auto data = Pattern(3000);
    YModemSenderSim sender(wire, data, "a.bin");
    // Each case mutates the simulated sender before the run. With 3000 bytes in 1024-byte blocks,
    // the data is blocks 1 to 3.
    GetParam().fault(sender);
    EXPECT_TRUE(Receive());
    EXPECT_TRUE(sender.errors.empty()) << sender.errors.front();
    EXPECT_EQ(sender.answers, GetParam().answers);
    EXPECT_EQ(received, data);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, YModemReceiverFault,
    ::testing::Values(
        FaultCase{"damaged block is asked for again",
                  [](YModemSenderSim& s) { s.corruptBlock = 2; },
                  "C" + kAck + "C" + kAck + "C" + kAck + kAck + kAck + "C" + kAck},
        // The packet's first byte is wrong and the rest trickles in: it is let go by as a whole.
        FaultCase{"damaged packet on a slow line counts once",
                  [](YModemSenderSim& s) {
                      // The bad start byte goes to block 2, while the 1 ms gap makes the rest of
                      // that packet trickle in. The expected answers show a single 'C' for it, the
                      // same stream as the damaged-block case.
                      s.badStartBlock = 2;
                      s.byteGap = Millis(1);
                  },
                  "C" + kAck + "C" + kAck + "C" + kAck + kAck + kAck + "C" + kAck},
        // Block 2 arrives while block 1 is expected.
        FaultCase{"block out of order is refused with NAK",
                  [](YModemSenderSim& s) { s.skipAheadBlock = 1; },
                  "C" + kAck + "C" + kNakText + kAck + kAck + kAck + kAck + "C" + kAck}),
    test::PrintedName());

struct LostAckCase {
    int block;
    std::string answers;
};

void PrintTo(const LostAckCase& c, std::ostream* os) { *os << "lost ACK of block " << c.block; }

class YModemReceiverLostAck : public YModemReceiverTest,
                              public ::testing::WithParamInterface<LostAckCase> {};

TEST_P(YModemReceiverLostAck, RepeatedBlockIsAcknowledgedAndKeptOut) {
    const auto data = Pattern(3000);
    YModemSenderSim sender(wire, data, "a.bin");
    // A lost ACK makes the sender repeat that block. The receiver must acknowledge the repeat but
    // not pass its data to the sink a second time, which the equality with data checks.
    sender.lostAckBlock = GetParam().block;
    EXPECT_TRUE(Receive());
    EXPECT_TRUE(sender.errors.empty()) << sender.errors.front();
    EXPECT_EQ(sender.answers, GetParam().answers);
    EXPECT_EQ(received, data);
}

INSTANTIATE_TEST_SUITE_P(Blocks, YModemReceiverLostAck,
                         ::testing::Values(LostAckCase{0, "C" + kAck + "C" + kAck + "C" + kAck +
                                                              kAck + kAck + kAck + "C" + kAck},
                                           LostAckCase{1, "C" + kAck + "C" + kAck + kAck + kAck +
                                                              kAck + kAck + "C" + kAck},
                                           LostAckCase{3, "C" + kAck + "C" + kAck + kAck + kAck +
                                                              kAck + kAck + "C" + kAck}),
                         test::PrintedName());

TEST_F(YModemReceiverTest, SendersCancelIsAcknowledged) {
    YModemSenderSim sender(wire, Pattern(5000), "a.bin");
    // The two blocks before the cancel are 1024 bytes each, so exactly 2048 bytes must have
    // reached the sink.
    sender.cancelAfterBlock = 2;
    EXPECT_FALSE(Receive());
    EXPECT_TRUE(sender.errors.empty()) << sender.errors.front();
    EXPECT_TRUE(sender.cancelAcknowledged);
    EXPECT_EQ(received.size(), 2048u);
}

TEST_F(YModemReceiverTest, SendersAbortIsAnsweredWithCancel) {
    YModemSenderSim sender(wire, Pattern(5000), "a.bin");
    sender.escAfterBlock = 1;
    EXPECT_FALSE(Receive());
    EXPECT_TRUE(sender.errors.empty()) << sender.errors.front();
    // A sender's abort is answered with the CAN pair right after the last acknowledged packet.
    EXPECT_TRUE(sender.answers.ends_with(kAck + kCanCan));
}

TEST_F(YModemReceiverTest, TooManyBadPacketsInARowCancel) {
    YModemSenderSim sender(wire, Pattern(5000), "a.bin");
    sender.corruptBlock = 2;
    // corruptAlways damages every resend of block 2 as well, so the bad packets come one after
    // another.
    sender.corruptAlways = true;
    EXPECT_FALSE(Receive());
    // Five bad packets are answered with 'C', the sixth ends it.
    EXPECT_EQ(sender.answers, "C" + kAck + "C" + kAck + "CCCCC" + kCanCan);
    EXPECT_TRUE(Logged("Ymodem too many errors!"));
}

TEST_F(YModemReceiverTest, FailedWriteCancels) {
    YModemSenderSim sender(wire, Pattern(5000), "a.bin");
    failWrites = true;
    EXPECT_FALSE(Receive());
    // Block 0 is acknowledged, because it does not go through the sink. The first data block fails
    // to write, so the receiver cancels instead of acknowledging it.
    EXPECT_EQ(sender.answers, "C" + kAck + "C" + kCanCan);
    EXPECT_TRUE(Logged("Ymodem file write failed!"));
}

TEST_F(YModemReceiverTest, AFailedReceiveLeavesTheTargetFileAsItWas) {
    test::TempFolder folder;
    const std::string target = folder.File("logged.dat");
    folder.Write("logged.dat", "the last good download");

    {
        // This sender is destroyed at the closing brace, before the second sender is attached to
        // the same wire.
        YModemSenderSim sender(wire, Pattern(5000), "logged.dat");
        sender.escAfterBlock = 2;
        EXPECT_FALSE(link.YmodemReceiveToFile(target));
    }
    const std::string kept = test::ReadWholeFile(target);
    EXPECT_EQ(kept.substr(0, 40), "the last good download");
    // Exactly one entry in the folder means the target alone remains after the failed receive,
    // with no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Dir()),
                            std::filesystem::directory_iterator()),
              1);  // nothing half-written left beside it

    const auto data = Pattern(3000);
    YModemSenderSim sender(wire, data, "logged.dat");
    EXPECT_TRUE(link.YmodemReceiveToFile(target));
    EXPECT_TRUE(test::ReadWholeFile(target) == std::string(data.begin(), data.end()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Dir()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(YModemReceiverTest, SilentSenderIsGivenUpAfterTheStartAttempts) {
    YModemSenderSim sender(wire, Pattern(10), "a.bin");
    sender.silent = true;
    const auto start = clock.Now();
    EXPECT_FALSE(Receive());
    // Each start attempt is one 'C'. When all of them go unanswered the receiver cancels, and the
    // virtual clock shows the whole wait fell between 60 and 65 seconds.
    EXPECT_EQ(sender.answers, std::string(kYmodemStartAttempts, 'C') + kCanCan);
    EXPECT_TRUE(Logged("Ymodem sender did not start!"));
    const auto waited = std::chrono::duration_cast<Millis>(clock.Now() - start);
    EXPECT_GE(waited, Millis(60000));
    EXPECT_LT(waited, Millis(65000));
}

TEST_F(YModemReceiverTest, SilentSenderIsGivenUpAtOnceOnCancel) {
    YModemSenderSim sender(wire, Pattern(10), "a.bin");
    sender.silent = true;
    // The pump runs while the receiver waits, so setting cancel here ends the transfer after the
    // first 'C' instead of after all the start attempts.
    pump = [&] { cancel = true; };
    const auto start = clock.Now();
    EXPECT_FALSE(Receive());
    EXPECT_EQ(sender.answers, "C" + kCanCan);
    EXPECT_TRUE(Logged("Ymodem transfer cancelled by user!"));
    EXPECT_LT(clock.Now() - start, Millis(1000));
}

TEST_F(YModemReceiverTest, CancelBetweenPacketsEndsTheTransfer) {
    YModemSenderSim sender(wire, Pattern(10000), "a.bin");
    int pumps = 0;
    pump = [&] {
        if (++pumps == 3) cancel = true;
    };
    EXPECT_FALSE(Receive());
    // The cancel lands between packets, so the stream ends with the ACK of the last packet and
    // then the CAN pair.
    EXPECT_TRUE(sender.answers.ends_with(kAck + kCanCan));
    EXPECT_LT(received.size(), 10000u);
}

TEST_F(YModemReceiverTest, LostLinkEndsAtOnce) {
    YModemSenderSim sender(wire, Pattern(10), "a.bin");
    sender.silent = true;
    // With the link disconnected, the receiver must return within a second of virtual time instead
    // of waiting through its start attempts.
    wire.Disconnect();
    const auto start = clock.Now();
    EXPECT_FALSE(Receive());
    EXPECT_LT(clock.Now() - start, Millis(1000));
}

}  // namespace
}  // namespace zel
