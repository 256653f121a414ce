// The ZEL70 as zelsim serves it on a real pseudo-terminal: frames and Ymodem transfers in real
// time through the serial transport, with the device's pauses run short.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "link/YModemReceiver.h"
#include "link/YModemSender.h"
#include "link/ZelInterface.h"
#include "platform/SerialTransport.h"
#include "tests/link/Family4SimFixture.h"
#include "tests/sim/Family4Device.h"
#include "tests/sim/SimServer.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

// Up to `count` bytes through the link's receive buffer, waiting at most `limit` for each.
Bytes ReadBytes(TZelInterface& link, std::size_t count, Millis limit = Millis(3000)) {
    Bytes got;
    std::uint8_t byte = 0;
    // Stops at `count` bytes or at the first wait that is not Ready, so a short result shows
    // exactly what arrived before the link went quiet.
    while (got.size() < count && link.ReadByte(byte, limit) == TZelInterface::WaitResult::Ready)
        got.push_back(byte);
    return got;
}

TEST(Family4SimServer, ServesFramesAndFilesOnAPty) {
    TempFolder dir;
    dir.Write("records.txt",
              "D;180305000000;TA;1.5;\r\nD;180305120000;TA;2.5;\r\nD;180306000001;TA;3.5;\r\n");
    sim::Family4DeviceOptions options;
    options.model = "ZEL70";
    options.recordsFile = dir.File("records.txt");
    std::string error;
    auto device = sim::MakeFamily4Device(options, error);
    ASSERT_TRUE(device) << error;
    // Shortened so the busy frame below costs milliseconds on the real pseudo-terminal instead of
    // the device's full pause.
    device->GetPauses().busyInterval = Millis(5);
    // One busy frame for code 166 is why the window request below reads nine bytes: ACK, BUSY,
    // ACK.
    device->GetFaults().busyFrames[166] = 1;
    const Bytes info = device->InfoFile();

    auto server = sim::SimServer::OnPty(*device);
    std::atomic<bool> stop{false};
    // The server runs on its own thread until `stop` is set, and the thread is joined only after
    // the link is closed at the end.
    std::thread serving([&] { server->Run(stop); });
    std::string why;
    auto serial = SerialTransport::Open(server->Address(), 115200, why);
    ASSERT_TRUE(serial) << why;
    TZelInterface link("pty", nullptr);
    link.AttachTransport(std::move(serial), TZelInterface::kLinkSerial);
    // Collects the whole Ymodem file; nullopt on a failed transfer lets ASSERT_TRUE stop the test
    // before anything is compared.
    const auto receive = [&link]() -> std::optional<Bytes> {
        YModem state(link);
        Bytes bytes;
        const bool done = YmodemReceiveFile(state, [&](std::span<const std::uint8_t> data) {
            bytes.insert(bytes.end(), data.begin(), data.end());
            return true;
        });
        if (!done) return std::nullopt;
        return bytes;
    };
    const auto send = [&link](const Bytes& frame) {
        return link.Write(frame.data(), static_cast<int>(frame.size()), true);
    };

    // Code 161 answers ACK, sends the information file by Ymodem, then a second ACK once the
    // transfer ends.
    ASSERT_TRUE(send(Frame4(161)));
    EXPECT_EQ(ReadBytes(link, 3), kAck4);
    auto received = receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(*received, info);
    EXPECT_EQ(ReadBytes(link, 3), kAck4);

    // The window runs from 18-03-05 00:00:00 to 18-03-06 00:00:00; the third record, at
    // 180306000001, is one second past its end, so only two lines come back.
    ASSERT_TRUE(send(Frame4(166, {18, 3, 5, 0, 0, 0, 18, 3, 6, 0, 0, 0})));
    EXPECT_EQ(ReadBytes(link, 9), Joined({kAck4, kBusy4, kAck4}));
    received = receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(std::string(received->begin(), received->end()),
              "D;180305000000;TA;1.5;\r\nD;180305120000;TA;2.5;\r\n");
    EXPECT_EQ(ReadBytes(link, 3), kAck4);

    const TempFolder upload;
    // An image of exactly kFamily4ImageSize bytes, all 0x5A, uploaded after code 163 answers ACK.
    Bytes image(sim::kFamily4ImageSize, 0x5A);
    upload.Write("zel.bin", std::string(image.begin(), image.end()));
    ASSERT_TRUE(send(Frame4(163)));
    EXPECT_EQ(ReadBytes(link, 3), kAck4);
    EXPECT_TRUE(link.YmodemSendFile(upload.File("zel.bin")));
    EXPECT_EQ(ReadBytes(link, 3), kAck4);

    link.Close();
    stop = true;
    serving.join();
    // Read only after the join, when the serving thread can no longer touch the device.
    EXPECT_EQ(device->ConfigImage(), image);
    // Every error the device logged fails the test; this run expects none.
    for (const auto& e : device->Errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace zel::test
