// tools/zelsim --modem: a served device behind the simulated modem on the pseudo-terminal, as a
// person at a terminal and as the program's dialler reach it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/ModemDialler.h"
#include "tests/sim/ZelsimProcess.h"

namespace zel::test {
namespace {

class ZelsimModem : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(ZelsimPath())) << "build the zelsim tool first";
    }
    static ModemOptions Quick() {
        ModemOptions o;
        o.guardTime = Millis(60);  // longer than the modem's, so scheduling cannot cut it short
        return o;
    }
    TempFolder folder;
};

TEST_F(ZelsimModem, ATerminalDialsTheDeviceAndAClosedPortHangsUp) {
    Zelsim zelsim({"--model", "ZEL717", "--pty", "--modem", "--dial-delay", "10"}, folder);
    const std::string banner = zelsim.Banner();
    ASSERT_EQ(banner.rfind("ZEL717 1.5 behind a modem on /dev/", 0), 0u) << banner;
    {
        auto port = OpenPort(banner);
        ASSERT_TRUE(port);
        EXPECT_EQ(Exchange(*port, "AT", "OK\r\n"), "AT\r\r\nOK\r\n");
        EXPECT_EQ(Exchange(*port, "ATDT 0301234", "9600\r\n"),
                  "ATDT 0301234\r\r\nCONNECT 9600\r\n");
        EXPECT_EQ(Exchange(*port, "SYID"), "SYID\r\nZEL717,Sw.ver. 1.5\r\n>");
        port->Close();  // without a hang-up: the modem takes it for a dropped DTR
    }
    ::usleep(50000);  // the server notices the closed side within a few milliseconds
    auto port = OpenPort(banner);
    ASSERT_TRUE(port);
    EXPECT_EQ(Exchange(*port, "AT", "OK\r\n"), "AT\r\r\nOK\r\n");
    port->Close();
    EXPECT_EQ(zelsim.Stop(), 0);
}

TEST_F(ZelsimModem, TheDiallerConnectsHangsUpAndDialsAgain) {
    Zelsim zelsim(
        {"--model", "ZEL6912", "--pty", "--modem", "--guard-time", "30", "--dial-delay", "10"},
        folder);
    const std::string port = PortOf(zelsim.Banner());
    ASSERT_FALSE(port.empty());
    ModemDialler dialler(port, nullptr, Quick(), DefaultClock());
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        ASSERT_TRUE(dialler.Dial("030-1234", {})) << dialler.StatusText();
        auto line = dialler.CallLine();
        ASSERT_TRUE(line);
        EXPECT_EQ(Exchange(*line, "#ID7"), "ID 7\r\n>");
        dialler.HangUp();  // "+++", "ATH": a pseudo-terminal has no DTR to drop
        EXPECT_FALSE(line->IsOpen());
    }
    EXPECT_EQ(zelsim.Stop(), 0);
}

TEST_F(ZelsimModem, ScriptedResultsAndWrongOptions) {
    Zelsim busy({"--model", "ZEL93III", "--pty", "--modem", "--dial-result", "busy"}, folder);
    const std::string port = PortOf(busy.Banner());
    ASSERT_FALSE(port.empty());
    ModemDialler dialler(port, nullptr, Quick(), DefaultClock());
    EXPECT_FALSE(dialler.Dial("0301234", {}));
    EXPECT_EQ(dialler.StatusText(), "Line is busy");
    EXPECT_EQ(busy.Stop(), 0);

    const std::vector<std::vector<std::string>> wrong = {
        {"--model", "ZEL717", "--pty", "--modem", "--dial-result", "RINGING"},
        {"--model", "ZEL717", "--pty", "--guard-time", "30"},
        {"--model", "ZEL93III", "--tcp", "0", "--modem"},
        {"--model", "ZEL93III", "--pty", "--login", "a:b"},
    };
    for (const auto& args : wrong) {
        Zelsim refused(args, folder);
        EXPECT_EQ(refused.Wait(), 2) << args[args.size() - 1];
    }
}

}  // namespace
}  // namespace zel::test
