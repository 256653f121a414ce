// The ZEL-070 link against hand-written answers and against the device simulator: frames as
// they go out, answers as they are gathered, identification, clock, actual values, SD
// filling, the six tests and the pass-through to an internal port.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/MessageText.h"
#include "tests/link/Family4Fixture.h"
#include "tests/sim/Family4Files.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using Sim = sim::Family4Sim;

// The link on a wire whose answers the test writes itself.
class Zel070Scripted : public ::testing::Test {
protected:
    // The fake transport is built on the link's virtual clock. The raw pointer is taken before the
    // unique_ptr moves into the link, which then owns the transport.
    Zel070Scripted() {
        link.SetClock(clock);
        link.SetLog(log.Log());
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        wire = transport.get();
        link.AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
    }
    // Sends `code`, lets the answer arrive in `chunks` and gathers it.
    int Exchange(std::uint32_t code, const std::vector<Bytes>& chunks) {
        link.SendCommand(code);
        link.CommandRetries = 0;
        // Chunk i arrives 10·(i+1) ms after the send, so two chunks come at 10 and 20 ms and
        // ReceiveAnswer must join them.
        for (std::size_t i = 0; i < chunks.size(); ++i)
            wire->Deliver(chunks[i], Millis(10 * static_cast<int>(i + 1)));
        // -1 marks a failed gather and keeps it apart from the check's results 0, 6, 21 and 22.
        if (!link.ReceiveAnswer()) return -1;
        return link.ParseAnswer(false);
    }
    // Reads DataBuffer up to its first NUL, which the answer check writes behind text data.
    std::string BufferText() const {
        return std::string(reinterpret_cast<const char*>(link.DataBuffer.data()));
    }

    VirtualClock clock;
    CapturedLog log;
    TZel070Interface link{"ttyS0", nullptr};
    // Non-owning; the link owns the transport for the fixture's whole life.
    sim::FakeTransport* wire = nullptr;
};

TEST_F(Zel070Scripted, GathersEveryKindOfAnswer) {
    // Noise before SOH is dropped; an ACK may carry bytes; an answer may arrive in chunks.
    EXPECT_EQ(Exchange(164, {{0x00, 0x55, 0x04}, {1, 6, 1, 2, 4}}), 6);
    // A NAK split between its code and its EOT is joined. A 22 answering a test code is passed on
    // as 22.
    EXPECT_EQ(Exchange(164, {{1, 21}, {4}}), 21);
    EXPECT_EQ(Exchange(185, {{1, 22, 4}}), 22);
    // Text data split in mid-answer ends up whole in the buffer, NUL-terminated.
    EXPECT_EQ(Exchange(167, {{1, 'D', ';', '1'}, {'8', ';', 4}}), 6);
    EXPECT_EQ(BufferText(), "D;18;");
    // The size 1024 KiB holds an EOT byte: the answer still ends only at its last byte.
    EXPECT_EQ(Exchange(168, {{1, 55, 0, 0, 0, 0, 4}, {0, 0, 4}}), 6);
    // The filling here is 55 % of 1024 KiB. The first chunk ends in the size's 4 byte, yet
    // gathering waits for the second chunk, since the answer is complete only at ten bytes. The
    // log shows the eight data bytes in hex, 55 being 0x37.
    EXPECT_EQ(Bytes(link.DataBuffer.begin(), link.DataBuffer.begin() + 8),
              (Bytes{55, 0, 0, 0, 0, 4, 0, 0}));
    EXPECT_TRUE(log.Has("Answer received \"3700000000040000\"")) << log.Raw();
}

// A data answer to actual values leaves its text in the buffer. A bare ACK afterwards still
// returns no error text, but it empties the buffer, so the earlier values do not remain.
TEST_F(Zel070Scripted, ABareAckToActualValuesLeavesNoValues) {
    wire->Deliver(
        "\x01"
        "D;1;\x04",
        Millis(5));
    EXPECT_EQ(link.GetActualValues(), "");
    EXPECT_EQ(BufferText(), "D;1;");
    wire->Deliver(Bytes{1, 6, 4}, Millis(5));
    EXPECT_EQ(link.GetActualValues(), "");
    EXPECT_EQ(BufferText(), "");
}

