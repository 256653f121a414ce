// A family 2 configuration read, written back and read again as a user would with zelsim: the
// document's own Connect on a real pseudo-terminal and on loopback TCP.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "exchange/ZelConfig717.h"
#include "model/Globals.h"
#include "model/ZelAlarms.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/Files.h"
#include "tests/exchange/Family2World.h"
#include "tests/sim/SimServer.h"
#include "tests/sim/ZelsimProcess.h"

namespace zel::test {
namespace {

using sim::Family2Sim;
using namespace std::chrono_literals;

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

float FirstOutputValue(const TZelConfigXml& doc, const std::string& code) {
    const TZelInternalOutput* output = ChannelOf(doc, code).second;
    return output ? output->Value : -1;
}

// What a download of 2 March 2018 from bank 1 writes: the header, then that day's records.
std::string DayOfBank(const Family2Sim& device, int day) {
    std::string text = device.Bank(1).Config().header + "\r\n";
    for (int hour = 0; hour < 24; ++hour)
        text += device.Bank(1).Record(static_cast<std::size_t>((day - 1) * 24 + hour));
    return text;
}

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
    const auto read = [](TZelConfigXml& d) { return d.ReadConfigurationFromDevice(ProgramXml); };
    ASSERT_TRUE(served.Session(read)) << served.doc.LastError;
    EXPECT_EQ(served.doc.Name, "Lock 3");
    EXPECT_EQ(ActuatorsOf(served.doc).size(), 5u);
    const std::string firstRead = SavedText(served.doc);

    served.prompts.AddDevicePassword(std::pair{model.password, model.password});
    ASSERT_TRUE(served.Session([](TZelConfigXml& d) {
        return d.WriteConfigurationToDevice(ProgramXml);
    })) << served.doc.LastError;
    EXPECT_EQ(store.All(), before);

    ASSERT_TRUE(served.Session(read)) << served.doc.LastError;
    EXPECT_EQ(SavedText(served.doc), firstRead);

    // The actual values and a day of logged data, each in a session as the window runs them.
    ASSERT_TRUE(served.Session([](TZelConfigXml& d) {
        return ReadActualValues717(d, dynamic_cast<TZel717Interface&>(*d.DeviceInterface));
    })) << served.doc.LastError;
    EXPECT_EQ(FirstOutputValue(served.doc, "E1"), 12.5F);
    const std::string file = sim::WriteTempFile("", ".txt");
    ASSERT_TRUE(served.Session([&file](TZelConfigXml& d) {
        const std::chrono::local_seconds day{std::chrono::local_days(2018y / 3 / 2)};
        return DownloadData717(d, dynamic_cast<TZel717Interface&>(*d.DeviceInterface), file, day,
                               day, 1);
    })) << served.doc.LastError;
    EXPECT_EQ(ReadWholeFile(file), DayOfBank(device, 2));
    served.Stop();
    for (const std::string& error : device.Errors()) ADD_FAILURE() << error;
    EXPECT_TRUE(served.prompts.AllUsed());
    EXPECT_TRUE(served.log.Has("CONFIG data written"));
    EXPECT_EQ(served.log.Raw().find(model.password), std::string::npos);
}

TEST(Zel717RealLink, ReadWriteReadOverPseudoTerminal) { ReadWriteRead(false); }

TEST(Zel717RealLink, ReadWriteReadOverTcp) { ReadWriteRead(true); }

// zelsim as a person would start it, on loopback TCP with a state file: read, write, read
// back, actual values and a download, each in a connection of its own; the state it saves at
// the end holds what the write sent.
TEST(Zel717Zelsim, ConfigurationValuesAndDataOverTcp) {
    ASSERT_TRUE(std::filesystem::exists(ZelsimPath())) << "build the zelsim tool first";
    TempFolder folder;
    const std::string state = folder.File("zel717.txt");
    // A note in a field the program does not keep, and an alarm on A1.
    ASSERT_TRUE(AtomicWrite(state,
                            "CHTE A1=A1,\"Level\",\"m\",\"note\"\n"
                            "ALAC A1=A1,65\n"
                            "CHSC A1=A1,1.000000,0.000000,0,-5.000000,50.000000\n"));
    Zelsim zelsim({"--model", "ZEL717", "--version", "2.1", "--unasked-prompt", "--tcp", "0",
                   "--state", state},
                  folder);
    const std::string banner = zelsim.Banner();
    ASSERT_EQ(banner.rfind("ZEL717 2.1 on ", 0), 0u) << banner;
    const std::string where = PortOf(banner);
    const std::size_t colon = where.rfind(':');
    ASSERT_NE(colon, std::string::npos) << banner;

    Family2World world([](TZelInterface&) {});
    const auto session = [&](const std::function<bool(TZelConfigXml&)>& operation) {
        const bool ok = world.Connect(TZelInterface::kLinkTcp, where.substr(0, colon), 0,
                                      where.substr(colon + 1)) &&
                        operation(world.doc);
        world.doc.CloseInterface();
        return ok;
    };
    const auto read = [](TZelConfigXml& d) { return d.ReadConfigurationFromDevice(ProgramXml); };
    const auto link = [](TZelConfigXml& d) -> TZel717Interface& {
        return dynamic_cast<TZel717Interface&>(*d.DeviceInterface);
    };
    ASSERT_TRUE(session(read)) << world.doc.LastError;
    ASSERT_TRUE(world.doc.Alarms);
    EXPECT_EQ(world.doc.Alarms->First()->AlarmModes, 17);
    const std::string firstRead = SavedText(world.doc);
    world.prompts.AddDevicePassword(kSamePassword);
    ASSERT_TRUE(session([](TZelConfigXml& d) { return d.WriteConfigurationToDevice(ProgramXml); }))
        << world.doc.LastError;
    ASSERT_TRUE(session(read)) << world.doc.LastError;
    EXPECT_EQ(SavedText(world.doc), firstRead);
    ASSERT_TRUE(session([&](TZelConfigXml& d) { return ReadActualValues717(d, link(d)); }))
        << world.doc.LastError;
    EXPECT_EQ(FirstOutputValue(world.doc, "E1"), 12.5F);
    const std::string file = folder.File("data.txt");
    ASSERT_TRUE(session([&](TZelConfigXml& d) {
        const std::chrono::local_seconds day{std::chrono::local_days(2018y / 3 / 2)};
        return DownloadData717(d, link(d), file, day, day, 1);
    })) << world.doc.LastError;
    EXPECT_EQ(ReadWholeFile(file), DayOfBank(Family2Sim(Family2Sim::Zel717("2.1")), 2));

    EXPECT_EQ(zelsim.Stop(), 0);
    const std::string saved = ReadWholeFile(state);
    for (const char* record : {"\nCHTE A1=A1,\"Level\",\"m\",\"\"\n", "\nALAC A1=A1,65\n"})
        EXPECT_NE(saved.find(record), std::string::npos) << record << saved;
    EXPECT_TRUE(world.prompts.AllUsed());
}

}  // namespace
}  // namespace zel::test
