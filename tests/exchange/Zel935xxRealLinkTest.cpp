// Reading and writing a configuration as a user would with zelsim: the document's own Connect
// on a real pseudo-terminal, and on loopback TCP through the device's log-in.

#include <gtest/gtest.h>

#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family1World.h"
#include "tests/sim/ServedInThread.h"

namespace zel::test {
namespace {

using sim::Family1Sim;

class Served : public Family1World {
public:
    explicit Served(std::unique_ptr<sim::SimServer> s) : serving(std::move(s)) {
        DeviceSideHooks hooks;
        hooks.Prompts = &prompts;
        hooks.Log = &log.Log();
        hooks.PrepareLink = [this](TZelInterface& link) {
            link.OpenSettleTime = Millis(0);
            link.RestartPause = kRestartPause;
        };
        SetDeviceSideHooks(std::move(hooks));
    }
    ~Served() {
        doc.CloseInterface();
        Stop();
        SetDeviceSideHooks({});
    }
    void Stop() { serving.Stop(); }
    sim::SimServer& Server() { return *serving.server; }

    // The pauses run short on a real line: the device restarts in less time than the link
    // gives it (a real pty adds its own scheduling delays to both).
    static constexpr Millis kRestartPause{60};
    static constexpr Millis kDeviceRestartTime{30};

    // Write a configuration, then read it back in a second session.
    void RoundTrip(int linkKind, const std::string& port, const std::string& number,
                   Family1Sim& device, std::size_t imageSize,
                   const std::string& deviceType = "ZEL93III") {
        ASSERT_TRUE(doc.SetDeviceType(deviceType, 1, 4));
        FillRichConfiguration(doc);
        ASSERT_TRUE(doc.Connect(linkKind, port, 115200, number, &cancel)) << doc.LastError;
        ASSERT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
        doc.CloseInterface();
        ASSERT_TRUE(doc.Connect(linkKind, port, 115200, number, &cancel)) << doc.LastError;
        ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
        EXPECT_EQ(doc.Name, "Riverside");
        ASSERT_NE(doc.Sensors, nullptr);
        EXPECT_NE(doc.Alarms, nullptr);
        doc.CloseInterface();
        Stop();
        for (const auto& e : device.Errors()) ADD_FAILURE() << e;
        EXPECT_EQ(device.ConfigCommits(), 1);
        EXPECT_GE(device.ConfigImage().size(), imageSize);
    }

    sim::ServedInThread serving;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    ScriptedPrompts prompts;
};

TEST(Family1RealLink, SerialOverPseudoTerminal) {
    Family1Sim device(Family1Sim::Zel93III(1, 4));
    Served served(sim::SimServer::OnPty(device));
    served.RoundTrip(TZelInterface::kLinkSerial, served.Server().Address(), "", device, 11026);
}

// The ZEL520 restarts without a word after the write: the link's restart pause, run short,
// must still cover the device's restart, or the next session's first frame is lost.
TEST(Family1RealLink, SilentRestartOverPseudoTerminal) {
    Family1Sim device(Family1Sim::Zel520(1, 4));
    device.GetFaults().silentOnReset = true;
    device.SetRestartTime(Served::kDeviceRestartTime);
    Served served(sim::SimServer::OnPty(device));
    served.RoundTrip(TZelInterface::kLinkSerial, served.Server().Address(), "", device, 3601,
                     "ZEL520");
    EXPECT_EQ(device.Resets(), 1);
}

TEST(Family1RealLink, TcpWithLogIn) {
    Family1Sim device(Family1Sim::Zel93III(1, 4));
    sim::LoginGate::Config gate;
    gate.user = "field";
    gate.password = "pw-9";
    Served served(sim::SimServer::OnLoopbackTcp(device, 0, gate));
    served.prompts.AddLogin(std::nullopt);  // the first attempt is cancelled
    served.prompts.AddLogin(std::pair<std::string, std::string>{"field", "pw-9"});
    served.prompts.AddLogin(std::pair<std::string, std::string>{"field", "pw-9"});
    ASSERT_TRUE(served.doc.SetDeviceType("ZEL93III", 1, 4));
    const std::string port = std::to_string(served.Server().Port());
    EXPECT_FALSE(served.doc.Connect(TZelInterface::kLinkTcp, "127.0.0.1", 0, port, &served.cancel));
    EXPECT_EQ(served.doc.LastError, Text("LOGIN_FAILED"));
    EXPECT_EQ(served.doc.DeviceInterface, nullptr);
    served.RoundTrip(TZelInterface::kLinkTcp, "127.0.0.1", port, device, 11026);
    EXPECT_TRUE(served.prompts.AllUsed());
    EXPECT_EQ(served.log.Raw().find("pw-9"), std::string::npos);
}

}  // namespace
}  // namespace zel::test
