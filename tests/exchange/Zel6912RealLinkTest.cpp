// Reading and writing a ZEL-6912 configuration as a user would with zelsim: the document's own
// Connect on a real pseudo-terminal, where the port follows the device to its new rate, and
// the zelsim program on a pseudo-terminal and on loopback TCP, its state file keeping what was
// saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "tests/exchange/Family3World.h"
#include "tests/sim/ServedInThread.h"
#include "tests/sim/TestNames.h"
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
    ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
    doc.CloseInterface();
    ASSERT_EQ(SysCfgOf(doc).size(), 10u);
    SetSysCfg(doc, "SL", "20");
    SetSysCfg(doc, "BD", "38400");
    const Pairs written = SysCfgOf(doc);

    ASSERT_TRUE(doc.Connect(linkKind, port, BaudRate, number, &world.cancel)) << doc.LastError;
    ASSERT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
    doc.CloseInterface();

    TZelConfigXml again;
    again.SetDeviceType("ZEL6912", 1, 0);
    ASSERT_TRUE(again.Connect(linkKind, port, BaudRate, number, &world.cancel)) << again.LastError;
    ASSERT_TRUE(again.ReadConfigurationFromDevice(ProgramXml)) << again.LastError;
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

// zelsim serving the device on a pseudo-terminal or a loopback TCP port.
struct ZelsimCase {
    const char* name;
    std::vector<std::string> serve;  // zelsim's options saying where
    int linkKind;
    int rateAfter;  // BaudRate once the write is done
};
void PrintTo(const ZelsimCase& c, std::ostream* os) { *os << c.name; }

class Zel6912Zelsim : public ::testing::TestWithParam<ZelsimCase> {};

TEST_P(Zel6912Zelsim, KeepsTheSavedValues) {
    ASSERT_TRUE(std::filesystem::exists(ZelsimPath())) << "build the zelsim tool first";
    const ZelsimCase& c = GetParam();
    Family3World world(Family3World::Wiring::RealLines);
    TempFolder folder;
    const std::string state = folder.File("zel6912.txt");
    std::vector<std::string> args = {"--model", "ZEL6912", "--state", state};
    args.insert(args.end(), c.serve.begin(), c.serve.end());
    Zelsim zelsim(args, folder);
    const std::string banner = zelsim.Banner();
    ASSERT_EQ(banner.rfind("ZEL6912 1.0 on ", 0), 0u) << banner;
    const std::string where = banner.substr(std::string("ZEL6912 1.0 on ").size());
    const bool tcp = c.linkKind == TZelInterface::kLinkTcp;
    const std::size_t colon = where.rfind(':');
    ASSERT_TRUE(!tcp || colon != std::string::npos) << banner;
    BaudRate = 9600;
    // After the rate change the device hears only lines at the new speed, so the read after
    // the write succeeds only when the program followed it.
    ReadWriteRead(world, c.linkKind, tcp ? where.substr(0, colon) : where,
                  tcp ? where.substr(colon + 1) : "");
    EXPECT_EQ(BaudRate, c.rateAfter);
    EXPECT_EQ(zelsim.Stop(), 0);
    const std::string saved = ReadWholeFile(state);
    EXPECT_NE(saved.find("\nSL=20\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nBD=38400\n"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Zel6912Zelsim,
    ::testing::Values(ZelsimCase{"PseudoTerminal", {"--pty"}, TZelInterface::kLinkSerial, 38400},
                      ZelsimCase{"LoopbackTcp", {"--tcp", "0"}, TZelInterface::kLinkTcp, 9600}),
    test::PrintedName());

}  // namespace
}  // namespace zel::test
