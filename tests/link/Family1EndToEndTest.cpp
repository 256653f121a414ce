// The family 1 interface against the simulator over real links: a pseudo-terminal opened as a
// serial port, and loopback TCP with the device's log-in in front.

#include <gtest/gtest.h>

#include "link/LoginDialogue.h"
#include "link/Zel935xxInterface.h"
#include "platform/TextModeFile.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/HexFixtures.h"
#include "tests/sim/HexText.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestTools.h"

namespace zel::test {
namespace {

std::vector<std::uint8_t> Image(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    return bytes;
}

// Opens the link on the log-in gate's port and logs in as the gate expects.
void OpenThroughGate(TZel935XXInterface& link, int port) {
    ScriptedPrompts prompts;
    prompts.AddLogin(std::pair<std::string, std::string>{"tech", "s3cret-pw"});
    link.OpenSettleTime = Millis(0);
    ASSERT_EQ(link.OpenIp(port), "");
    ASSERT_TRUE(NeedsLoginDialogue(1, link.LinkKind));
    ASSERT_EQ(RunLoginDialogue(link, prompts), "");
}

TEST(Family1EndToEnd, SerialOverPseudoTerminal) {
    CapturedLog log;
    std::atomic<bool> cancel{false};
    sim::Family1Sim device(sim::Family1Sim::Zel520(1, 9));
    device.ConfigImage() = Image(3601);
    auto runner = sim::SimPeerRunner::OnPty(device);
    {
        TZel935XXInterface link(runner->SlaveName(), &cancel);
        link.SetLog(log.Log());
        link.OpenSettleTime = Millis(0);
        link.PassThroughCloseCode = 27;
        ASSERT_EQ(link.OpenComPort(115200), "");
        std::string type;
        int major = 0, minor = 0;
        EXPECT_EQ(link.GetDeviceType(type, major, minor), "");
        EXPECT_EQ(type, "ZEL520");
        EXPECT_EQ(minor, 9);
        EXPECT_EQ(link.GetSysConfig(), "");
        EXPECT_EQ(link.GetImageBytesReceived(), 3601u);
        EXPECT_TRUE(std::equal(device.ConfigImage().begin(), device.ConfigImage().end(),
                               link.DataBuffer.begin()));
        // Write it back changed.
        link.DataBuffer[100] ^= 0xFF;
        EXPECT_EQ(link.UpdateSysConfig(3601, true), "");
        EXPECT_EQ(link.OpenInternalCom(2, 0, 0), "");
        link.Close();
    }
    runner->Stop();
    for (const auto& e : device.Errors()) ADD_FAILURE() << e;
    ASSERT_EQ(device.ConfigImage().size(), 8u * 512);
    EXPECT_EQ(device.ConfigImage()[100], static_cast<std::uint8_t>(Image(3601)[100] ^ 0xFF));
    EXPECT_FALSE(device.InPassThrough());
    EXPECT_EQ(device.Count(27), 1);
}

TEST(Family1EndToEnd, TcpWithLogIn) {
    CapturedLog log;
    std::atomic<bool> cancel{false};
    sim::Family1Sim device(sim::Family1Sim::Zel93III(3, 1));
    device.ConfigImage() = Image(11026);
    sim::LoginGate gate(device, {});
    auto runner = sim::SimPeerRunner::OnLoopbackTcp(gate);
    {
        TZel935XXInterface link("127.0.0.1", &cancel);
        link.SetLog(log.Log());
        OpenThroughGate(link, runner->Port());
        if (HasFatalFailure()) return;
        std::string type;
        int major = 0, minor = 0;
        EXPECT_EQ(link.GetDeviceType(type, major, minor), "");
        EXPECT_EQ(type, "ZEL93III");
        EXPECT_EQ(link.GetSysConfig(), "");
        EXPECT_EQ(link.GetImageBytesReceived(), 11026u);
        link.Close();
    }
    runner->Stop();
    for (const auto& e : gate.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(gate.Attempts(), 1);
    EXPECT_EQ(log.Raw().find("s3cret"), std::string::npos);
}

// The record memory of a device, its first `count` records filled with made-up records.
void FillRecords(sim::Family1Sim& device, std::uint32_t count) {
    sim::Family1RecordPlan plan;
    plan.records = count;
    device.Records().Normal().Fill(sim::MakeFamily1RecordText(plan));
}

std::string RecordsOnDisk(sim::Family1Sim& device, std::uint32_t first, std::uint32_t last) {
    std::string text;
    for (std::uint32_t n = first; n <= last; ++n) {
        const sim::Family1Record record = device.Records().Normal().Record(n);
        text.append(record.begin(), std::find(record.begin(), record.end(), 0));
    }
    return TextModeFile::ToDisk(text);
}

// Short device pauses, so that the link's short restart pause covers them.
void QuickBootLoader(sim::Family1Sim& device) {
    auto& pauses = device.BootLoader().GetPauses();
    pauses.restart = Millis(5);
    pauses.erase = Millis(1);
    pauses.copy = Millis(1);
}

// A download, then a hex upgrade through the boot loader, on a pty that the upgrade closes
// and reopens around each restart.
TEST(Family1EndToEnd, DownloadAndHexUpgradeOverPseudoTerminal) {
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    sim::GlobalsGuard globals;
    TempFolder folder;
    CapturedLog log;
    std::atomic<bool> cancel{false};
    sim::Family1Sim device(sim::Family1Sim::Zel520(1, 9));
    FillRecords(device, 40);
    QuickBootLoader(device);
    std::string why;
    const auto hex = sim::MakeHexFileOfSize(sim::HexFormat::IntelHex, 40000, sim::LineEnd::Lf, why);
    ASSERT_TRUE(hex) << why;
    folder.Write("fw.hex", *hex);
    device.BootLoader().ExpectFile(std::vector<std::uint8_t>(hex->begin(), hex->end()));
    auto runner = sim::SimPeerRunner::OnPty(device);
    {
        TZel935XXInterface link(runner->SlaveName(), &cancel);
        link.SetLog(log.Log());
        link.OpenSettleTime = Millis(0);
        link.RestartPause = Millis(100);
        ASSERT_EQ(link.OpenComPort(57600), "");
        EXPECT_EQ(link.DownloadData(3, 30, false, folder.File("records.txt")), "");
        EXPECT_EQ(link.UpgradeFirmware(folder.File("fw.hex"), false), "");
        // The program runs again and answers frames on the reopened port.
        EXPECT_TRUE(link.SendBreak());
        ASSERT_TRUE(link.ComHandle);
        EXPECT_EQ(link.ComHandle->GetBaudRate(), 57600);
        link.Close();
    }
    runner->Stop();
    for (const auto& e : device.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(folder.Read("records.txt"), RecordsOnDisk(device, 3, 30));
    EXPECT_EQ(device.BootLoader().Commands(), "1243");
    EXPECT_EQ(device.BootLoader().Firmware(), std::vector<std::uint8_t>(hex->begin(), hex->end()));
    // Opened once, then closed and reopened around each of the two restarts.
    const auto lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Comport open"), 3);
}

// The same through the log-in gate on loopback TCP, with the application's own upgrade by
// Ymodem: no port to close, only the pauses.
TEST(Family1EndToEnd, DownloadAndYmodemUpgradeOverTcpWithLogIn) {
    TempFolder folder;
    CapturedLog log;
    std::atomic<bool> cancel{false};
    sim::Family1Sim device(sim::Family1Sim::Zel93III(3, 1));
    FillRecords(device, 40);
    QuickBootLoader(device);
    const std::vector<std::uint8_t> firmware = Image(70000);
    folder.Write("fw.bin", std::string(firmware.begin(), firmware.end()));
    device.BootLoader().ExpectFile(firmware);
    sim::LoginGate gate(device, {});
    auto runner = sim::SimPeerRunner::OnLoopbackTcp(gate);
    {
        TZel935XXInterface link("127.0.0.1", &cancel);
        link.SetLog(log.Log());
        link.RestartPause = Millis(100);
        OpenThroughGate(link, runner->Port());
        if (HasFatalFailure()) return;
        EXPECT_EQ(link.DownloadData(0, 39, false, folder.File("records.txt")), "");
        EXPECT_EQ(link.UpgradeFirmware(folder.File("fw.bin"), true), "");
        link.Close();
    }
    runner->Stop();
    for (const auto& e : gate.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(folder.Read("records.txt"), RecordsOnDisk(device, 0, 39));
    EXPECT_EQ(device.BootLoader().Firmware(), firmware);
    EXPECT_EQ(device.BootLoader().Commands(), "");
}

}  // namespace
}  // namespace zel::test
