/*
 * Tests TZelInterface, the base of the device links. They cover its no-op defaults, serial
 * port-name prefixing, the order in which Close releases a link, and byte waits on a virtual clock
 * with pumping and cancel. They also cover settling the line after a failed transfer and the open,
 * write and baud-rate failure paths. JournalTransport and JournalModem append to a shared Journal
 * when released, so the order of Close's steps can be compared as one vector. TestInterface
 * records the family close and exposes the protected waits. FakeLinkFixture attaches a
 * FakeTransport on a VirtualClock, and a ScriptedPeer can drive it, so long timeouts take no real
 * time. Tests that set the global BaudRate hold a GlobalsGuard.
 */
#include <gtest/gtest.h>

#include "link/LinkGlobals.h"
#include "link/ZelInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/ScriptedPeer.h"

namespace {

using zel::Millis;
using zel::sim::FakeTransport;
using zel::sim::PeerScript;
using zel::sim::ScriptedPeer;

// Records the order in which the parts of a link are released.
struct Journal {
    // Tests compare the whole vector, so both the order and the count of entries matter.
    std::vector<std::string> events;
};

// Stands in for a serial or socket transport: Write succeeds and Read returns 0 only while open,
// Read returns -1 after close, and WaitReadable reports true only once closed.
class JournalTransport final : public zel::Transport {
public:
    JournalTransport(Journal& j, std::string name, bool closeOk = true)
        : j_(j), name_(std::move(name)), closeOk_(closeOk) {}
    bool IsOpen() const override { return open_; }
    bool Write(std::span<const std::uint8_t>, Millis) override { return open_; }
    std::ptrdiff_t Read(std::span<std::uint8_t>) override { return open_ ? 0 : -1; }
    bool WaitReadable(Millis) override { return !open_; }
    void Purge() override {}
    void Close() override { CloseChecked(); }
    // Only the first close of an open transport adds an entry, because open_ is cleared here;
    // later calls add nothing but still return closeOk_, which lets a test fake a failed close.
    bool CloseChecked() override {
        if (open_) j_.events.push_back(name_ + " closed");
        open_ = false;
        return closeOk_;
    }

private:
    Journal& j_;
    std::string name_;
    bool closeOk_;
    bool open_ = true;
};

class JournalModem final : public zel::ModemCall {
public:
    explicit JournalModem(Journal& j) : j_(j) {}
    // Each call adds an entry, so a repeated hang-up would show up twice in the journal.
    void HangUp() override { j_.events.push_back("modem hung up"); }

private:
    Journal& j_;
};

// A family stand-in: records its pass-through close and exposes the waits.
class TestInterface : public TZelInterface {
public:
    // The journal pointer may be null, as the fixture passes it; CloseInternalCom checks before
    // recording.
    TestInterface(Journal* j, const std::atomic<bool>* cancel)
        : TZelInterface("ttyTEST", cancel), j_(j) {}
    // Returns non-empty text; the Close tests check only the journal and log, not what Close does
    // with this result.
    std::string CloseInternalCom() override {
        if (j_) j_->events.push_back("internal com closed");
        return "ignored";
    }
    using TZelInterface::ReadByte;
    using TZelInterface::WaitForInput;
    using TZelInterface::WaitMode;
    using TZelInterface::WaitResult;

private:
    Journal* j_;
};

// With no transport attached, every operation returns empty text, GetDeviceType leaves its
// out-parameters as given, and Read returns 0 bytes.
TEST(ZelInterface, BaseOperationsDoNothingAndSucceed) {
    TZelInterface link("COM1", nullptr);
    std::string type = "keep";
    int major = 7, minor = 9;
    EXPECT_EQ(link.GetDeviceType(type, major, minor), "");
    EXPECT_EQ(type, "keep");
    EXPECT_EQ(major, 7);
    EXPECT_EQ(minor, 9);
    EXPECT_EQ(link.DeleteSysConfig(), "");
    EXPECT_EQ(link.UpgradeFirmware("x.bin", true), "");
    EXPECT_EQ(link.OpenInternalCom(1, 2, 3), "");
    EXPECT_EQ(link.CloseInternalCom(), "");
    EXPECT_EQ(link.LinkKind, 0);
    EXPECT_FALSE(link.InternalComOpen);
    EXPECT_EQ(link.RxBuffer.size(), 528u);
    EXPECT_EQ(link.DataBuffer.size(), 16384u);
    std::uint8_t b[4];
    EXPECT_EQ(link.Read(b, 4), 0);  // no link
}

// Only a bare name gains "/dev/"; a name already under /dev, including a by-id path, and the empty
// string pass through unchanged.
TEST(ZelInterface, NormalisePortNameOnlyPrefixesBareSerialNames) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"ttyS10", "/dev/ttyS10"},
        {"/dev/ttyACM1", "/dev/ttyACM1"},
        {"/dev/serial/by-id/usb-FTDI-if00", "/dev/serial/by-id/usb-FTDI-if00"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TZelInterface::NormalisePortName(c.in), c.out) << c.in;
}