// For the filling, a bare ACK is a failure, logged as no data. The buffer's first byte is zeroed
// instead of keeping the earlier 9.
TEST_F(Zel070Scripted, ABareAckToTheFillingFails) {
    wire->Deliver(Bytes{1, 9, 0, 0, 0, 0, 1, 0, 0, 4}, Millis(5));
    EXPECT_EQ(link.GetSdCardFilling(), "");
    EXPECT_EQ(link.DataBuffer[0], 9);
    wire->Deliver(Bytes{1, 6, 4}, Millis(5));
    EXPECT_EQ(link.GetSdCardFilling(), Text("SDCARD_FILLING_GET_FAILED"));
    EXPECT_TRUE(log.Has("No data in answer"));
    EXPECT_EQ(link.DataBuffer[0], 0);  // never the previous filling
}

// Refused codes still set LastCode, but nothing is written to the wire.
TEST_F(Zel070Scripted, RefusedCodeWritesNothing) {
    for (std::uint32_t code : {0u, 27u, 160u, 256u + 164u}) {
        EXPECT_FALSE(link.SendCommand(code));
        EXPECT_EQ(link.LastCode, code);
    }
    EXPECT_TRUE(wire->Written().empty());
}

// DataTo at midnight sends 0, 0, 0 for its time. The log gives the whole frame in hex, 0xA6 being
// 166.
TEST_F(Zel070Scripted, FramesOfTheWindowAndTheClock) {
    link.DataFrom = local_days{2018y / March / 5};
    link.DataTo = local_days{2018y / March / 6};
    ASSERT_TRUE(link.SendCommand(code070::DownloadData));
    EXPECT_EQ(wire->Written(), (Bytes{1, 166, 18, 3, 5, 0, 0, 0, 18, 3, 6, 0, 0, 0, 4}));
    EXPECT_TRUE(log.Has("DOWNLOAD DATA send \"01A612030500000012030600000004\"")) << log.Raw();

    // UTC plus quarter hours, across midnight; the frame is made anew at each send.
    wire->ClearWritten();
    // Wall time 23:50:30 UTC on 5 March with TimeOffset 1 (one quarter) gives 00:05:30 on 6 March,
    // so the frame names day 6.
    clock.SetWallNow(sys_days{2018y / March / 5} + 23h + 50min + 30s);
    link.TimeOffset = 1;
    ASSERT_TRUE(link.SendCommand(code070::SetDateTime));
    EXPECT_EQ(wire->Written(), (Bytes{1, 164, 18, 3, 6, 0, 5, 30, 4}));
    wire->ClearWritten();
    // -96 quarters is 24 hours back, which gives 4 March 23:50:30. The new offset takes effect at
    // once because the frame is built at each send.
    link.TimeOffset = -96;
    ASSERT_TRUE(link.SendCommand(code070::SetDateTime));
    EXPECT_EQ(wire->Written(), (Bytes{1, 164, 18, 3, 4, 23, 50, 30, 4}));
}

// --- Against the simulator ---

class Zel070Test : public Family4Fixture {};

