// The serial link over a real pseudo-terminal pair.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "link/LinkGlobals.h"
#include "link/ZelInterface.h"
#include "platform/SerialTransport.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/ScriptedPeer.h"

namespace {

using zel::Millis;
using zel::sim::PeerScript;
using zel::sim::PtyPair;
using zel::sim::ScriptedPeer;

class PtyLink : public TZelInterface {
public:
    explicit PtyLink(const std::string& path) : TZelInterface(path, nullptr) {
        OpenSettleTime = Millis(0);
    }
    using TZelInterface::ReadByte;
    using TZelInterface::WaitResult;
};

// Reads `count` bytes through the interface, waiting for each at most a second.
std::string ReadN(PtyLink& link, std::size_t count) {
    std::string out;
    std::uint8_t b = 0;
    while (out.size() < count && link.ReadByte(b, Millis(1000)) == PtyLink::WaitResult::Ready)
        out.push_back(static_cast<char>(b));
    return out;
}

// Waits until the slave has `count` bytes queued (the pty moves them asynchronously).
bool WaitQueued(int fd, int count) {
    for (int i = 0; i < 500; ++i) {
        int queued = 0;
        if (::ioctl(fd, FIONREAD, &queued) == 0 && queued >= count) return true;
        std::this_thread::sleep_for(Millis(1));
    }
    return false;
}

struct SerialPty : ::testing::Test {
    zel::sim::GlobalsGuard globals;  // the tests change BaudRate
    PtyPair pty;
    zel::test::CapturedLog log;
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }
};

TEST_F(SerialPty, BytesBothWaysAtSeveralRates) {
    for (int baud : {1200, 9600, 19200, 115200}) {
        ScriptedPeer peer(PeerScript()
                              .Expect("SYID\r")
                              .Send("ZEL717 V1.2\r", Millis(5))
                              .Expect(std::string(300, 'U'))
                              .Send(std::string("\x00\x01\xFF\r\n", 5)));
        zel::sim::FdPeerRunner runner(pty.Master(), peer, [&] { pty.CloseMaster(); });
        PtyLink link(pty.SlavePath());
        link.SetLog(log.Log());
        ASSERT_EQ(link.OpenComPort(baud), "") << baud;
        EXPECT_EQ(::BaudRate, baud);
        EXPECT_EQ(link.ComHandle->GetBaudRate(), baud);
        ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("SYID\r"), 5));
        EXPECT_EQ(ReadN(link, 12), "ZEL717 V1.2\r");
        const std::string block(300, 'U');
        ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>(block.data()), 300));
        EXPECT_EQ(ReadN(link, 5), std::string("\x00\x01\xFF\r\n", 5));
        EXPECT_TRUE(runner.WaitDone(Millis(2000))) << peer.Error();
        link.Close();
        EXPECT_EQ(link.ComHandle, nullptr);
    }
    EXPECT_TRUE(log.Has("Comport open"));
    EXPECT_TRUE(log.Has("Comport closed"));
}

TEST_F(SerialPty, WritePurgesUnreadInputUnlessKeepInput) {
    PtyLink link(pty.SlavePath());
    link.SetLog(log.Log());
    ASSERT_EQ(link.OpenComPort(19200), "");
    auto* port = dynamic_cast<zel::SerialTransport*>(link.ComHandle.get());
    ASSERT_NE(port, nullptr);

    ASSERT_EQ(::write(pty.Master(), "old", 3), 3);
    ASSERT_TRUE(WaitQueued(port->Fd(), 3));
    ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("A"), 1, /*keepInput=*/true));
    std::uint8_t buf[8];
    EXPECT_EQ(link.Read(buf, 8), 3);

    ASSERT_EQ(::write(pty.Master(), "old", 3), 3);
    ASSERT_TRUE(WaitQueued(port->Fd(), 3));
    ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("B"), 1));
    EXPECT_EQ(link.Read(buf, 8), 0);

    char got[4] = {};
    pollfd p{pty.Master(), POLLIN, 0};
    ASSERT_GT(::poll(&p, 1, 1000), 0);
    std::this_thread::sleep_for(Millis(5));
    EXPECT_EQ(::read(pty.Master(), got, 4), 2);
    EXPECT_EQ(std::string(got, 2), "AB");
}