// A failed OpenIp hands PortName to the tcp factory as it is, and neither failed open rewrites
// PortName; the log lines quote the host or the dialled number.
TEST(ZelInterface, HostAndModemNamesAreNeverChanged) {
    zel::test::CapturedLog log;
    std::string seenHost;
    TZelInterface link("COMSERVER", nullptr);
    link.SetLog(log.Log());
    link.OpenSettleTime = Millis(0);
    zel::TransportFactory f;
    f.tcp = [&](const std::string& host, int, Millis, const zel::WaitHooks&, zel::Clock&,
                std::string& why) -> std::unique_ptr<zel::Transport> {
        seenHost = host;
        why = "refused";
        return nullptr;
    };
    link.SetTransportFactory(f);
    EXPECT_EQ(link.OpenIp(5000), "OPEN_IP_FAILED");
    EXPECT_EQ(seenHost, "COMSERVER");
    EXPECT_EQ(link.PortName, "COMSERVER");
    EXPECT_EQ(link.OpenModem("0123"), "DIAL_MODEM_FAILED");
    EXPECT_EQ(link.PortName, "COMSERVER");
    EXPECT_TRUE(log.Has("Could not open IP connection \"COMSERVER\""));
    EXPECT_TRUE(log.Has("Could not open modem connection \"0123\""));
}

// Close always calls the family's CloseInternalCom first, then releases one transport: the modem
// if present, else the serial handle, else the socket; each row lists the expected journal.
TEST(ZelInterface, CloseCallsInternalComThenExactlyOneTransport) {
    struct Case {
        bool modem, serial, socket;
        std::vector<std::string> expected;
        std::string logLine;
    } cases[] = {
        {true,
         true,
         true,
         {"internal com closed", "modem hung up", "serial closed"},
         "Modem connection closed"},
        {false, true, true, {"internal com closed", "serial closed"}, "Comport closed"},
        {false, false, true, {"internal com closed", "socket closed"}, "IP connection closed"},
        {false, false, false, {"internal com closed"}, ""},
    };
    for (const Case& c : cases) {
        Journal j;
        zel::test::CapturedLog log;
        TestInterface link(&j, nullptr);
        link.SetLog(log.Log());
        if (c.serial) link.ComHandle = std::make_unique<JournalTransport>(j, "serial");
        if (c.socket) link.Socket = std::make_unique<JournalTransport>(j, "socket");
        if (c.modem) link.ModemLink = std::make_unique<JournalModem>(j);
        link.Close();
        EXPECT_EQ(j.events, c.expected);
        // ModemLink is reset by every Close, whether or not a modem was attached.
        EXPECT_EQ(link.ModemLink, nullptr);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(log.Has(c.logLine)) << c.logLine;
        }
        // Idempotent: a second Close only asks the family again.
        j.events.clear();
        link.Close();
        // With a socket plus a modem or serial handle, the first Close leaves the socket alone,
        // the second closes it, and only the third reaches the end state checked below.
        if (c.socket && (c.modem || c.serial)) {
            // The socket was the one transport not closed the first time.
            EXPECT_EQ(j.events, (std::vector<std::string>{"internal com closed", "socket closed"}));
            j.events.clear();
            link.Close();
        }
        EXPECT_EQ(j.events, std::vector<std::string>{"internal com closed"});
        EXPECT_EQ(link.ComHandle, nullptr);
        EXPECT_EQ(link.Socket, nullptr);
    }
}