// Each model is identified from its information file after only code 161. An unknown type (999)
// gives an empty key, yet the versions are still read and no error text is returned.
TEST(Zel070Identify, TypesAndVersions) {
    struct Row {
        Sim::Model model;
        std::uint32_t typeOverride;  // 0: the model's own
        std::string key;
        int major;
        int minor;
    };
    const std::vector<Row> rows = {
        {Sim::Zel70(2, 3), 0, "ZEL70", 2, 3},
        {Sim::Zel62(3, 14), 0, "ZEL62", 3, 14},
        {Sim::Zel70(4, 1), 999, "", 4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        Family4Link world(row.model);
        // Writes the type as a little-endian 32-bit value at offset 0 of the information file.
        if (row.typeOverride != 0) sim::PutLe32(world.device.InfoFile(), 0, row.typeOverride);
        std::string key = "before";
        int major = -1;
        int minor = -1;
        EXPECT_EQ(world.link->GetDeviceType(key, major, minor), "");
        EXPECT_EQ(key, row.key);
        EXPECT_EQ(major, row.major);
        EXPECT_EQ(minor, row.minor);
        // The information file stays in the buffer for the codec.
        EXPECT_EQ(world.link->GetFileBytesReceived(), sim::kFamily4InfoSize);
        EXPECT_EQ(world.Buffer(sim::kFamily4InfoSize), world.device.InfoFile());
        EXPECT_EQ(world.device.Received(), (std::vector<std::uint32_t>{161}));
        EXPECT_TRUE(world.Logged("YModem receive OK"));
        world.Check();
    }
}

// A 20-byte information file fails and leaves key and versions as they were. The buffer holds the
// 20 bytes followed by zeros instead of the 0xEE fill, so it is cleared before the receive.
TEST_F(Zel070Test, AShortInformationFileIdentifiesNothing) {
    device.GetFaults().infoFileLength = 20;
    link->DataBuffer.fill(0xEE);
    std::string key = "before";
    int major = -1;
    int minor = -1;
    EXPECT_EQ(link->GetDeviceType(key, major, minor), Text("SYS_INFO_GET_FAILED"));
    EXPECT_EQ(key, "before");
    EXPECT_EQ(major, -1);
    EXPECT_TRUE(Logged("Information file too short"));
    // What arrived is there, and nothing of before behind it.
    EXPECT_EQ(link->GetFileBytesReceived(), 20u);
    EXPECT_EQ(Buffer(20), Bytes(device.InfoFile().begin(), device.InfoFile().begin() + 20));
    EXPECT_EQ(Buffer(40), [&] {
        Bytes b = Buffer(20);
        b.resize(40, 0);
        return b;
    }());
}

// 23:58:07.600 UTC plus three quarters (45 minutes) is 00:43:07 on 6 March; the 600 ms are
// dropped.
TEST_F(Zel070Test, SetsTheClockInUtcPlusQuarterHours) {
    clock.SetWallNow(sys_days{2018y / March / 5} + 23h + 58min + 7s + 600ms);
    link->TimeOffset = 3;
    EXPECT_EQ(link->SetDeviceTime(), "");
    ASSERT_TRUE(device.DeviceTime());
    EXPECT_EQ(*device.DeviceTime(), (sim::Family4Time{18, 3, 6, 0, 43, 7}));
    EXPECT_TRUE(Logged("SET DATE TIME send"));
    EXPECT_TRUE(Logged("ACK received"));
}

// Extra bytes behind the ACK still count as success, at the first send.
TEST_F(Zel070Test, AnAckWithExtraBytesIsAnAck) {
    device.GetFaults().ackExtra[164] = {1, 2};
    EXPECT_EQ(link->SetDeviceTime(), "");
    EXPECT_EQ(device.Count(164), 1);
}

// Three NAKs use up all three sends. With two NAKs, the third send is taken, and its three frames
// bring the count to six.
TEST_F(Zel070Test, RetryArithmeticThreeSendsThenFailure) {
    device.GetFaults().nakFrames[164] = 3;
    EXPECT_EQ(link->SetDeviceTime(), Text("DEVICE_TIME_SET_FAILED"));
    EXPECT_EQ(device.Count(164), 3);
    EXPECT_TRUE(Logged("Answer receive retry timeout"));

    device.GetFaults().nakFrames[164] = 2;
    EXPECT_EQ(link->SetDeviceTime(), "");
    EXPECT_EQ(device.Count(164), 6);
}

// Three unanswered sends take between 15 and 16 seconds in all. The failure text joins the
// operation's text and the reason with one space.
TEST_F(Zel070Test, ASilentDeviceFailsAfterThreeTimeOuts) {
    device.GetFaults().silentFrames = 100;
    // The operation's text, then why it failed.
    EXPECT_EQ(link->GetSysInfo(),
              Text("SYS_INFO_GET_FAILED") + " " + Text("DEVICE_DID_NOT_ANSWER"));
    EXPECT_GE(Elapsed(), Millis(15000));
    EXPECT_LT(Elapsed(), Millis(16000));
}

// A dropped link ends the command within a second.
TEST_F(Zel070Test, ADroppedLinkFailsAtOnce) {
    device.GetFaults().disconnectAfterFrames = 0;
    EXPECT_EQ(link->GetSysConfig(), Text("SYS_CONFIG_GET_FAILED"));
    EXPECT_LT(Elapsed(), Millis(1000));
    EXPECT_TRUE(Logged("Connection lost"));
}

// The actual values land as a NUL-terminated string and are logged as text. The filling's two
// little-endian values land at offsets 0 and 4.
TEST_F(Zel070Test, ActualValuesAndFilling) {
    device.SetActualValues("D;180305120000;TA;1.5;RH;55;");
    EXPECT_EQ(link->GetActualValues(), "");
    EXPECT_STREQ(reinterpret_cast<const char*>(link->DataBuffer.data()),
                 "D;180305120000;TA;1.5;RH;55;");
    EXPECT_TRUE(Logged("Answer received \"D;180305120000;TA;1.5;RH;55;\""));

    device.SetSdFilling(37, 1024);
    EXPECT_EQ(link->GetSdCardFilling(), "");
    EXPECT_EQ(sim::Le32At(Buffer(8), 0), 37u);
    EXPECT_EQ(sim::Le32At(Buffer(8), 4), 1024u);

    // One NAK costs a second send, so the count of 168 goes from 1 to 3.
    device.GetFaults().nakFrames[168] = 1;
    device.SetSdFilling(12, 491520);
    EXPECT_EQ(link->GetSdCardFilling(), "");
    EXPECT_EQ(sim::Le32At(Buffer(8), 4), 491520u);
    EXPECT_EQ(device.Count(168), 3);
}

// Each row pairs a test code with the member that runs it, called through a member pointer. After
// a pass and a fail, the device has seen both the test code and its poll (code plus one) twice.
TEST_F(Zel070Test, TestOutcomes) {
    struct Row {
        std::uint32_t code;
        std::string (TZel070Interface::*run)();
        const char* key;
    };
    const std::vector<Row> rows = {
        {177, &TZel070Interface::TestSms, "TEST_SMS_FAILED"},
        {179, &TZel070Interface::TestApnLogin, "APN_LOGIN_FAILED"},
        {181, &TZel070Interface::TestEmail, "TEST_EMAIL_FAILED"},
        {183, &TZel070Interface::TestFtp, "TEST_FTP_FAILED"},
        {185, &TZel070Interface::TestTcp, "TEST_TCP_FAILED"},
        {187, &TZel070Interface::TestNtp, "TEST_NTP_FAILED"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // ACK, busy three times, ACK: passed.
        device.SetTest(row.code, {Sim::TestOutcome::Pass, 3});
        EXPECT_EQ((link.get()->*row.run)(), "");
        // ACK, then NAK to the poll: failed.
        device.SetTest(row.code, {Sim::TestOutcome::Fail, 0});
        EXPECT_EQ((link.get()->*row.run)(), Text(row.key));
        EXPECT_EQ(device.Count(row.code), 2);
        EXPECT_EQ(device.Count(row.code + 1), 2);
    }
    // A test the device refuses is asked three times.
    device.SetTest(177, {Sim::TestOutcome::Refused, 0});
    // A refused test is sent three times and never polled: 177 goes from 2 to 5 while 178 stays at
    // 2. The poll's hex, 01B204, must be absent from the log.
    EXPECT_EQ(link->TestSms(), Text("TEST_SMS_FAILED"));
    EXPECT_EQ(device.Count(177), 5);
    EXPECT_EQ(device.Count(178), 2);
    EXPECT_EQ(log.Raw().find("01B204"), std::string::npos);  // polls are not logged
}

// The device would stay busy for 1000 answers. The pump sets cancel once a poll was seen and two
// seconds have passed, and the test must end failed in under five seconds.
TEST_F(Zel070Test, CancelEndsATestWhileTheDeviceIsBusy) {
    device.SetTest(177, {Sim::TestOutcome::Pass, 1000});
    pump = [this] {
        if (device.Count(178) > 0 && Elapsed() > Millis(2000)) cancel = true;
    };
    EXPECT_EQ(link->TestSms(), Text("TEST_SMS_FAILED"));
    EXPECT_LT(Elapsed(), Millis(5000));
}

// Port 2 is sent as code 50 (MODEM REDIRECT). In the logged hex, setting 3 appears as 03 00 and
// baud 9600 as 80 25 00 00.
TEST_F(Zel070Test, PassThroughRoundTrip) {
    EXPECT_EQ(link->OpenInternalCom(2, 9600, 3), "");
    EXPECT_TRUE(link->InternalComOpen);
    ASSERT_TRUE(device.PassThrough());
    EXPECT_EQ(device.PassThrough()->port, 2);
    EXPECT_TRUE(device.PassThrough()->withSettings);
    EXPECT_EQ(device.PassThrough()->setting, 3);
    EXPECT_EQ(device.PassThrough()->baud, 9600);
    EXPECT_TRUE(Logged("MODEM REDIRECT send \"013203008025000004\""));

    // The link now carries the internal port's bytes.
    const Bytes at = {'A', 'T', '\r'};
    ASSERT_TRUE(link->Write(at, true));
    Bytes echoed;
    std::uint8_t byte = 0;
    // Reads until three bytes have come or a 100 ms byte wait runs out; the device's loopback
    // returns what it saw.
    while (echoed.size() < 3 &&
           link->ReadByte(byte, Millis(100)) == TZelInterface::WaitResult::Ready)
        echoed.push_back(byte);
    EXPECT_EQ(echoed, at);

    // Closing sends the single byte 26, logged as 1A.
    EXPECT_EQ(link->CloseInternalCom(), "");
    EXPECT_FALSE(link->InternalComOpen);
    EXPECT_FALSE(device.PassThrough());
    EXPECT_EQ(device.Loopback().Seen(), at);
    EXPECT_TRUE(Logged("CLOSE COM DIRECT send \"1A\""));

    // Settings of 0 baud send none; a second open closes the first.
    EXPECT_EQ(link->OpenInternalCom(1, 0, 3), "");
    EXPECT_FALSE(device.LastRedirect()->withSettings);
    EXPECT_EQ(link->OpenInternalCom(3, 0, 0), "");
    EXPECT_EQ(device.LastRedirect()->port, 3);
    EXPECT_EQ(device.Count(26), 2);
    // Close ends the pass-through before it lets the transport go.
    link->Close();
    // Close() sends a third 26, since the pass-through was still open.
    EXPECT_EQ(device.Count(26), 3);
    EXPECT_FALSE(device.PassThrough());
}

TEST_F(Zel070Test, PassThroughRefusals) {
    // No pass-through open: closing sends nothing.
    EXPECT_EQ(link->CloseInternalCom(), "");
    // Only ports 1 to 3 are accepted; 0, 4 and -1 are refused before anything is written.
    for (int port : {0, 4, -1})
        EXPECT_EQ(link->OpenInternalCom(port, 0, 0), Text("INTERNAL_PORT_UNKNOWN"));
    EXPECT_TRUE(wire->Written().empty());

    // Three NAKs to the redirect use up its sends and leave the pass-through closed.
    device.GetFaults().nakFrames[49] = 3;
    EXPECT_EQ(link->OpenInternalCom(1, 0, 0), Text("OPEN_INTERNAL_COM_FAILED"));
    EXPECT_FALSE(link->InternalComOpen);

    EXPECT_EQ(link->OpenInternalCom(1, 0, 0), "");
    device.GetFaults().silentFrames = 10;
    // A close the device does not answer reports a failure, yet InternalComOpen is still cleared.
    EXPECT_EQ(link->CloseInternalCom(), Text("CLOSE_INTERNAL_COM_FAILED"));
    EXPECT_FALSE(link->InternalComOpen);
}

// A device behind the internal port answers what the program says.
class ModemPort final : public sim::SimPeer {
public:
    // Keeps every byte heard, and after each chunk that leaves the text ending in a carriage
    // return it sends OK 2 ms later.
    void OnBytes(std::span<const std::uint8_t> bytes) override {
        heard.append(bytes.begin(), bytes.end());
        if (heard.ends_with("\r")) Send("\r\nOK\r\n", Millis(2));
    }
    std::string heard;
};

TEST_F(Zel070Test, APeerPluggedIntoTheInternalPortAnswers) {
    ModemPort modem;
    device.AttachInternalPort(2, &modem);
    ASSERT_EQ(link->OpenInternalCom(2, 0, 0), "");
    const std::string command = "AT+CSQ\r";
    ASSERT_TRUE(link->Write(Bytes(command.begin(), command.end())));
    std::string answer;
    std::uint8_t byte = 0;
    // Reads until OK and its line ending have arrived or a 100 ms byte wait runs out.
    while (!answer.ends_with("OK\r\n") &&
           link->ReadByte(byte, Millis(100)) == TZelInterface::WaitResult::Ready)
        answer.push_back(static_cast<char>(byte));
    EXPECT_EQ(answer, "\r\nOK\r\n");
    EXPECT_EQ(modem.heard, command);
    EXPECT_EQ(link->CloseInternalCom(), "");
    // Passing nullptr unplugs the local peer before it goes out of scope.
    device.AttachInternalPort(2, nullptr);
}

}  // namespace
}  // namespace zel::test
