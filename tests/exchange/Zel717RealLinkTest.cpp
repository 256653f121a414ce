// A family 2 configuration read, written back and read again as a user would with zelsim: the
// document's own Connect on a real pseudo-terminal and on loopback TCP.

#include <gtest/gtest.h>

#include <thread>

#include "tests/exchange/Family2World.h"
#include "tests/sim/SimServer.h"

namespace zel::test {
namespace {

using sim::Family2Sim;

class Served {
public:
    Served(Family2Sim& device, bool tcp)
        : server(tcp ? sim::SimServer::OnLoopbackTcp(device, 0, std::nullopt)
                     : sim::SimServer::OnPty(device)),
          tcp_(tcp) {
        std::string error;
        program = sim::LoadFixtureCatalogue(&error);
        EXPECT_NE(program, nullptr) << error;
        ProgramXml = program.get();
        ConfigXml = &doc;
        DeviceSideHooks hooks;
        hooks.Prompts = &prompts;
        hooks.Log = &log.Log();
        hooks.PrepareLink = [](TZelInterface& link) { link.OpenSettleTime = Millis(0); };
        SetDeviceSideHooks(std::move(hooks));
        thread_ = std::thread([this] { server->Run(stop_); });
    }
    ~Served() {
        doc.CloseInterface();
        Stop();
        SetDeviceSideHooks({});
    }
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool Connect() {
        if (doc.DeviceFamily != 2) doc.SetDeviceType("ZEL717", 2, 1);
        return tcp_ ? doc.Connect(TZelInterface::kLinkTcp, "127.0.0.1", 0,
                                  std::to_string(server->Port()), &cancel_)
                    : doc.Connect(TZelInterface::kLinkSerial, server->Address(), 115200, "",
                                  &cancel_);
    }
    // One operation as the window runs it: in a session of its own on TCP. On the pty all
    // of them share one session: the device prints its prompt only when the line comes up.
    template <class Operation>
    bool Session(Operation operation) {
        const bool ok = (doc.DeviceInterface || Connect()) && operation(doc);
        if (tcp_) doc.CloseInterface();
        return ok;
    }
    std::string Saved() { return SavedText(doc); }

    sim::GlobalsGuard guard;
    std::unique_ptr<sim::SimServer> server;
    std::unique_ptr<TZelProgramXml> program;
    TZelConfigXml doc;
    CapturedLog log;
    ScriptedPrompts prompts;

private:
    bool tcp_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

void ReadWriteRead(bool tcp) {
    auto model = Family2Sim::Zel717("2.1");
    model.password = "Lock-Gate7";
    Family2Sim device(model);
    device.SetAnswerDelay(Millis(0));
    // Printed once the program has opened the line, as the device does when it wakes.
    device.SetPromptOnConnect(true, Millis(tcp ? 10 : 300));
    sim::RecordStore& store = device.Store();
    store.Set("SYTE", "\"Lock 3\",31");
    store.Set("TENU 1", "1,\"0613\",2,4");
    store.Set("OULO B2", "B2,2,1");
    store.Set("OUTY B2", "B2,2");
    store.Set("CHAV 43,7", "43,7,3,900");
    const sim::RecordStore::Map before = store.All();

    Served served(device, tcp);
    const auto read = [](TZelConfigXml& d) { return d.ReadConfigurationFromDevice(); };
    ASSERT_TRUE(served.Session(read)) << served.doc.LastError;
    EXPECT_EQ(served.doc.Name, "Lock 3");
    EXPECT_EQ(ActuatorsOf(served.doc).size(), 5u);
    const std::string firstRead = served.Saved();

    served.prompts.AddDevicePassword(std::pair{model.password, model.password});
    ASSERT_TRUE(served.Session([](TZelConfigXml& d) { return d.WriteConfigurationToDevice(); }))
        << served.doc.LastError;
    EXPECT_EQ(store.All(), before);

    ASSERT_TRUE(served.Session(read)) << served.doc.LastError;
    EXPECT_EQ(served.Saved(), firstRead);
    served.Stop();
    for (const std::string& error : device.Errors()) ADD_FAILURE() << error;
    EXPECT_TRUE(served.prompts.AllUsed());
    EXPECT_TRUE(served.log.Has("CONFIG data written"));
    EXPECT_EQ(served.log.Raw().find(model.password), std::string::npos);
}

TEST(Zel717RealLink, ReadWriteReadOverPseudoTerminal) { ReadWriteRead(false); }

TEST(Zel717RealLink, ReadWriteReadOverTcp) { ReadWriteRead(true); }

}  // namespace
}  // namespace zel::test