// The transport is released on destruction, but the journal lacks "internal com closed".
TEST(ZelInterface, DestructorReleasesTheLinkWithoutTheFamilyClose) {
    Journal j;
    {
        TestInterface link(&j, nullptr);
        link.SetLog(zel::CommunicationLog::Default());
        link.ComHandle = std::make_unique<JournalTransport>(j, "serial");
    }
    // The family's override is gone inside the base destructor.
    EXPECT_EQ(j.events, std::vector<std::string>{"serial closed"});
}

// A CloseChecked that returns false is both logged and sent to the global link notifier; the
// handle is dropped anyway.
TEST(ZelInterface, FailedSerialCloseIsLoggedAndNotified) {
    Journal j;
    zel::test::CapturedLog log;
    std::vector<std::string> notes;
    zel::SetLinkNotify([&](const std::string& m) { notes.push_back(m); });
    {
        TZelInterface link("ttyX", nullptr);
        link.SetLog(log.Log());
        link.ComHandle = std::make_unique<JournalTransport>(j, "serial", false);
        link.Close();
        EXPECT_EQ(link.ComHandle, nullptr);
    }
    // The notifier is global and its lambda captures the local notes vector, so it is cleared
    // before that vector goes out of scope.
    zel::SetLinkNotify(nullptr);
    EXPECT_EQ(notes, std::vector<std::string>{"Could not close comport"});
    EXPECT_TRUE(log.Has("Could not close comport"));
}

// Each PumpMessages call runs the pump and then returns the cancel flag's value; with no flag it
// returns false.
TEST(ZelInterface, PumpMessagesPumpsAndReportsTheCancelFlag) {
    std::atomic<bool> cancel{false};
    TZelInterface link("x", &cancel);
    int pumps = 0;
    link.SetPump([&] { ++pumps; });
    EXPECT_FALSE(link.PumpMessages());
    cancel = true;
    EXPECT_TRUE(link.PumpMessages());
    EXPECT_EQ(pumps, 2);
    EXPECT_TRUE(cancel);  // never cleared by the interface
    TZelInterface noFlag("x", nullptr);
    EXPECT_FALSE(noFlag.PumpMessages());
}

// clock and cancel are declared before link, so they are built before it and destroyed after it,
// as link keeps pointers to both.
struct FakeLinkFixture : ::testing::Test {
    zel::VirtualClock clock;
    std::atomic<bool> cancel{false};
    zel::test::CapturedLog log;
    TestInterface link{nullptr, &cancel};
    FakeTransport* fake = nullptr;

    void SetUp() override {
        auto t = std::make_unique<FakeTransport>(clock);
        // The link takes ownership of the transport in AttachTransport; fake stays a borrowed
        // pointer for delivering input and failing writes.
        fake = t.get();
        link.SetClock(clock);
        link.SetLog(log.Log());
        link.AttachTransport(std::move(t), TZelInterface::kLinkSerial);
    }
};

// A 5000 ms ReadByte with no input moves the virtual clock by at least 5000 ms and less than 5100
// ms, while under two real seconds pass.
TEST_F(FakeLinkFixture, IdleTimeOutCostsNoRealTime) {
    const auto realStart = std::chrono::steady_clock::now();
    const auto start = clock.Now();
    std::uint8_t b = 0;
    EXPECT_EQ(link.ReadByte(b, Millis(5000)), TestInterface::WaitResult::TimedOut);
    EXPECT_GE(clock.Now() - start, Millis(5000));
    EXPECT_LT(clock.Now() - start, Millis(5100));
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(2));
}

// The peer answers 4900 ms after PING, 100 ms before the 5000 ms deadline, so the first ReadByte
// returns Ready with 'O' and the next one returns 'K'.
TEST_F(FakeLinkFixture, ReadByteTakesAnAnswerThatArrivesInTime) {
    ScriptedPeer peer(PeerScript().Expect("PING\r").Send("OK", Millis(4900)));
    zel::sim::RunOnFake(peer, *fake);
    ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("PING\r"), 5));
    std::uint8_t b = 0;
    ASSERT_EQ(link.ReadByte(b, Millis(5000)), TestInterface::WaitResult::Ready);
    EXPECT_EQ(b, 'O');
    ASSERT_EQ(link.ReadByte(b, Millis(5000)), TestInterface::WaitResult::Ready);
    EXPECT_EQ(b, 'K');
    EXPECT_TRUE(peer.Done()) << peer.Error();
}

