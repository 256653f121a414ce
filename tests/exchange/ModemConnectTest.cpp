// The document's own Connect with link kind 1 on a real pseudo-terminal: the simulated modem
// answers there, dials, and bridges the call to the device (family 1 behind its log-in gate,
// family 2 with its prompt). Each call is hung up by "+++" and "ATH", as a pseudo-terminal
// has no DTR to drop.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "exchange/DeviceSideHooks.h"
#include "link/Zel717Interface.h"
#include "model/Globals.h"
#include "model/ZelSettingsXml.h"
#include "tests/exchange/Family1World.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/HayesModemSim.h"
#include "tests/sim/SimServer.h"

namespace zel::test {
namespace {

constexpr const char* kNumber = "+49 (30) 1234-56";

// The modem served on a pseudo-terminal in front of `device`, chosen as the settings' modem,
// and the hooks every Connect of the test runs with.
class ModemOnPty {
public:
    ModemOnPty(sim::SimPeer& device, std::optional<sim::LoginGate::Config> login)
        : modem(device, Knobs(std::move(login))),
          server(sim::SimServer::OnPty(modem, sim::PtyEnd::ProgramOnly)) {
        settings.Settings = std::make_unique<TZelSettings>();
        settings.Settings->Modem = server->Address();
        SettingsXml = &settings;
        DeviceSideHooks hooks;
        hooks.Prompts = &prompts;
        hooks.Log = &log.Log();
        hooks.PrepareLink = [](TZelInterface& link) {
            // Short pauses, each longer than the modem's own, so that scheduling cannot cut
            // them below what the modem asks for.
            link.OpenSettleTime = Millis(40);
            link.RestartPause = Millis(60);
            link.ModemSettings.guardTime = Millis(60);
        };
        SetDeviceSideHooks(std::move(hooks));
        thread = std::thread([this] { server->Run(stop); });
    }
    ~ModemOnPty() {
        Stop();
        SetDeviceSideHooks({});
    }
    void Stop() {
        stop = true;
        if (thread.joinable()) thread.join();
    }

    static sim::HayesModemSim::Knobs Knobs(std::optional<sim::LoginGate::Config> login) {
        sim::HayesModemSim::Knobs k;
        k.guardTime = Millis(30);
        k.dialDelay = Millis(20);
        k.carrierSettle = Millis(20);
        k.login = std::move(login);
        return k;
    }

    const std::string& Port() const { return server->Address(); }

    TZelSettingsXml settings;
    CapturedLog log;
    ScriptedPrompts prompts;
    sim::HayesModemSim modem;
    std::unique_ptr<sim::SimServer> server;
    std::atomic<bool> stop{false};
    std::thread thread;
};

TEST(ModemConnect, Family1BehindItsLogInReadsTheConfiguration) {
    // The device holds a configuration, written to it beforehand in memory.
    Family1Bench bench(sim::Family1Sim::Zel93III(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 4));
    FillRichConfiguration(bench.doc);
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    bench.doc.CloseInterface();
    bench.doc.Name = "not read yet";

    sim::LoginGate::Config gate;
    gate.user = "field";
    gate.password = "pw-9";
    ModemOnPty modem(bench.device, gate);
    modem.prompts.AddLogin(std::pair<std::string, std::string>{"field", "pw-9"});
    ASSERT_TRUE(
        bench.doc.Connect(TZelInterface::kLinkModem, modem.Port(), 0, kNumber, &bench.cancel))
        << bench.doc.LastError;
    EXPECT_EQ(bench.doc.DeviceInterface->LinkKind, TZelInterface::kLinkModem);
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    EXPECT_EQ(bench.doc.Name, "Riverside");
    ASSERT_NE(bench.doc.Sensors, nullptr);
    bench.doc.CloseInterface();
    modem.Stop();

    EXPECT_TRUE(modem.prompts.AllUsed());
    EXPECT_EQ(modem.modem.Dialled(), std::vector<std::string>{"T+4930123456"});
    EXPECT_EQ(modem.modem.Escapes(), 1);
    EXPECT_EQ(modem.modem.Commands().back(), "ATH");
    EXPECT_FALSE(modem.modem.OffHook());
    for (const auto& e : modem.modem.Errors()) ADD_FAILURE() << "modem: " << e;
    EXPECT_TRUE(modem.log.Has("Modem connection open \"+49 (30) 1234-56\""));
    EXPECT_TRUE(modem.log.Has("Modem connection closed"));
    EXPECT_EQ(modem.log.Raw().find("pw-9"), std::string::npos);
}

TEST(ModemConnect, Family2IdentifiesItselfOnTwoCalls) {
    sim::GlobalsGuard guard;
    sim::Family2Sim device(sim::Family2Sim::Zel717());
    // The device greets each call with its prompt (else the link listens out its time-out
    // before it asks with a bare CR).
    device.SetPromptOnConnect(true, Millis(5));
    ModemOnPty modem(device, std::nullopt);
    TZelConfigXml doc;
    std::atomic<bool> cancel{false};
    ASSERT_TRUE(doc.SetDeviceType("ZEL717", 1, 5));
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        ASSERT_TRUE(doc.Connect(TZelInterface::kLinkModem, modem.Port(), 0, kNumber, &cancel))
            << doc.LastError;
        std::string key;
        int major = 0;
        int minor = 0;
        EXPECT_EQ(doc.DeviceInterface->GetDeviceType(key, major, minor), "");
        EXPECT_EQ(key, "ZEL717");
        EXPECT_EQ(major, 1);
        EXPECT_EQ(minor, 5);
        doc.CloseInterface();
    }
    modem.Stop();
    EXPECT_EQ(modem.modem.Connects(), 2);
    EXPECT_EQ(modem.modem.Escapes(), 2);
    EXPECT_FALSE(modem.modem.OffHook());
    for (const auto& e : modem.modem.Errors()) ADD_FAILURE() << "modem: " << e;
    EXPECT_TRUE(device.Errors().empty());
    EXPECT_EQ(device.CountStartingWith("SYID"), 2);
}

}  // namespace
}  // namespace zel::test
