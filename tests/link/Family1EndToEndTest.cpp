// The family 1 interface against the simulator over real links: a pseudo-terminal opened as a
// serial port, and loopback TCP with the device's log-in in front.

#include <gtest/gtest.h>

#include "link/LoginDialogue.h"
#include "link/Zel935xxInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeerRunner.h"

namespace zel::test {
namespace {

std::vector<std::uint8_t> Image(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    return bytes;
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
    ScriptedPrompts prompts;
    prompts.AddLogin(std::pair<std::string, std::string>{"tech", "s3cret-pw"});
    {
        TZel935XXInterface link("127.0.0.1", &cancel);
        link.SetLog(log.Log());
        link.OpenSettleTime = Millis(0);
        ASSERT_EQ(link.OpenIp(runner->Port()), "");
        ASSERT_TRUE(NeedsLoginDialogue(1, link.LinkKind));
        ASSERT_EQ(RunLoginDialogue(link, prompts), "");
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

}  // namespace
}  // namespace zel::test