// The pump sets cancel on its third call, so the default wait returns Cancelled within 100 virtual
// ms instead of 5000.
TEST_F(FakeLinkFixture, CancelEndsTheWaitButOnlyWhenAsked) {
    int pumps = 0;
    link.SetPump([&] {
        if (++pumps == 3) cancel = true;
    });
    const auto start = clock.Now();
    std::uint8_t b = 0;
    EXPECT_EQ(link.ReadByte(b, Millis(5000)), TestInterface::WaitResult::Cancelled);
    EXPECT_LT(clock.Now() - start, Millis(100));
    // The connect-style wait pumps without looking at the flag; the GSM-style one neither.
    pumps = 0;
    // cancel is still true here, yet PumpOnly runs the pump and times out after 200 ms, because
    // that mode never checks the flag.
    EXPECT_EQ(link.ReadByte(b, Millis(200), TestInterface::WaitMode::PumpOnly),
              TestInterface::WaitResult::TimedOut);
    EXPECT_GT(pumps, 0);
    pumps = 0;
    // NoPump never runs the pump, so the counter stays 0.
    EXPECT_EQ(link.ReadByte(b, Millis(200), TestInterface::WaitMode::NoPump),
              TestInterface::WaitResult::TimedOut);
    EXPECT_EQ(pumps, 0);
}

// After the peer drops the line, the next wait returns LinkLost within 100 ms rather than waiting
// out its 5000 ms, and LinkLost() reports it.
TEST_F(FakeLinkFixture, DroppedLinkEndsTheWaitAtOnce) {
    ScriptedPeer peer(PeerScript().Expect("A").Send("x", Millis(10)).Drop());
    zel::sim::RunOnFake(peer, *fake);
    ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("A"), 1));
    std::uint8_t b = 0;
    EXPECT_EQ(link.ReadByte(b, Millis(5000)), TestInterface::WaitResult::Ready);
    const auto start = clock.Now();
    EXPECT_EQ(link.ReadByte(b, Millis(5000)), TestInterface::WaitResult::LinkLost);
    EXPECT_LT(clock.Now() - start, Millis(100));
    EXPECT_TRUE(link.LinkLost());
}

// Write with keepInput true leaves the 5 stale bytes readable; a plain Write purges them first, so
// the next Read gets 0.
TEST_F(FakeLinkFixture, WritePurgesUnreadInputUnlessToldToKeepIt) {
    fake->Deliver("stale");
    const std::uint8_t cmd[] = {'C'};
    ASSERT_TRUE(link.Write(cmd, 1, /*keepInput=*/true));
    std::uint8_t buf[16];
    EXPECT_EQ(link.Read(buf, 16), 5);
    fake->Deliver("stale");
    ASSERT_TRUE(link.Write(cmd, 1));
    EXPECT_EQ(link.Read(buf, 16), 0);
}

// One row of settling the line: whether a failure marked it, what the device says after the
// program gave up (text, and its delay after the previous part), how long the settle takes
// and what it logs.
struct SettleCase {
    const char* name;
    bool marked;
    std::vector<std::pair<std::string, int>> late;
    Millis minTime;
    Millis maxTime;
    std::vector<std::string> logged;
    std::size_t leftUnread;
};

