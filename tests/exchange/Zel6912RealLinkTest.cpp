// Reading and writing a ZEL-6912 configuration as a user would with zelsim: the document's own
// Connect on a real pseudo-terminal, where the port follows the device to its new rate, and on
// loopback TCP to the zelsim program, whose state file keeps what was saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/exchange/Family3World.h"
#include "tests/sim/ServedInThread.h"
#include "tests/sim/ZelsimProcess.h"

namespace zel::test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reads the configuration, changes two values (the rate among them), writes it back, and reads
// it again in a new document; each step in its own connection, the last at the rate the
// write left the port at.
void ReadWriteRead(Family3World& world, int linkKind, const std::string& port,
                   const std::string& number) {
    TZelConfigXml& doc = world.doc;
    doc.SetDeviceType("ZEL6912", 1, 0);
    ASSERT_TRUE(doc.Connect(linkKind, port, BaudRate, number, &world.cancel)) << doc.LastError;
    ASSERT_TRUE(doc.ReadConfigurationFromDevice()) << doc.LastError;
    doc.CloseInterface();
    ASSERT_EQ(SysCfgOf(doc).size(), 10u);
    SetSysCfg(doc, "SL", "20");
    SetSysCfg(doc, "BD", "38400");
    const Pairs written = SysCfgOf(doc);

    ASSERT_TRUE(doc.Connect(linkKind, port, BaudRate, number, &world.cancel)) << doc.LastError;
    ASSERT_TRUE(doc.WriteConfigurationToDevice()) << doc.LastError;
    doc.CloseInterface();

    TZelConfigXml again;
    again.SetDeviceType("ZEL6912", 1, 0);
    ASSERT_TRUE(again.Connect(linkKind, port, BaudRate, number, &world.cancel)) << again.LastError;
    ASSERT_TRUE(again.ReadConfigurationFromDevice()) << again.LastError;
    again.CloseInterface();
    EXPECT_EQ(SysCfgOf(again), written);
}

TEST(Zel6912RealLink, PseudoTerminalFollowsTheNewRate) {
    Family3World world(Family3World::Wiring::RealLines);
    sim::ServedInThread served(sim::SimServer::OnPty(world.device));
    BaudRate = 9600;
    ReadWriteRead(world, TZelInterface::kLinkSerial, served.server->Address(), "");
    served.Stop();
    EXPECT_EQ(BaudRate, 38400);
    // The read's and the write's lines up to "#BD" at 9600; from there on 38400.
    const std::vector<std::string>& lines = world.device.Received();
    const std::vector<int>& rates = world.device.LineRates();
    ASSERT_EQ(lines.size(), rates.size());
    std::size_t rate = 0;
    for (; rate < lines.size() && lines[rate] != "#BD38400"; ++rate) EXPECT_EQ(rates[rate], 9600);
    ASSERT_LT(rate, lines.size());
    EXPECT_EQ(rates[rate], 9600);
    for (std::size_t i = rate + 1; i < lines.size(); ++i) EXPECT_EQ(rates[i], 38400) << lines[i];
    EXPECT_EQ(lines.back(), "#CF");
    EXPECT_EQ(world.device.Saved().Find("BD")->front(), "38400");
}

TEST(Zel6912RealLink, TcpToZelsimKeepsTheSavedValues) {
    ASSERT_TRUE(std::filesystem::exists(ZelsimPath())) << "build the zelsim tool first";
    Family3World world(Family3World::Wiring::RealLines);
    TempFolder folder;
    const std::string state = folder.File("zel6912.txt");
    Zelsim zelsim({"--model", "ZEL6912", "--tcp", "0", "--state", state}, folder);
    const std::string banner = zelsim.Banner();
    ASSERT_EQ(banner.rfind("ZEL6912 1.0 on 127.0.0.1:", 0), 0u) << banner;
    const std::string port = banner.substr(banner.rfind(':') + 1);
    BaudRate = 9600;
    ReadWriteRead(world, TZelInterface::kLinkTcp, "127.0.0.1", port);
    EXPECT_EQ(BaudRate, 9600);  // no port of the PC changed speed
    EXPECT_EQ(zelsim.Stop(), 0);
    const std::string saved = ReadWholeFile(state);
    EXPECT_NE(saved.find("\nSL=20\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nBD=38400\n"), std::string::npos) << saved;
}

}  // namespace
}  // namespace zel::test
