// The ZEL70 as zelsim serves it on a real pseudo-terminal: frames and Ymodem transfers in real
// time through the serial transport, with the device's pauses run short.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "link/YModemReceiver.h"
#include "link/YModemSender.h"
#include "platform/SerialTransport.h"
#include "tests/link/Family4SimFixture.h"
#include "tests/sim/Family4Device.h"
#include "tests/sim/SimServer.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

// Up to `count` bytes, waiting at most `limit` for them.
Bytes ReadBytes(Transport& link, std::size_t count, Millis limit = Millis(3000)) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (!link.WaitReadable(Millis(10))) continue;
        Bytes chunk(count - got.size());
        const auto n = link.Read(chunk);
        if (n < 0) break;
        got.insert(got.end(), chunk.begin(), chunk.begin() + n);
    }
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
    device->GetPauses().busyInterval = Millis(5);
    device->GetFaults().busyFrames[166] = 1;
    const Bytes info = device->InfoFile();

    auto server = sim::SimServer::OnPty(*device);
    std::atomic<bool> stop{false};
    std::thread serving([&] { server->Run(stop); });
    std::string why;
    auto serial = SerialTransport::Open(server->Address(), 115200, why);
    ASSERT_TRUE(serial) << why;
    YModemProgress progress;
    const YModemLink ymodem{*serial, DefaultClock(), {}, {}, &progress};

    ASSERT_TRUE(serial->Write(Frame4(161), Millis(1000)));
    EXPECT_EQ(ReadBytes(*serial, 3), kAck4);
    auto received = YmodemReceiveToBytes(ymodem);
    ASSERT_TRUE(received);
    received->resize(static_cast<std::size_t>(progress.TotalBytes.load()));
    EXPECT_EQ(*received, info);
    EXPECT_EQ(ReadBytes(*serial, 3), kAck4);

    ASSERT_TRUE(serial->Write(Frame4(166, {18, 3, 5, 0, 0, 0, 18, 3, 6, 0, 0, 0}), Millis(1000)));
    EXPECT_EQ(ReadBytes(*serial, 9), Joined({kAck4, kBusy4, kAck4}));
    received = YmodemReceiveToBytes(ymodem);
    ASSERT_TRUE(received);
    received->resize(static_cast<std::size_t>(progress.TotalBytes.load()));
    EXPECT_EQ(std::string(received->begin(), received->end()),
              "D;180305000000;TA;1.5;\r\nD;180305120000;TA;2.5;\r\n");
    EXPECT_EQ(ReadBytes(*serial, 3), kAck4);

    const TempFolder upload;
    Bytes image(sim::kFamily4ImageSize, 0x5A);
    upload.Write("zel.bin", std::string(image.begin(), image.end()));
    ASSERT_TRUE(serial->Write(Frame4(163), Millis(1000)));
    EXPECT_EQ(ReadBytes(*serial, 3), kAck4);
    EXPECT_TRUE(YmodemSendPath(ymodem, upload.File("zel.bin")));
    EXPECT_EQ(ReadBytes(*serial, 3), kAck4);

    serial->Close();
    stop = true;
    serving.join();
    EXPECT_EQ(device->ConfigImage(), image);
    for (const auto& e : device->Errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace zel::test