// The last command before a device restarts (RUN PROGRAM) is written just before the port is
// closed: the close must not take it back from the other end.
TEST_F(SerialPty, WhatWasWrittenBeforeTheCloseStillArrives) {
    PtyLink link(pty.SlavePath());
    link.SetLog(log.Log());
    ASSERT_EQ(link.OpenComPort(19200), "");
    ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("3"), 1));
    link.Close();
    EXPECT_FALSE(log.Has("Could not close comport"));
    char got[4] = {};
    pollfd p{pty.Master(), POLLIN, 0};
    ASSERT_GT(::poll(&p, 1, 1000), 0);
    EXPECT_EQ(::read(pty.Master(), got, 4), 1);
    EXPECT_EQ(got[0], '3');
}

TEST_F(SerialPty, ChangeBaudrate) {
    PtyLink link(pty.SlavePath());
    link.SetLog(log.Log());
    ASSERT_EQ(link.OpenComPort(9600), "");
    EXPECT_EQ(link.ChangeBaudrate(9600), "");
    EXPECT_FALSE(log.Has("Baudrate changed"));  // same rate: nothing to log
    EXPECT_EQ(link.ChangeBaudrate(57600), "");
    EXPECT_EQ(link.ComHandle->GetBaudRate(), 57600);
    EXPECT_EQ(::BaudRate, 57600);
    EXPECT_TRUE(log.Has("Baudrate changed"));
    // A rate without a constant of the classic speed table is set all the same.
    EXPECT_EQ(link.ChangeBaudrate(12345), "");
    EXPECT_EQ(link.ComHandle->GetBaudRate(), 12345);
    EXPECT_EQ(::BaudRate, 12345);
    // Rate 0 means a hang-up, never a speed: refused, and the stored rate stays.
    EXPECT_EQ(link.ChangeBaudrate(0), "BAUDRATE_CHANGE_FAILED");
    EXPECT_EQ(::BaudRate, 12345);
    EXPECT_EQ(link.ComHandle->GetBaudRate(), 12345);
    EXPECT_TRUE(log.Has("Unsupported baud rate 0"));
    EXPECT_TRUE(log.Has("Could not change baudrate"));
}

TEST_F(SerialPty, EveryRateIsSetAndReadBack) {
    // Standard rates, and rates the classic speed table lacks that catalogues and devices use.
    for (int baud :
         {1200, 9600, 19200, 115200, 230400, 14400, 28800, 31250, 56000, 128000, 250000, 256000}) {
        SCOPED_TRACE(baud);
        PtyLink link(pty.SlavePath());
        link.SetLog(log.Log());
        ASSERT_EQ(link.OpenComPort(9600), "");
        ASSERT_EQ(link.ComHandle->GetBaudRate(), 9600);
        EXPECT_EQ(link.ChangeBaudrate(baud), "");
        EXPECT_EQ(link.ComHandle->GetBaudRate(), baud);
        EXPECT_EQ(::BaudRate, baud);
        link.Close();

        ASSERT_EQ(link.OpenComPort(baud), "");
        EXPECT_EQ(link.ComHandle->GetBaudRate(), baud);
        link.Close();
    }
    EXPECT_FALSE(log.Has("Could not change baudrate"));
}

// A driver that does not take one rate: it refuses the request, or accepts it and keeps the
// line's old rate, or runs at a rate of its own.
class PickyDriver final : public zel::SerialSpeed {
public:
    enum class Refusal { Error, KeepsOldRate, OwnRate };
    PickyDriver(int refused, Refusal how) : refused_(refused), how_(how) {}

    bool Set(int fd, int baud) override {
        if (baud != refused_) return System().Set(fd, baud);
        if (how_ == Refusal::Error) return false;
        if (how_ == Refusal::OwnRate) return System().Set(fd, 38400);
        return true;
    }
    int Get(int fd) const override { return System().Get(fd); }

private:
    int refused_;
    Refusal how_;
};