// With a 1000 ms quiet time and a 5000 ms drain cap: a chunk at 300 ms settles at 1300; chunks at
// 100, 1000 and 1900 settle at 2900; for 20 bytes every 600 ms, the cap stops at 5000 after 8
// bytes, leaving 12.
TEST_F(FakeLinkFixture, SettlingTheLineAfterAFailure) {
    link.LateAnswerQuietTime = Millis(1000);
    link.LateAnswerDrainLimit = Millis(5000);
    std::vector<std::pair<std::string, int>> chatter(20, {"x", 600});
    const std::vector<SettleCase> rows = {
        {"unmarked: nothing is read", false, {{"\x01\x15\x04", 0}}, Millis(0), Millis(0), {}, 3},
        {"quiet at once", true, {}, Millis(1000), Millis(1050), {}, 0},
        {"a late NAK", true, {{"\x01\x15\x04", 300}}, Millis(1300), Millis(1350),
         {"Late input discarded \"011504\""}, 0},
        {"a late ACK in parts", true, {{"\x01", 100}, {"\x06", 900}, {"\x04", 900}},
         Millis(2900), Millis(2950), {"Late input discarded \"010604\""}, 0},
        {"a device that never stops", true, chatter, Millis(5000), Millis(5050),
         {"Late input discarded \"7878787878787878\"", "Line not quiet after a failed transfer"},
         12},
    };
    for (const SettleCase& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t linesBefore = log.Lines().size();
        // Clears input left by the previous row so each row starts empty.
        link.PurgeInput();
        if (row.marked) link.MarkLineUnsettled();
        Millis at(0);
        for (const auto& [text, delay] : row.late) {
            // Delays accumulate, so each chunk's delay counts from the chunk before it.
            at += Millis(delay);
            fake->Deliver(text, at);
        }
        const auto start = clock.Now();
        link.SettleLine();
        const auto took = clock.Now() - start;
        EXPECT_GE(took, row.minTime);
        EXPECT_LE(took, row.maxTime);
        EXPECT_FALSE(link.LineUnsettled());
        const std::vector<std::string> lines = log.Lines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore),
                                           lines.end()),
                  row.logged);
        // What the device says later stays for the next frame.
        clock.Advance(Millis(60000));
        std::uint8_t buffer[64];
        EXPECT_EQ(static_cast<std::size_t>(link.Read(buffer, 64)), row.leftUnread);
    }
}

// A cancel raised by the pump ends the settle within 100 ms, and the "not quiet" warning is not
// logged for a cancelled settle.
TEST_F(FakeLinkFixture, ACancelEndsTheSettleAtOnce) {
    link.SetPump([&] { cancel = true; });
    link.MarkLineUnsettled();
    fake->Deliver("\x01\x15\x04", Millis(300));
    const auto start = clock.Now();
    link.SettleLine();
    EXPECT_LT(clock.Now() - start, Millis(100));
    EXPECT_FALSE(log.Has("Line not quiet after a failed transfer"));
}

TEST_F(FakeLinkFixture, FailedWriteIsLogged) {
    // Makes exactly one write fail, which Write reports as false and logs.
    fake->FailWrites(1);
    const std::uint8_t cmd[] = {'C'};
    EXPECT_FALSE(link.Write(cmd, 1));
    EXPECT_TRUE(log.Has("Could not write to comport"));
}

TEST(ZelInterface, WriteWithoutLinkFails) {
    zel::test::CapturedLog log;
    TZelInterface link("x", nullptr);
    link.SetLog(log.Log());
    const std::uint8_t cmd[] = {'C'};
    EXPECT_FALSE(link.Write(cmd, 1));
    EXPECT_TRUE(log.Has("Could not write to comport"));
}

// One thread increments BytesTransferred while this one polls it; each value read must be no
// smaller than the last, and the loop ends once it reaches 1000.
TEST(ZelInterface, ProgressCountersAreReadableFromAnotherThread) {
    TZelInterface link("x", nullptr);
    link.TotalBytes = 1000;
    std::thread writer([&] {
        for (int i = 0; i < 1000; ++i) link.BytesTransferred += 1;
    });
    int last = 0;
    while (last < 1000) {
        int now = link.GetBytesTransferred();
        EXPECT_GE(now, last);
        last = now;
    }
    writer.join();
    EXPECT_EQ(link.GetTotalBytes(), 1000);
}

