// A family 2 configuration read, written back and read again as a user would with zelsim: the
// document's own Connect on a real pseudo-terminal and on loopback TCP.

#include <gtest/gtest.h>

#include <thread>

#include "tests/exchange/Family2World.h"
#include "tests/sim/SimServer.h"

namespace zel::test {
namespace {

using sim::Family2Sim;

// The world with the device served on a pseudo-terminal or on loopback TCP.
class Served : public Family2World {
public:
    Served(Family2Sim& device, bool tcp)
        : Family2World([](TZelInterface&) {}),
          server(tcp ? sim::SimServer::OnLoopbackTcp(device, 0, std::nullopt)
                     : sim::SimServer::OnPty(device)),
          tcp_(tcp) {
        thread_ = std::thread([this] { server->Run(stop_); });
    }
    ~Served() {
        doc.CloseInterface();
        Stop();
    }

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // One operation as the window runs it: in a session of its own on TCP. On the pty all
    // of them share one session: the device prints its prompt only when the line comes up.
    template <class Operation>
    bool Session(Operation operation) {
        const bool ok = (doc.DeviceInterface || Connect()) && operation(doc);
        if (tcp_) doc.CloseInterface();
        return ok;
    }

    std::unique_ptr<sim::SimServer> server;

private:
    bool Connect() {
        return tcp_ ? Family2World::Connect(TZelInterface::kLinkTcp, "127.0.0.1", 0,
                                            std::to_string(server->Port()))
                    : Family2World::Connect(TZelInterface::kLinkSerial, server->Address(), 115200,
                                            "");
    }

    bool tcp_;
    std::atomic<bool> stop_{false};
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
    SetRichRecords(store);
    const sim::RecordStore::Map before = store.All();

    Served served(device, tcp);
    const auto read = [](TZelConfigXml& d) { return d.ReadConfigurationFromDevice(); };
    ASSERT_TRUE(served.Session(read)) << served.doc.LastError;
    EXPECT_EQ(served.doc.Name, "Lock 3");
    EXPECT_EQ(ActuatorsOf(served.doc).size(), 5u);
    const std::string firstRead = SavedText(served.doc);

    served.prompts.AddDevicePassword(std::pair{model.password, model.password});
    ASSERT_TRUE(served.Session([](TZelConfigXml& d) { return d.WriteConfigurationToDevice(); }))
        << served.doc.LastError;
    EXPECT_EQ(store.All(), before);

    ASSERT_TRUE(served.Session(read)) << served.doc.LastError;
    EXPECT_EQ(SavedText(served.doc), firstRead);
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