// True when the device side of the pty has received nothing.
bool NothingArrived(int master) {
    pollfd p{master, POLLIN, 0};
    return ::poll(&p, 1, 20) == 0 || (p.revents & POLLIN) == 0;
}

TEST_F(SerialPty, RefusedRateFailsWithNothingSent) {
    using Refusal = PickyDriver::Refusal;
    for (Refusal how : {Refusal::Error, Refusal::KeepsOldRate, Refusal::OwnRate}) {
        SCOPED_TRACE(static_cast<int>(how));
        zel::test::CapturedLog log;
        PickyDriver driver(14400, how);
        PtyLink link(pty.SlavePath());
        link.SetLog(log.Log());
        zel::TransportFactory factory;
        factory.serial = [&](const std::string& path, int baud, std::string& why) {
            return std::unique_ptr<zel::Transport>(
                zel::SerialTransport::Open(path, baud, why, driver));
        };
        link.SetTransportFactory(factory);

        const std::string port = " \"" + pty.SlavePath() + "\"";
        EXPECT_EQ(link.OpenComPort(14400), "OPEN_COM_FAILED: Unsupported baud rate 14400.");
        EXPECT_EQ(link.ComHandle, nullptr);
        EXPECT_EQ(::BaudRate, 14400);  // stored first, as for any failed open
        EXPECT_TRUE(log.Has("Unsupported baud rate 14400" + port));
        EXPECT_TRUE(log.Has("Could not open comport" + port));
        EXPECT_FALSE(log.Has("Comport open"));

        // The failed open left the port free; a rate the driver takes opens it.
        ASSERT_EQ(link.OpenComPort(19200), "");
        EXPECT_EQ(link.ChangeBaudrate(14400), "BAUDRATE_CHANGE_FAILED");
        EXPECT_EQ(::BaudRate, 19200);
        EXPECT_EQ(link.ComHandle->GetBaudRate(), 19200);  // the line runs where it ran
        EXPECT_TRUE(log.Has("Unsupported baud rate 14400"));
        EXPECT_TRUE(log.Has("Could not change baudrate"));
        EXPECT_FALSE(log.Has("Baudrate changed"));
        link.Close();
        EXPECT_TRUE(NothingArrived(pty.Master()));
    }
}

TEST_F(SerialPty, BusyPortFailsAndTheRateIsStillStored) {
    PtyLink first(pty.SlavePath());
    first.SetLog(log.Log());
    ASSERT_EQ(first.OpenComPort(19200), "");
    PtyLink second(pty.SlavePath());
    second.SetLog(log.Log());
    // Said as what it is, with the system's reason.
    EXPECT_EQ(second.OpenComPort(38400), "OPEN_COM_IN_USE: Resource temporarily unavailable.");
    EXPECT_EQ(::BaudRate, 38400);
    EXPECT_EQ(second.ComHandle, nullptr);
    EXPECT_TRUE(log.Has("Could not open comport \"" + pty.SlavePath() + "\""));
    // Once the first closes, the port is free again.
    first.Close();
    EXPECT_EQ(second.OpenComPort(19200), "");
}

TEST_F(SerialPty, NonTerminalIsRefused) {
    zel::test::TempFolder dir;
    const std::string file = dir.File("plain");
    ASSERT_EQ(::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
    std::string why;
    EXPECT_EQ(zel::SerialTransport::Open(file, 19200, why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST_F(SerialPty, LostLineIsReported) {
    PtyLink link(pty.SlavePath());
    link.SetLog(log.Log());
    ASSERT_EQ(link.OpenComPort(19200), "");
    pty.CloseMaster();
    std::uint8_t b = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.ReadByte(b, Millis(3000)), PtyLink::WaitResult::LinkLost);
    EXPECT_LT(std::chrono::steady_clock::now() - start, Millis(1000));
}

}  // namespace
