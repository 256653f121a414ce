/*
 * Drives TZel935XXInterface against the family 1 simulator set up by Family1Fixture:
 * identification, image reads with lost ACKs, spoiled CRCs, short blocks and oversized images,
 * image writes of edge sizes, retry counts and waits, clock setting, GSM tests with result polls,
 * pass-through to internal ports, cancellation and keeping images out of the log. Faults are
 * injected through the simulator before a call, and the checks read the returned error text (empty
 * on success), the simulator's count of frames per command code, and the time elapsed on the
 * fixture's clock.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "link/Zel935xxInterface.h"
#include "tests/link/Family1Fixture.h"

namespace zel::test {
namespace {

using Sim = sim::Family1Sim;
using Bytes = std::vector<std::uint8_t>;

class Family1Test : public Family1Fixture {};

// n must not exceed the 16384 bytes of the buffer.
Bytes Head(const std::array<std::uint8_t, 16384>& buffer, std::size_t n) {
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

// Success is an empty text; type and version are filled from the device's answer.
TEST_F(Family1Test, IdentifiesTheDevice) {
    std::string type = "unchanged";
    int major = -1, minor = -1;
    EXPECT_EQ(link->GetDeviceType(type, major, minor), "");
    EXPECT_EQ(type, "ZEL93III");
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 5);
    // Identification leaves the block as the device sent it (big-endian device code).
    EXPECT_EQ(Bytes(link->DataBuffer.begin() + 7, link->DataBuffer.begin() + 11),
              Bytes({0x00, 0x01, 0x6D, 0x77}));
}

TEST_F(Family1Test, UnknownDeviceCodeLeavesTheKey) {
    // Changing byte 10, the low byte of the device code, gives a code the link does not know; the
    // call still succeeds and the caller's type is left as it was.
    device.SysInfo()[10] = 0x42;
    std::string type = "ZEL520";
    int major = 0, minor = 0;
    EXPECT_EQ(link->GetDeviceType(type, major, minor), "");
    EXPECT_EQ(type, "ZEL520");
}

// After block 2 the device does not hear the ACK and sends block 2 again; the link takes it as the
// previous block and acknowledges again, so five blocks cost six ACKs while GIMME CONFIG goes out
// once, showing a repeat does not restart the request.
TEST_F(Family1Test, ReadsAnImageWithALostAck) {
    device.ConfigImage() = Pattern(5 * 512);
    device.GetFaults().loseAckAfterBlock = 2;
    EXPECT_EQ(link->GetSysConfig(), "");
    EXPECT_EQ(Head(link->DataBuffer, 5 * 512), device.ConfigImage());
    EXPECT_EQ(link->GetImageBytesReceived(), 5u * 512);
    EXPECT_TRUE(Logged("PREVIOUS BLOCK received"));
    EXPECT_EQ(device.Count(3), 6);  // five blocks, one of them acknowledged twice
    EXPECT_EQ(device.Count(32), 1);
}

TEST_F(Family1Test, ABlockRepeatedWithoutEndEndsTheRead) {
    // A few lost ACKs in a row are a noisy line; a block sent again forever is a broken device,
    // and one that answers at once would otherwise keep the read busy for good.
    struct Row {
        int repeats;
        std::string expected;
    };
    for (const Row& row : {Row{TZel935XXInterface::kMaxBlockRepeats, ""},
                           Row{1000000, "SYS_CONFIG_GET_FAILED"}}) {
        SCOPED_TRACE(row.repeats);
        device.ConfigImage() = Pattern(3 * 512);
        device.GetFaults().loseAckAfterBlock = 1;
        device.GetFaults().loseAckTimes = row.repeats;
        const int acks = device.Count(3);
        EXPECT_EQ(link->GetSysConfig(), row.expected);
        EXPECT_LE(device.Count(3) - acks, 3 + TZel935XXInterface::kMaxBlockRepeats);
    }
}

TEST_F(Family1Test, ReportsTheBytesOfAShortImage) {
    // 700 bytes = one full block plus 188 bytes of the next; filling with 0xEE first shows the
    // request clears the buffer.
    device.ConfigImage() = Pattern(700);
    link->DataBuffer.fill(0xEE);
    EXPECT_EQ(link->GetSysConfig(), "");
    EXPECT_EQ(link->GetImageBytesReceived(), 700u);
    EXPECT_EQ(Head(link->DataBuffer, 700), device.ConfigImage());
    // The buffer was cleared by the request: nothing old behind the image.
    EXPECT_EQ(link->DataBuffer[700], 0);
    EXPECT_EQ(link->DataBuffer[16383], 0);
}

TEST_F(Family1Test, AShortBlockInsideTheImageEndsTheBytesReceived) {
    // Block 1 short leaves a gap before block 2: only what lies before the gap counts, so a
    // codec never takes the gap's zeros for the device's configuration.
    device.ConfigImage() = Pattern(3 * 512);
    device.GetFaults().shortBlock = 1;
    device.GetFaults().shortBlockLength = 100;
    EXPECT_EQ(link->GetSysConfig(), "");
    // 512 + 100 = 612: the first block whole, the short block's 100 bytes, nothing from block 2.
    EXPECT_EQ(link->GetImageBytesReceived(), 512u + 100u);
}

TEST_F(Family1Test, RecoversFromACorruptedCrcByTimeOut) {
    device.ConfigImage() = Pattern(3 * 512);
    // A block with a bad CRC is dropped and the link waits out the receive time-out, about 5 s on
    // the simulated clock, before it sends the request again.
    device.GetFaults().corruptCrcOfBlock = 1;
    EXPECT_EQ(link->GetSysConfig(), "");
    EXPECT_EQ(Head(link->DataBuffer, 3 * 512), device.ConfigImage());
    EXPECT_TRUE(Logged("Comport receive timeout"));
    EXPECT_TRUE(Logged("Wrong crc checksum in answer"));
    EXPECT_EQ(device.Count(32), 2);  // the request started over
    EXPECT_GE(Elapsed(), Millis(5000));
    EXPECT_LT(Elapsed(), Millis(6000));
}

TEST_F(Family1Test, ADeviceThatAlwaysSpoilsABlockEndsTheRead) {
    device.ConfigImage() = Pattern(3 * 512);
    device.GetFaults().corruptCrcOfBlock = 2;
    // A block spoiled on every try lets the request be sent kMaxRequestRestarts times more before
    // the read fails.
    device.GetFaults().corruptCrcTimes = 1000;
    EXPECT_EQ(link->GetSysConfig(), "SYS_CONFIG_GET_FAILED");
    EXPECT_EQ(device.Count(32), 1 + TZel935XXInterface::kMaxRequestRestarts);
}

TEST_F(Family1Test, DoneBeforeTheFirstBlockFails) {
    device.ConfigImage() = Pattern(512);
    // A DONE before any block fails the configuration read and the system information read, each
    // with its own text.
    device.GetFaults().earlyDone = true;
    EXPECT_EQ(link->GetSysConfig(), "SYS_CONFIG_GET_FAILED");
    device.GetFaults().earlyDone = true;
    EXPECT_EQ(link->GetSysInfo(), "SYS_INFO_GET_FAILED");
}

TEST_F(Family1Test, MoreBlocksThanTheBufferHoldsAreRefused) {
    // 33 blocks: block 32 lies past the buffer, is refused every time, and the buffer never
    // reports more than 16384 bytes.
    device.ConfigImage() = Pattern(16384 + 512);
    EXPECT_EQ(link->GetSysConfig(), "SYS_CONFIG_GET_FAILED");
    EXPECT_TRUE(Logged("Block beyond the data buffer in answer"));
    EXPECT_EQ(device.Count(32), 1 + TZel935XXInterface::kMaxRequestRestarts);
    EXPECT_LE(link->GetImageBytesReceived(), 16384u);
}

TEST_F(Family1Test, RetryArithmeticThreeSendsThreeWaits) {
    // A device that never answers gets three BREAK frames, each followed by a 5 s wait: 3 × 5000 =
    // 15000 ms.
    device.GetFaults().silentFrames = 1000;
    EXPECT_FALSE(link->SendBreak());
    EXPECT_EQ(device.Count(1), 3);
    EXPECT_GE(Elapsed(), Millis(15000));
    EXPECT_LT(Elapsed(), Millis(15100));
}

TEST_F(Family1Test, RetryArithmeticNaks) {
    struct Row {
        int naks;
        bool ok;
        int sends;
    };
    // START is sent at most three times: two NAKs still succeed on the third send, three NAKs
    // fail.
    for (const Row row : {Row{0, true, 1}, Row{2, true, 3}, Row{3, false, 3}}) {
        SCOPED_TRACE(row.naks);
        const int before = device.Count(2);
        device.GetFaults().nakCodes[2] = row.naks;
        EXPECT_EQ(link->StartDevice(), row.ok ? "" : "DEVICE_START_FAILED");
        EXPECT_EQ(device.Count(2) - before, row.sends);
        device.GetFaults().nakCodes[2] = 0;
    }
    EXPECT_TRUE(Logged("Answer receive retry timeout"));
}

TEST_F(Family1Test, WritesImagesOfEdgeSizes) {
    struct Row {
        std::uint32_t size;
        int blocks;
    };
    // Even an empty image sends one block, and writes go in whole blocks: 513 bytes take two;
    // 16384 take all 32. The pattern is seeded with the size so every row writes different bytes.
    for (const Row row : {Row{0, 1}, Row{512, 1}, Row{513, 2}, Row{16384, 32}}) {
        SCOPED_TRACE(row.size);
        const Bytes image = Pattern(16384, static_cast<std::uint8_t>(row.size));
        std::copy(image.begin(), image.end(), link->DataBuffer.begin());
        const int before = device.Count(5);
        EXPECT_EQ(link->UpdateSysConfig(row.size, true), "");
        EXPECT_EQ(device.Count(5) - before, row.blocks);
        // The device receives whole blocks from the link's buffer, including bytes past the given
        // size.
        EXPECT_EQ(device.ConfigImage(), Bytes(image.begin(), image.begin() + row.blocks * 512));
        EXPECT_EQ(link->GetBytesTransferred(), row.blocks * 512);
    }
}

TEST_F(Family1Test, RefusesAnImageLargerThanTheBuffer) {
    // The size is checked before anything is written to the port.
    EXPECT_EQ(link->UpdateSysConfig(16385, true), "SYS_CONFIG_UPDATE_FAILED");
    EXPECT_TRUE(fake->Written().empty());
}

TEST_F(Family1Test, NewSysRefusedThreeTimesStillSendsTheBlock) {
    // NEW SYS refused on all three sends does not stop the write: the block, UPDATE SYS and START
    // each still go out once.
    device.GetFaults().nakCodes[49] = 3;
    std::fill(link->DataBuffer.begin(), link->DataBuffer.begin() + 512, 0x33);
    EXPECT_EQ(link->UpdateSysInfo(), "");
    EXPECT_EQ(device.Count(49), 3);
    EXPECT_EQ(device.Count(5), 1);
    EXPECT_EQ(device.Count(50), 1);
    EXPECT_EQ(device.Count(2), 1);  // START
    EXPECT_EQ(device.SysInfo(), Bytes(512, 0x33));
}

TEST_F(Family1Test, CommitDependsOnTheModel) {
    // With false the link sends one unanswered PROC RESET, pauses and goes on, setting the clock's
    // time and date.
    device.GetFaults().silentOnReset = true;
    // A model that restarts without answering: one PROC RESET, a pause, success.
    EXPECT_EQ(link->UpdateSysConfig(512, false), "");
    EXPECT_EQ(device.Count(57), 1);
    EXPECT_TRUE(device.ClockTime().has_value());
    EXPECT_TRUE(device.ClockDate().has_value());
    // A model that acknowledges its reset: without the ACK the start failed.
    EXPECT_EQ(link->UpdateSysConfig(512, true), "DEVICE_START_FAILED");
    EXPECT_EQ(device.Count(57), 1 + 3);
}

// A device that restarts without a word is given its restart time before the next frame (the
// simulator records a frame that comes too early). The pause is a setting: with a device that
// restarts quicker, it runs short.
TEST_F(Family1Test, TheRestartPauseCoversTheDevicesRestart) {
    // The pause defaults to 2000 ms; the elapsed time must cover the device's restart but stay
    // within 100 ms of the pause, and the read that follows shows the device was ready.
    device.GetFaults().silentOnReset = true;
    EXPECT_EQ(link->RestartPause, Millis(2000));
    for (const Millis restart : {Millis(2000), Millis(300)}) {
        SCOPED_TRACE(restart.count());
        device.SetRestartTime(restart);
        link->RestartPause = restart;
        const SteadyTime before = clock.Now();
        EXPECT_EQ(link->UpdateSysConfig(512, false), "");
        EXPECT_GE(clock.Now() - before, restart);
        EXPECT_LT(clock.Now() - before, restart + Millis(100));
        EXPECT_EQ(link->GetSysInfo(), "");
    }
}

TEST_F(Family1Test, RejectedImage) {
    // A NAK to UPDATE CONFIG gives its own text and the device commits nothing.
    device.GetFaults().nakCodes[34] = 1;
    EXPECT_EQ(link->UpdateSysConfig(1024, true), "SYS_CONFIG_UPDATE_WRONG");
    EXPECT_EQ(device.ConfigCommits(), 0);
}

TEST_F(Family1Test, SetsTheClockInUtcPlusTheOffset) {
    using namespace std::chrono;
    // 23:30:15 UTC plus 2 hours is 01:30:15 on 6 March, so the date rolls over with the time.
    clock.SetWallNow(sys_days{year{2018} / 3 / 5} + hours(23) + minutes(30) + seconds(15));
    link->TimeOffset = 2;
    EXPECT_EQ(link->SetDeviceTime(), "");
    EXPECT_EQ(link->SetDeviceDate(), "");
    EXPECT_EQ(device.ClockTime(), (std::array<std::uint8_t, 3>{1, 30, 15}));
    EXPECT_EQ(device.ClockDate(), (std::array<std::uint8_t, 3>{6, 3, 18}));
}

TEST_F(Family1Test, GsmTestOutcomes) {
    struct Row {
        Sim::TestOutcome outcome;
        int busyPolls;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {Sim::TestOutcome::NotImplemented, 0, "NOT_IMPLEMENTED"},
        {Sim::TestOutcome::Busy, 0, "GSM_MODEM_BUSY"},
        {Sim::TestOutcome::Pass, 0, ""},
        {Sim::TestOutcome::Pass, 4, ""},
        {Sim::TestOutcome::Fail, 2, "TEST_EMAIL_FAILED"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected + "/" + std::to_string(row.busyPolls));
        device.SetTest(181, {row.outcome, row.busyPolls});
        const int starts = device.Starts();
        EXPECT_EQ(link->TestEmail(), row.expected);
        // The device is started once after every test, whatever the outcome.
        EXPECT_EQ(device.Starts() - starts, 1);  // always restarted afterwards
    }
    device.SetTest(177, {Sim::TestOutcome::Pass, 1});
    EXPECT_EQ(link->TestSms(), "");
    device.SetTest(179, {Sim::TestOutcome::Fail, 0});
    EXPECT_EQ(link->TestApnLogin(), "APN_LOGIN_FAILED");
    device.SetTest(183, {Sim::TestOutcome::Busy, 0});
    EXPECT_EQ(link->TestFtp(), "GSM_MODEM_BUSY");
}

TEST_F(Family1Test, ActualValuesAndTagList) {
    device.SetActualValues("T1=12.5;T2=3");
    EXPECT_EQ(link->GetActualValues(), "");
    // The text answer lies at the start of the buffer with a NUL after it.
    EXPECT_STREQ(reinterpret_cast<const char*>(link->DataBuffer.data()), "T1=12.5;T2=3");
    // The simulator refuses GET TAG LIST, and the link gives up after three sends.
    EXPECT_EQ(link->GetTagList(), "TAG_LIST_GET_FAILED");  // the device refuses
    EXPECT_EQ(device.Count(160), 3);
}

TEST_F(Family1Test, DeleteConfig) {
    device.ConfigImage() = Pattern(512);
    EXPECT_EQ(link->DeleteSysConfig(), "");
    EXPECT_TRUE(device.ConfigImage().empty());
}

TEST_F(Family1Test, PassThroughRoundTrip) {
    // Port 3 with settings 2 and 1; the simulator echoes what the port receives, and the clock is
    // moved 10 ms so the echo can arrive before the read.
    EXPECT_EQ(link->OpenInternalCom(3, 2, 1), "");
    EXPECT_TRUE(link->InternalComOpen);
    EXPECT_EQ(device.PassThroughPort(), 3);
    EXPECT_EQ(device.PassThroughSettings(), Bytes({2, 1}));
    const std::string at = "AT+CSQ\r";
    ASSERT_TRUE(
        link->Write(std::span(reinterpret_cast<const std::uint8_t*>(at.data()), at.size())));
    clock.Advance(Millis(10));
    std::uint8_t echo[32] = {};
    EXPECT_EQ(link->Read(echo, sizeof echo), static_cast<int>(at.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(echo), at.size()), at);
    // Opening again closes the pass-through first.
    EXPECT_EQ(link->OpenInternalCom(9, 0, 0), "");
    EXPECT_EQ(device.PassThroughPort(), 9);
    EXPECT_TRUE(device.PassThroughSettings().empty());
    link->Close();  // closes the pass-through before the link
    EXPECT_FALSE(device.InPassThrough());
    // Two closes, each followed by a start: one before port 9 opened and one from Close.
    EXPECT_EQ(device.Count(26), 2);
    EXPECT_EQ(device.Starts(), 2);
}

TEST_F(Family1Test, PassThroughNeedsACloseCode) {
    // Without a close code the pass-through could not be left, so the open is refused before any
    // byte is written.
    link->PassThroughCloseCode = 0;
    EXPECT_EQ(link->OpenInternalCom(1, 0, 0), "OPEN_INTERNAL_COM_FAILED");
    EXPECT_TRUE(fake->Written().empty());
    EXPECT_FALSE(link->InternalComOpen);
}

TEST_F(Family1Test, PassThroughPortOutOfRange) {
    // The text names the port the device lacks.
    EXPECT_EQ(link->OpenInternalCom(12, 0, 0), "INTERNAL_PORT_UNKNOWN");
    EXPECT_EQ(device.Received(), std::vector<std::uint32_t>({1}));
}

TEST_F(Family1Test, DroppedLinkFailsAtOnce) {
    device.ConfigImage() = Pattern(4 * 512);
    // A dropped link fails at once instead of waiting out time-outs.
    device.GetFaults().disconnectAfterFrames = 2;
    EXPECT_EQ(link->GetSysConfig(), "SYS_CONFIG_GET_FAILED");
    EXPECT_LT(Elapsed(), Millis(1000));
}

TEST_F(Family1Test, CancelEndsAWait) {
    device.GetFaults().silentFrames = 1000;
    // The pump hook raises the cancel flag after 1 s; the read must end within 100 ms of that.
    link->SetPump([this] {
        if (Elapsed() > Millis(1000)) cancel = true;
    });
    EXPECT_EQ(link->GetSysConfig(), "SYS_CONFIG_GET_FAILED");
    EXPECT_LT(Elapsed(), Millis(1100));
}

TEST_F(Family1Test, CancelEndsTheResultPollsOfAPromptDevice) {
    // A device that answers every poll at once never leaves the host waiting long enough to
    // look at the cancel flag inside a byte wait; the poll loop must look for itself.
    device.SetTest(177, {Sim::TestOutcome::Pass, 100000});
    // The cancel flag is raised from the fake port's tick after 500 ms; fewer than 1000 polls of
    // code 178 show the poll loop checked it.
    fake->SetTick([this] {
        if (Elapsed() > Millis(500)) cancel = true;
    });
    EXPECT_EQ(link->TestSms(), "TEST_SMS_FAILED");
    EXPECT_LT(device.Count(178), 1000);
}

TEST_F(Family1Test, RefusedCodeWritesNothing) {
    for (std::uint32_t code : {7u, 100u, 205u}) {
        // LastCode is set even for a refused code, and nothing is written.
        EXPECT_FALSE(link->SendCommand(code));
        EXPECT_EQ(link->LastCode, code);
    }
    EXPECT_TRUE(fake->Written().empty());
}

TEST_F(Family1Test, ImagesNeverReachTheLog) {
    const std::string secret = "apn-secret-PW-4711";
    // The secret sits at offset 600, inside block 1, and block 1 is also the one with the spoiled
    // CRC, so both the broken and the resent block must stay out of the log.
    Bytes image = Pattern(2 * 512);
    std::copy(secret.begin(), secret.end(), image.begin() + 600);
    device.ConfigImage() = image;
    device.SysInfo() = image;
    device.SysInfo().resize(512);
    std::copy(secret.begin(), secret.end(), device.SysInfo().begin() + 100);
    device.GetFaults().corruptCrcOfBlock = 1;  // a broken block is logged as well
    EXPECT_EQ(link->GetSysConfig(), "");
    EXPECT_EQ(link->GetSysInfo(), "");
    EXPECT_EQ(link->UpdateSysConfig(1024, true), "");
    std::copy(image.begin(), image.begin() + 512, link->DataBuffer.begin());
    EXPECT_EQ(link->UpdateSysInfo(), "");

    // Builds the secret's uppercase hex form; the first 16 digits are its first 8 bytes, enough to
    // catch a hex dump.
    std::string hexSecret;
    for (unsigned char c : secret) {
        static const char* digits = "0123456789ABCDEF";
        hexSecret += digits[c >> 4];
        hexSecret += digits[c & 15];
    }
    const std::string raw = log.Raw();
    EXPECT_EQ(raw.find(secret), std::string::npos);
    EXPECT_EQ(raw.find(hexSecret.substr(0, 16)), std::string::npos);
    // Blocks appear in the log only as their summary quoted after the event text.
    EXPECT_NE(raw.find("BLOCK send \"block 1, length 512, CRC "), std::string::npos);
    EXPECT_NE(raw.find("BLOCK received \"block 1, length 512, CRC "), std::string::npos);
}

}  // namespace
}  // namespace zel::test
