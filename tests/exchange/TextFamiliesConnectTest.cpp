// The document's own Connect for the text-command families: the family's link, opened and
// past its device's prompt, identifying the device and moving a few records, over the
// in-memory transport, a real pseudo-terminal and loopback TCP (served as zelsim serves the
// simulators).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exchange/DeviceSideHooks.h"
#include "link/Zel6912Interface.h"
#include "link/Zel717Interface.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/Family3Sim.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/SimServer.h"

namespace zel::test {
namespace {

using V = std::vector<std::string>;

// The hooks every Connect of one test runs with; `inMemory` puts `device` behind the
// in-memory transport on the virtual clock, else the links go out on real lines.
class Hooks {
public:
    explicit Hooks(sim::SimPeer* inMemory) {
        DeviceSideHooks hooks;
        hooks.Log = &log.Log();
        hooks.PrepareLink = [this, inMemory](TZelInterface& link) {
            link.OpenSettleTime = Millis(0);
            if (!inMemory) return;
            link.SetClock(clock);
            TransportFactory factory;
            factory.serial = [this, inMemory](const std::string&, int, std::string&) {
                auto transport = std::make_unique<sim::FakeTransport>(clock);
                sim::AttachToFake(*transport, *inMemory);
                return std::unique_ptr<Transport>(std::move(transport));
            };
            link.SetTransportFactory(std::move(factory));
        };
        SetDeviceSideHooks(std::move(hooks));
    }
    ~Hooks() { SetDeviceSideHooks({}); }

