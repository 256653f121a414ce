// The simulator's files, moved by the link's own Ymodem code over the in-memory link: the
// downloads after an ACK, the uploads after an ACK, the records of a window, and the knobs that
// break a transfer.

#include <optional>
#include <string>

#include "link/YModemReceiver.h"
#include "tests/link/Family4SimFixture.h"

namespace zel::test {
namespace {

using sim::Family4Time;

class Family4TransferTest : public Family4SimFixture {
protected:
    // The file as the device announced it in block 0 (the receiver cuts the padding off).
    std::optional<Bytes> Receive() {
        YModem state(link);
        Bytes bytes;
        const bool done = YmodemReceiveFile(state, [&](std::span<const std::uint8_t> data) {
            bytes.insert(bytes.end(), data.begin(), data.end());
            return true;
        });
        if (!done) return std::nullopt;
        return bytes;
    }
    // The ACK of an upload comes before the receiver's 'C', which SendBytes must find.
    Bytes SendUploadCommand(std::uint8_t code) { return Send(Frame4(code), Millis(2)); }
};

TEST_F(Family4TransferTest, InformationFileAndImageComeAfterTheAckAndBeforeTheLastAck) {
    EXPECT_EQ(Send(Frame4(161)), kAck4);
    const auto info = Receive();
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, sim.InfoFile());
    EXPECT_EQ(sim::Le32At(*info, 0), 107u);
    EXPECT_EQ(sim::Le32At(*info, 16), 2u);
    EXPECT_EQ(sim::Le32At(*info, 20), 3u);
    EXPECT_EQ(Collect(), kAck4);

    EXPECT_EQ(Send(Frame4(162)), kAck4);
    const auto image = Receive();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), sim::kFamily4ImageSize);
    EXPECT_EQ(*image, sim.ConfigImage());
    EXPECT_EQ(Collect(), kAck4);
    EXPECT_FALSE(sim.TransferRunning());
}

TEST_F(Family4TransferTest, FirstTransferFailsThenTheResentCommandSucceeds) {
    sim.GetFaults().failTransfers = 1;
    EXPECT_EQ(Send(Frame4(162)), kAck4);
    EXPECT_FALSE(Receive());
    EXPECT_EQ(Collect(), kNak4);
    EXPECT_EQ(sim.TransfersFailed(), 1);
    EXPECT_EQ(Send(Frame4(162)), kAck4);
    EXPECT_TRUE(Receive());
    EXPECT_EQ(Collect(), kAck4);
}

TEST_F(Family4TransferTest, ShortInformationFileAndLostFinalAck) {
    sim.GetFaults().infoFileLength = 20;
    sim.GetFaults().loseFinalAcks = 1;
    EXPECT_EQ(Send(Frame4(161)), kAck4);
    const auto info = Receive();
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, Bytes(sim.InfoFile().begin(), sim.InfoFile().begin() + 20));
    EXPECT_EQ(Collect(), Bytes{});
    EXPECT_EQ(Send(Frame4(161)), kAck4);
    EXPECT_TRUE(Receive());
    EXPECT_EQ(Collect(), kAck4);
}

TEST_F(Family4TransferTest, CommandOrCancelBeforeTheFileEndsTheTransfer) {
    EXPECT_EQ(Send(Frame4(161)), kAck4);
    // A new command while the device waits for the receiver to start.
    EXPECT_EQ(Send(Frame4(162)), kAck4);
    EXPECT_EQ(Send({'C'}).size(), 3u + 128 + 2);  // block 0 of the image
    EXPECT_EQ(Send({0x18, 0x18}), Bytes{});       // the program gives up: nothing more
    EXPECT_FALSE(sim.TransferRunning());
    EXPECT_EQ(Send(Frame4(164, {18, 3, 5, 0, 0, 0})), kAck4);
}

TEST_F(Family4TransferTest, ConfigurationUploadIsStoredWhenItHasTheImageSize) {
    const Bytes image = Pattern(sim::kFamily4ImageSize);
    EXPECT_EQ(SendUploadCommand(163), kAck4);
    EXPECT_TRUE(SendBytes(image, "zel.bin"));
    EXPECT_EQ(Collect(), kAck4);
    EXPECT_EQ(sim.ConfigImage(), image);
    EXPECT_EQ(sim.ConfigUploads(), 1);

    EXPECT_EQ(SendUploadCommand(163), kAck4);
    EXPECT_TRUE(SendBytes(Pattern(100), "zel.bin"));
    EXPECT_EQ(Collect(), kNak4);
    EXPECT_EQ(sim.ConfigImage(), image);
    expectedErrors = 1;
    EXPECT_EQ(sim.Errors().front(), "configuration upload of 100 bytes");
}

TEST_F(Family4TransferTest, FirmwareUploadFailsOnceThenArrivesWithItsName) {
    sim.GetFaults().failTransfers = 1;
    const Bytes firmware = Pattern(3000);
    EXPECT_EQ(SendUploadCommand(165), kAck4);
    EXPECT_FALSE(SendBytes(firmware, "fw070.bin"));
    EXPECT_EQ(Collect(), kNak4);
    EXPECT_EQ(SendUploadCommand(165), kAck4);
    EXPECT_TRUE(SendBytes(firmware, "fw070.bin"));
    EXPECT_EQ(Collect(), kAck4);
    EXPECT_EQ(sim.Firmware(), firmware);
    EXPECT_EQ(sim.FirmwareName(), "fw070.bin");
    EXPECT_EQ(sim.FirmwareUpgrades(), 1);
}

TEST_F(Family4TransferTest, DataOfTheWindowAfterTwoAcksWithBusyBetween) {
    sim.Records() = sim::GenerateFamily4Records({18, 3, 4, 0, 0, 0}, {18, 3, 7, 0, 0, 0},
                                                std::chrono::minutes(60), {"TA", "RH"});
    sim.GetFaults().busyFrames[166] = 2;
    EXPECT_EQ(Send(Frame4(166, {18, 3, 5, 0, 0, 0, 18, 3, 6, 0, 0, 0}), Millis(2)), kAck4);
    EXPECT_EQ(Collect(), Joined({kBusy4, kBusy4, kAck4}));
    const auto data = Receive();
    ASSERT_TRUE(data);
    const std::string text(data->begin(), data->end());
    EXPECT_EQ(text,
              sim::Family4RecordFile(sim.Records(), {18, 3, 5, 0, 0, 0}, {18, 3, 6, 0, 0, 0}));
    // Both ends of the window are in: midnight's status record and 25 hourly records, then
    // the next midnight's status and data records.
    EXPECT_TRUE(text.starts_with("S;180305000000;")) << text.substr(0, 40);
    EXPECT_NE(text.find("\r\nD;180305000000;TA;"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\nD;180306000000;TA;13.6;RH;23.9;\r\n")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 27);
    EXPECT_EQ(Collect(), kAck4);
    ASSERT_TRUE(sim.LastWindow());
    EXPECT_EQ(sim.LastWindow()->second, (Family4Time{18, 3, 6, 0, 0, 0}));
}

TEST_F(Family4TransferTest, EmptyWindowSendsAnEmptyFile) {
    EXPECT_EQ(Send(Frame4(166, {18, 3, 6, 0, 0, 0, 18, 3, 5, 0, 0, 0})), Joined({kAck4, kAck4}));
    const auto data = Receive();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->empty());
    EXPECT_EQ(Collect(), kAck4);
}

}  // namespace
}  // namespace zel::test