TEST(ZelInterface, ChangeBaudrateOnNonSerialLinksDoesNothing) {
    // The guard restores ::BaudRate, which this test overwrites.
    zel::sim::GlobalsGuard globals;
    zel::VirtualClock clock;
    zel::test::CapturedLog log;
    // On modem and TCP links ChangeBaudrate returns empty text, leaves ::BaudRate at 1234 and logs
    // neither success nor failure.
    for (int kind : {TZelInterface::kLinkModem, TZelInterface::kLinkTcp}) {
        TZelInterface link("x", nullptr);
        link.SetLog(log.Log());
        link.AttachTransport(std::make_unique<FakeTransport>(clock), kind);
        ::BaudRate = 1234;
        EXPECT_EQ(link.ChangeBaudrate(9600), "");
        EXPECT_EQ(::BaudRate, 1234);
    }
    EXPECT_FALSE(log.Has("Baudrate changed"));
    EXPECT_FALSE(log.Has("Could not change baudrate"));
}

TEST(ZelInterface, ChangeBaudrateWithoutAPortFails) {
    zel::test::CapturedLog log;
    TZelInterface link("x", nullptr);
    link.SetLog(log.Log());
    // With no port attached, the change fails with its error text and a log line.
    EXPECT_EQ(link.ChangeBaudrate(9600), "BAUDRATE_CHANGE_FAILED");
    EXPECT_TRUE(log.Has("Could not change baudrate"));
}

// The first connect is refused, which leaves Socket null and LinkKind 0. The second connects, sets
// kind 2 and waits 2000 virtual ms. The third finds the link open and does not connect. After the
// transport closes, the fourth connects again, making three attempts.
TEST(ZelInterface, FailedOpenIsReleasedAndNeverReportedOpenLater) {
    zel::VirtualClock clock;
    zel::test::CapturedLog log;
    TZelInterface link("127.0.0.1", nullptr);
    link.SetLog(log.Log());
    link.SetClock(clock);
    int attempts = 0;
    FakeTransport* last = nullptr;
    zel::TransportFactory f;
    f.tcp = [&](const std::string&, int, Millis, const zel::WaitHooks&, zel::Clock&,
                std::string& why) -> std::unique_ptr<zel::Transport> {
        if (++attempts == 1) {
            why = "connect: Connection refused";
            return nullptr;
        }
        auto t = std::make_unique<FakeTransport>(clock);
        last = t.get();
        return t;
    };
    link.SetTransportFactory(f);
    EXPECT_EQ(link.OpenIp(1), "OPEN_IP_FAILED");
    EXPECT_EQ(link.Socket, nullptr);
    EXPECT_EQ(link.LinkKind, 0);  // a failed open leaves the kind
    const auto before = clock.Now();
    EXPECT_EQ(link.OpenIp(1), "");
    EXPECT_EQ(link.LinkKind, 2);
    EXPECT_EQ(clock.Now() - before, Millis(2000));  // quiet time after the open
    EXPECT_EQ(link.OpenIp(1), "");                  // already open: no second connect
    EXPECT_EQ(attempts, 2);
    last->Close();                  // the link died
    EXPECT_EQ(link.OpenIp(1), "");  // so it is made again
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(log.Has("connect: Connection refused \"127.0.0.1\""));
    EXPECT_TRUE(log.Has("IP connection open \"127.0.0.1\""));
}

// OpenComPort stores the rate in ::BaudRate even though the open fails, passes the /dev-prefixed
// path to the factory, and appends the factory's reason and a period to "OPEN_COM_FAILED: ".
TEST(ZelInterface, OpenComPortStoresTheRateFirstAndNormalisesTheName) {
    zel::sim::GlobalsGuard globals;
    zel::VirtualClock clock;
    zel::test::CapturedLog log;
    TZelInterface link("ttyNONE", nullptr);
    link.SetLog(log.Log());
    link.SetClock(clock);
    std::string opened;
    zel::TransportFactory f;
    f.serial = [&](const std::string& path, int,
                   std::string& why) -> std::unique_ptr<zel::Transport> {
        opened = path;
        why = "open: No such file or directory";
        return nullptr;
    };
    link.SetTransportFactory(f);
    EXPECT_EQ(link.OpenComPort(57600), "OPEN_COM_FAILED: open: No such file or directory.");
    EXPECT_EQ(::BaudRate, 57600);
    EXPECT_EQ(opened, "/dev/ttyNONE");
    EXPECT_EQ(link.ComHandle, nullptr);
    EXPECT_TRUE(log.Has("Could not open comport \"/dev/ttyNONE\""));
}

}  // namespace