    VirtualClock clock;
    CapturedLog log;
};

template <class Link>
Link& LinkOf(TZelConfigXml& doc) {
    auto* link = dynamic_cast<Link*>(doc.DeviceInterface.get());
    if (link == nullptr) throw std::logic_error("not the family's link");
    return *link;
}

// Identity, the log-in, a record written and read back, another read.
void Family2Session(TZelConfigXml& doc, const std::string& password = "1234") {
    auto& link = LinkOf<TZel717Interface>(doc);
    std::string key;
    int major = 0;
    int minor = 0;
    EXPECT_EQ(link.GetDeviceType(key, major, minor), "");
    EXPECT_EQ(key, "ZEL717");
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
    V list;
    EXPECT_TRUE(link.ExecuteCommand("ENSY", "\"" + password + "\"", list, 1));
    EXPECT_EQ(list, V{"3"});
    EXPECT_TRUE(link.ExecuteCommand("SYTE", "\"Riverside\",7", list, 2));
    EXPECT_TRUE(link.ExecuteCommand("SYTE", "", list, 2));
    EXPECT_EQ(list, (V{"Riverside", "7"}));
    EXPECT_TRUE(link.ExecuteCommand("CHLO", "A1", list, 3));
    EXPECT_EQ(list, (V{"A1", "1", "3"}));
}

// The configuration lines, one value set and saved, and read again.
void Family3Session(TZelConfigXml& doc) {
    auto& link = LinkOf<TZel6912Interface>(doc);
    std::string key;
    int major = 0;
    int minor = 0;
    EXPECT_EQ(link.GetDeviceType(key, major, minor), "");
    EXPECT_EQ(key, "ZEL6912");
    V list;
    EXPECT_TRUE(link.ExecuteCommand("#CF", "", list, 10));
    EXPECT_TRUE(link.ExecuteCommand("#ID", "42", list, 1));
    EXPECT_TRUE(link.ExecuteCommand("##S", "", list, 1));
    EXPECT_TRUE(link.ExecuteCommand("#CF", "", list, 10));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[2], "ID 42");
}

class TextFamilyConnect : public ::testing::Test {
protected:
    sim::GlobalsGuard guard;
    TZelConfigXml doc;
    std::atomic<bool> cancel{false};
};

TEST_F(TextFamilyConnect, Family2InMemory) {
    auto model = sim::Family2Sim::Zel717();
    model.password = "Riv3r-side";
    sim::Family2Sim device(model);
    Hooks hooks(&device);
    ASSERT_TRUE(doc.SetDeviceType("ZEL717", 1, 5));
    ASSERT_TRUE(doc.Connect(TZelInterface::kLinkSerial, "ttyS0", 9600, "", &cancel))
        << doc.LastError;
    EXPECT_EQ(device.Received().front(), "");  // a bare CR for the prompt
    Family2Session(doc, model.password);
    doc.CloseInterface();
    EXPECT_TRUE(device.Errors().empty());
    EXPECT_EQ(device.Store().Find("SYTE")->front(), "\"Riverside\"");
    EXPECT_TRUE(hooks.log.Has("***** Protocol: ZEL-717 / ZEL-8140 *****"));
    EXPECT_TRUE(hooks.log.Has("COMMAND send \"ENSY **********\""));
    EXPECT_EQ(hooks.log.Raw().find(model.password), std::string::npos);
}

TEST_F(TextFamilyConnect, Family3InMemory) {
    sim::Family3Sim device;
    Hooks hooks(&device);
    ASSERT_TRUE(doc.SetDeviceType("ZEL6912", 1, 0));
    ASSERT_TRUE(doc.Connect(TZelInterface::kLinkSerial, "ttyS0", 9600, "", &cancel))
        << doc.LastError;
    Family3Session(doc);
    doc.CloseInterface();
    EXPECT_TRUE(device.Errors().empty());
    EXPECT_EQ(device.Saved().Find("ID")->front(), "42");
    EXPECT_TRUE(hooks.log.Has("***** Protocol: ZEL-6912 *****"));
}

TEST_F(TextFamilyConnect, NoPromptNoLink) {
    sim::Family2Sim device(sim::Family2Sim::Zel8140());
    device.GetFaults().silentLines = 100;
    Hooks hooks(&device);
    ASSERT_TRUE(doc.SetDeviceType("ZEL8140", 1, 5));
    EXPECT_FALSE(doc.Connect(TZelInterface::kLinkSerial, "ttyS0", 9600, "", &cancel));
    EXPECT_EQ(doc.LastError, Text("NO_COMMAND_PROMPT_RECEIVED"));
    EXPECT_EQ(doc.DeviceInterface, nullptr);
    EXPECT_TRUE(hooks.log.Has("Comport closed"));
}

// --- Real lines. ---

class Served {
public:
    explicit Served(std::unique_ptr<sim::SimServer> s) : server(std::move(s)) {
        thread = std::thread([this] { server->Run(stop); });
    }
    ~Served() { Stop(); }
    void Stop() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    std::unique_ptr<sim::SimServer> server;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Connects the document to `device` served on a pseudo-terminal or on loopback TCP, runs the
// session and closes.
template <class Session>
void OverARealLine(TZelConfigXml& doc, sim::TextLineSim& device, bool tcp, const char* type,
                   int major, int minor, Session session) {
    Hooks hooks(nullptr);
    Served served(tcp ? sim::SimServer::OnLoopbackTcp(device, 0, std::nullopt)
                      : sim::SimServer::OnPty(device));
    std::atomic<bool> cancel{false};
    ASSERT_TRUE(doc.SetDeviceType(type, major, minor));
    const bool connected = tcp ? doc.Connect(TZelInterface::kLinkTcp, "127.0.0.1", 0,
                                             std::to_string(served.server->Port()), &cancel)
                               : doc.Connect(TZelInterface::kLinkSerial, served.server->Address(),
                                             115200, "", &cancel);
    ASSERT_TRUE(connected) << doc.LastError;
    session(doc);
    doc.CloseInterface();
    served.Stop();
    EXPECT_TRUE(device.Errors().empty());
}

TEST_F(TextFamilyConnect, Family2OverPseudoTerminal) {
    sim::Family2Sim device(sim::Family2Sim::Zel717());
    device.SetAnswerDelay(Millis(0));
    // Printed once the program has opened the line (else the open drops it and the link asks
    // with a bare CR after its time-out).
    device.SetPromptOnConnect(true, Millis(300));
    OverARealLine(doc, device, false, "ZEL717", 1, 5, [](auto& d) { Family2Session(d); });
}

TEST_F(TextFamilyConnect, Family2OverTcpWithAnUnaskedPrompt) {
    sim::Family2Sim device(sim::Family2Sim::Zel717());
    device.SetPromptOnConnect(true);
    OverARealLine(doc, device, true, "ZEL717", 1, 5, [](auto& d) { Family2Session(d); });
    EXPECT_EQ(device.CountStartingWith("ENSY"), 1);
    EXPECT_NE(device.Received().front(), "");  // the prompt came unasked
}

TEST_F(TextFamilyConnect, Family3OverPseudoTerminal) {
    sim::Family3Sim device;
    OverARealLine(doc, device, false, "ZEL6912", 1, 0, Family3Session);
    EXPECT_EQ(device.Saves(), 1);
}

TEST_F(TextFamilyConnect, Family3OverTcp) {
    sim::Family3Sim device;
    OverARealLine(doc, device, true, "ZEL6912", 1, 0, Family3Session);
    EXPECT_EQ(device.Saves(), 1);
}

}  // namespace
}  // namespace zel::test
