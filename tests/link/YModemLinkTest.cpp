// Ymodem as an operation of the link: the device's framed answers and the transfer share the
// link's receive buffer, so bytes that arrive together are each taken by the right protocol.
// The frames here are family 1's (UPGRADE FIRMWARE, ACK, DONE), as the firmware upgrade
// exchanges them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "link/Zel935xxInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/YModemFixture.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/YModemReceiverSim.h"
#include "tests/sim/YModemSenderSim.h"

namespace zel {
namespace {

using sim::YModemReceiverSim;
using sim::YModemSenderSim;
using test::Pattern;

const std::string kAckFrame{"\x01\x03\x04"};
const std::string kDoneFrame{"\x01\x06\x04"};
const std::vector<std::uint8_t> kUpgradeFrame{0x01, 128, 0x04};

class YModemLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        wire = transport.get();
        link.SetClock(clock);
        link.SetLog(log.Log());
        // The window's progress display, sampling the counters between polls.
        link.SetPump([this] { seen.push_back(link.GetBytesTransferred()); });
        link.AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
    }

    std::string File(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = folder.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The device's answer to the next command as the family protocol reads it.
    int Answer() { return link.ReceiveAnswer() ? link.ParseAnswer(true) : -1; }

    VirtualClock clock;
    test::CapturedLog log;
    test::TempFolder folder;
    std::atomic<bool> cancel{false};
    std::vector<int> seen;  // progress as the pump saw it
    TZel935XXInterface link{"ttyS0", &cancel};
    sim::FakeTransport* wire = nullptr;
};

// The device acknowledges the upgrade and asks for the file in the same breath, and after the
// file it acknowledges the closing block and reports DONE together: each protocol takes its
// own bytes out of the one read.
TEST_F(YModemLinkTest, SendingSharesTheReadsWithTheDevicesAnswers) {
    const auto firmware = Pattern(5000);
    const std::string path = File("Firmware.BIN", firmware);
    YModemReceiverSim receiver(*wire, 'C');
    receiver.trailer = kDoneFrame;
    bool announced = false;
    wire->SetPeer([&](std::span<const std::uint8_t> bytes) {
        if (announced) return receiver.OnBytes(bytes);
        EXPECT_TRUE(
            std::equal(bytes.begin(), bytes.end(), kUpgradeFrame.begin(), kUpgradeFrame.end()));
        announced = true;
        wire->Deliver(kAckFrame + "C");
    });

    ASSERT_TRUE(link.SendCommand(code935xx::UpgradeFirmware));
    link.CommandRetries = 0;
    EXPECT_EQ(Answer(), kAnswerAck);
    ASSERT_TRUE(link.YmodemSendFile(path)) << log.Raw();
    EXPECT_EQ(Answer(), kAnswerDone);

    EXPECT_TRUE(receiver.errors.empty()) << receiver.errors.front();
    EXPECT_TRUE(receiver.finished);
    EXPECT_EQ(receiver.name, "firmware.bin");
    EXPECT_EQ(receiver.File(), firmware);
    // Progress as the window saw it: from 0 to the whole file, never backwards.
    EXPECT_EQ(link.GetTotalBytes(), 5000);
    EXPECT_EQ(link.GetBytesTransferred(), 5000);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int n) { return n > 0 && n < 5000; }));
}

// The device sends its closing block 0 and, without waiting, its final ACK: the answer to the
// closing block must not purge that ACK away.
TEST_F(YModemLinkTest, ReceivingLeavesTheDevicesNextAnswerInTheBuffer) {
    const auto logged = Pattern(3000);
    YModemSenderSim sender(*wire, logged, "data.txt");
    sender.trailer = kAckFrame;
    const std::string target = folder.File("download.txt");

    ASSERT_TRUE(link.YmodemReceiveToFile(target)) << log.Raw();
    link.LastCode = code935xx::UpgradeFirmware;  // any command answered by a plain ACK
    link.CommandRetries = 0;
    EXPECT_EQ(Answer(), kAnswerAck);

    EXPECT_TRUE(sender.errors.empty()) << sender.errors.front();
    EXPECT_TRUE(sender.finished);
    // Block 0 said 3000 bytes: the 72 padding bytes of the last packet are not in the file.
    EXPECT_TRUE(test::ReadWholeFile(target) == std::string(logged.begin(), logged.end()));
    EXPECT_EQ(link.GetTotalBytes(), 3000);
    EXPECT_EQ(link.GetBytesTransferred(), 3000);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int n) { return n > 0 && n < 3000; }));
}

TEST_F(YModemLinkTest, AFileOverTheCapIsCancelledAndNotWritten) {
    const std::string target = folder.File("download.txt");
    folder.Write("download.txt", "kept");
    YModemSenderSim sender(*wire, Pattern(3000), "data.txt");
    EXPECT_FALSE(link.YmodemReceiveToFile(target, 2048));
    EXPECT_TRUE(sender.answers.ends_with("\x18\x18"));
    EXPECT_EQ(test::ReadWholeFile(target), "kept");
    EXPECT_TRUE(log.Has("Ymodem file write failed!"));
}

TEST_F(YModemLinkTest, FilesThatCannotBeUsedSendNothing) {
    EXPECT_FALSE(link.YmodemSendFile(folder.File("missing.bin")));
    EXPECT_FALSE(link.YmodemReceiveToFile(folder.File("no/such/folder.bin")));
    EXPECT_TRUE(wire->Written().empty());
    int errors = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("Data file error! \"", 0) == 0) ++errors;
    EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace zel
