// The Ymodem sender against a strict simulated receiver, in virtual time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "link/YModemSender.h"
#include "tests/link/YModemFixture.h"
#include "tests/sim/TestNames.h"
#include "tests/sim/YModemReceiverSim.h"

namespace zel {
namespace {

using sim::YModemReceiverSim;
using Reply = YModemReceiverSim::Reply;

// Single bytes kept as char so that a Reply string can be built from one of them.
constexpr char kNak = 0x15;
constexpr char kCan = 0x18;

using test::Pattern;

class YModemSenderTest : public test::YModemFixture {
protected:
    // The default name carries upper case, which block 0 must deliver lower-cased, as
    // receiver.name checks against "image.bin".
    bool Send(const std::vector<std::uint8_t>& data, std::string_view name = "Image.BIN") {
        return SendBytes(data, name);
    }
};

// frameLength is 1024 data bytes plus three header bytes plus the check bytes. A two-byte CRC
// gives 1029 and a one-byte checksum gives 1028.
struct StartCase {
    char start;
    std::size_t frameLength;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << (c.start == 'C' ? "Crc" : c.start == 'G' ? "Streaming" : "Checksum");
}

class YModemSenderStart : public YModemSenderTest,
                          public ::testing::WithParamInterface<std::tuple<StartCase, std::size_t>> {
};

TEST_P(YModemSenderStart, SendsTheFileInTheReceiversMode) {
    const auto [mode, size] = GetParam();
    YModemReceiverSim receiver(wire, mode.start);
    receiver.Start();
    const auto data = Pattern(size);
    EXPECT_TRUE(Send(data));
    EXPECT_TRUE(receiver.errors.empty()) << receiver.errors.front();
    EXPECT_TRUE(receiver.finished);
    EXPECT_EQ(receiver.name, "image.bin");
    EXPECT_EQ(receiver.sizeText, std::to_string(size));
    EXPECT_EQ(receiver.File(), data);
    // Block 0, the data blocks and the closing block: all 1024-byte frames.
    const std::size_t blocks = (size + 1023) / 1024;
    // For example, 3000 bytes give 3 data blocks and 5 frames, and 0 bytes give just block 0 and
    // the closing block. Every frame, block 0 included, has the mode's length.
    EXPECT_EQ(receiver.frameLengths, std::vector<std::size_t>(blocks + 2, mode.frameLength));
    EXPECT_EQ(link.GetBytesTransferred(), static_cast<std::int64_t>(size));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, YModemSenderStart,
    ::testing::Combine(::testing::Values(StartCase{'C', 1029}, StartCase{kNak, 1028},
                                         StartCase{'G', 1029}),
                       // 263169 bytes: 258 blocks, so the block number wraps past 255.
                       ::testing::Values(0u, 1u, 1024u, 1025u, 3000u, 263169u)),
    test::PrintedName());

// Frames are counted from 1 in the order the receiver gets them, repeats included; frame 1 is the
// first block 0.
struct SwitchCase {
    int frame;  // the frame answered with 'C'
    std::vector<std::size_t> lengths;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << "'C' to frame " << c.frame; }

class YModemSenderSwitch : public YModemSenderTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(YModemSenderSwitch, ChecksumReceiverAskingForCrcGetsTheBlockAgainWithCrc) {
    YModemReceiverSim receiver(wire, kNak);
    receiver.overrides[GetParam().frame] = Reply{"C"};
    receiver.Start();
    const auto data = Pattern(2000);
    EXPECT_TRUE(Send(data));
    EXPECT_TRUE(receiver.errors.empty()) << receiver.errors.front();
    EXPECT_EQ(receiver.File(), data);
    EXPECT_EQ(receiver.frameLengths, GetParam().lengths);
}

INSTANTIATE_TEST_SUITE_P(Frames, YModemSenderSwitch,
                         ::testing::Values(SwitchCase{1, {1028, 1029, 1029, 1029, 1029}},
                                           SwitchCase{3, {1028, 1028, 1028, 1029, 1029}}),
                         test::PrintedName());

TEST_F(YModemSenderTest, RepliesOtherThanAckResendTheBlock) {
    YModemReceiverSim receiver(wire, 'C');
    // A NAK, and CAN, NAK, CAN: the CANs are not in a row, so nothing is cancelled.
    receiver.overrides[2] = Reply{std::string(1, kNak)};
    receiver.overrides[3] = Reply{std::string(1, kCan)};
    receiver.overrides[4] = Reply{std::string(1, kNak)};
    receiver.overrides[5] = Reply{std::string(1, kCan)};
    // Every reply in frames 2 to 6 is something other than an ACK, so the same block is sent again
    // each time, and the file must still arrive intact.
    receiver.overrides[6] = Reply{"xyz"};  // noise is read away before the block goes again
    receiver.Start();
    const auto data = Pattern(3000);
    EXPECT_TRUE(Send(data));
    EXPECT_TRUE(receiver.errors.empty()) << receiver.errors.front();
    EXPECT_EQ(receiver.File(), data);
}

TEST_F(YModemSenderTest, LostAckIsRecoveredWhenTheReceiverAsksAgain) {
    YModemReceiverSim receiver(wire, 'C');
    // Block 0's and block 2's answers are lost; the receiver times out and asks again.
    receiver.overrides[1] = Reply{std::string(1, kNak), Millis(10000), true};
    // Frame 4 is block 2 because the lost answer to frame 1 made block 0 arrive twice, as frames 1
    // and 2. Each lost answer makes the receiver see one duplicate, two in all.
    receiver.overrides[4] = Reply{std::string(1, kNak), Millis(10000), true};
    receiver.Start();
    const auto data = Pattern(3000);
    EXPECT_TRUE(Send(data));
    EXPECT_TRUE(receiver.errors.empty()) << receiver.errors.front();
    EXPECT_EQ(receiver.duplicates, 2);
    EXPECT_EQ(receiver.File(), data);
}

struct FailureCase {
    const char* what;
    std::map<int, Reply> overrides;
    const char* logLine;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class YModemSenderFailure : public YModemSenderTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(YModemSenderFailure, EndsWithItsLogLine) {
    YModemReceiverSim receiver(wire, 'C');
    receiver.overrides = GetParam().overrides;
    receiver.Start();
    EXPECT_FALSE(Send(Pattern(5000)));
    EXPECT_TRUE(Logged(GetParam().logLine)) << GetParam().what;
    // The sender itself never cancels a receiver.
    EXPECT_EQ(receiver.cancelBytes, 0);
}

// Gives a NAK as the answer to each of count frames in a row, starting at frame from. With from 2,
// every NAK makes block 1 go again, so the ten NAKs fall on one block.
std::map<int, Reply> NakFrames(int from, int count) {
    std::map<int, Reply> overrides;
    for (int i = 0; i < count; ++i) overrides[from + i] = Reply{std::string(1, kNak)};
    return overrides;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YModemSenderFailure,
    ::testing::Values(
        FailureCase{
            "CAN CAN in one answer", {{3, Reply{"\x18\x18"}}}, "Ymodem SendAll failed! error=-302"},
        FailureCase{"CAN and CAN in two answers",
                    {{3, Reply{"\x18"}}, {4, Reply{"\x18"}}},
                    "Ymodem SendAll failed! error=-302"},
        FailureCase{"CAN CAN to block 0",
                    {{1, Reply{"\x18\x18"}}},
                    "Ymodem Send First Block failed! error=-302"},
        FailureCase{"ten NAKs", NakFrames(2, 10), "Ymodem block retries exceded!"},
        FailureCase{"no answer to a block", {{3, Reply{}}}, "Ymodem SendAll failed! error=-200"},
        FailureCase{
            "no request for the data", {{1, Reply{"\x06"}}}, "Ymodem Response failed! error=-200"},
        FailureCase{"wrong request after the data",
                    {{7, Reply{"\x06Q"}}},
                    "Ymodem Response failed! error=81"}),
    test::PrintedName());

TEST_F(YModemSenderTest, SilentReceiverEndsAfterTheStartPolls) {
    const auto start = clock.Now();
    EXPECT_FALSE(Send(Pattern(10)));
    EXPECT_TRUE(Logged("Ymodem response receive timeout!"));
    EXPECT_TRUE(Logged("Ymodem SendInitialise failed! error=-200"));
    // Nothing is written to a receiver that never asks, and the virtual clock shows the start
    // polls took 31 to 32 seconds in all.
    EXPECT_TRUE(wire.Written().empty());
    const auto waited = std::chrono::duration_cast<Millis>(clock.Now() - start);
    EXPECT_GE(waited, Millis(31000));
    EXPECT_LT(waited, Millis(32000));
}

TEST_F(YModemSenderTest, FailedWriteEndsTheTransfer) {
    YModemReceiverSim receiver(wire, 'C');
    receiver.Start();
    // Only one write is made to fail, and the log line shows it hit block 0.
    wire.FailWrites(1);
    EXPECT_FALSE(Send(Pattern(10)));
    EXPECT_TRUE(Logged("Ymodem write to com failed!"));
    EXPECT_TRUE(Logged("Ymodem Send First Block failed! error=-202"));
}

TEST_F(YModemSenderTest, FailedFileReadIsNotTheEndOfTheFile) {
    YModemReceiverSim receiver(wire, 'C');
    receiver.Start();
    YModem state(link);
    int reads = 0;
    const YModemSource source = [&](std::span<std::uint8_t> buffer) -> std::ptrdiff_t {
        // The first read fills the whole buffer and every later read reports -1. The sender must
        // treat -1 as a failure rather than as the end of the 5000 bytes, so the receiver never
        // finishes.
        if (++reads > 1) return -1;
        std::fill(buffer.begin(), buffer.end(), 1);
        return static_cast<std::ptrdiff_t>(buffer.size());
    };
    EXPECT_FALSE(YmodemSendFile(state, "a.bin", source, 5000));
    EXPECT_TRUE(Logged("Ymodem SendAll failed! error=-203"));
    EXPECT_FALSE(receiver.finished);
}

TEST_F(YModemSenderTest, UserCancelBetweenBlocksCancelsTheReceiver) {
    YModemReceiverSim receiver(wire, 'C');
    receiver.Start();
    int pumps = 0;
    pump = [&] {
        if (++pumps == 3) cancel = true;
    };
    EXPECT_FALSE(Send(Pattern(10000)));
    EXPECT_TRUE(Logged("Ymodem transfer cancelled by user!"));
    // The user's cancel reaches the receiver as exactly two cancel bytes, before the whole file
    // has been sent.
    EXPECT_EQ(receiver.cancelBytes, 2);
    EXPECT_LT(receiver.data.size(), 10000u);
}

struct NameCase {
    std::string given;
    std::uint32_t size;
    bool fits;
    std::string name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << "name of " << c.given.size() << " bytes";
}

class YModemBlock0 : public YModemSenderTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(YModemBlock0, CarriesTheLowerCaseBaseNameAndTheSize) {
    const NameCase& c = GetParam();
    YModem state(link);
    std::array<std::uint8_t, 128> block;
    // Block 0 is 128 bytes: the base name, a NUL, the size in decimal, then zero fill. A name that
    // leaves no room is refused, and the block is compared only when it fits.
    ASSERT_EQ(YmodemMakeBlock0(state, block, c.given, c.size), c.fits);
    if (!c.fits) return;
    std::string expected = c.name + '\0' + std::to_string(c.size);
    expected.resize(128, '\0');
    EXPECT_EQ(std::string(block.begin(), block.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, YModemBlock0,
    ::testing::Values(NameCase{"C:\\Data\\Image.BIN", 1234, true, "image.bin"},
                      NameCase{"/home/user/zel/Config Ä.bin", 0, true, "config Ä.bin"},
                      NameCase{"plain", 4294967295u, true, "plain"},
                      // 124 + NUL + "0" leaves byte 126 free; one more character does not.
                      NameCase{std::string(124, 'a'), 0, true, std::string(124, 'a')},
                      NameCase{std::string(125, 'a'), 0, false, ""},
                      NameCase{std::string(127, 'a'), 0, false, ""}, NameCase{"", 5, false, ""},
                      NameCase{"/tmp/folder/", 5, false, ""}),
    test::PrintedName());

TEST_F(YModemSenderTest, NameTooLongSendsNothing) {
    YModemReceiverSim receiver(wire, 'C');
    receiver.Start();
    // The over-long name fails while block 0 is being built, so nothing at all reaches the wire.
    EXPECT_FALSE(Send(Pattern(10), std::string(127, 'n')));
    EXPECT_TRUE(Logged("Ymodem MakeBlock0 failed!"));
    EXPECT_TRUE(wire.Written().empty());
}

TEST(YModemChecks, CrcAndChecksum) {
    const std::string text = "123456789";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    // 0x31C3 is the published CRC-16/XMODEM check value for "123456789". Feeding the bytes one at
    // a time from 0 must give the same value.
    EXPECT_EQ(YmodemCrc16(bytes), 0x31C3);
    std::uint16_t crc = 0;
    for (std::uint8_t b : bytes) crc = YmodemUpdateCrc(crc, b);
    EXPECT_EQ(crc, 0x31C3);
    // The checksum is the byte sum kept to its low byte: 49 + … + 57 = 477 = 0x1DD, so 0xDD.
    EXPECT_EQ(YmodemChecksum(bytes),
              (0x31 + 0x32 + 0x33 + 0x34 + 0x35 + 0x36 + 0x37 + 0x38 + 0x39) & 0xFF);
    const auto data = Pattern(1024);
    crc = 0;
    for (std::uint8_t b : data) crc = YmodemUpdateCrc(crc, b);
    EXPECT_EQ(YmodemCrc16(data), crc);
}

}  // namespace
}  // namespace zel
