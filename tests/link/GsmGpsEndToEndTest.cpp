// The GSM and GPS operations through each family's pass-through over real links: a
// pseudo-terminal opened as a serial port, and loopback TCP, with the pauses run short.

#include <gtest/gtest.h>

#include "tests/link/GsmGpsRig.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

// One run of the real-link test: the device row, and whether the link goes over loopback TCP
// (true) or over the pseudo-terminal. PrintTo names the case from the model plus " tcp" or " pty".
struct RealLinkCase {
    GsmDevice device;
    bool tcp;
    friend void PrintTo(const RealLinkCase& c, std::ostream* os) {
        *os << c.device.model << (c.tcp ? " tcp" : " pty");
    }
};

class GsmGpsRealLinkTest : public ::testing::TestWithParam<RealLinkCase> {};

TEST_P(GsmGpsRealLinkTest, InformationListsAndPosition) {
    const RealLinkCase& c = GetParam();
    CapturedLog log;
    std::atomic<bool> cancel{false};
    GsmGpsRig rig(c.device);
    rig.modem.SetSignal(20, 1);
    rig.modem.SetAnswerDelay(Millis(5));
    rig.gps.SetInterval(Millis(40));
    // Positions are NMEA degrees and minutes. "4807.038" N is 48 + 7.038/60 = 48.1173, and
    // "01131.000" W is -(11 + 31/60) = -11.516667, the two values checked below.
    rig.gps.SetPosition("4807.038", 'N', "01131.000", 'W', 7);
    // The runner serves the simulated device on its own, either on a loopback TCP port or behind a
    // pseudo-terminal whose slave end the link opens as a COM port.
    auto runner = c.tcp ? sim::SimPeerRunner::OnLoopbackTcp(*rig.device)
                        : sim::SimPeerRunner::OnPty(*rig.device);
    {
        auto link = rig.MakeLink(c.tcp ? "127.0.0.1" : runner->SlaveName(), &cancel);
        link->SetLog(log.Log());
        // The open settle time is skipped and the GSM pauses are cut to 20 ms, so the run stays
        // short in real time.
        link->OpenSettleTime = Millis(0);
        link->GsmSettleTime = Millis(20);
        link->GsmCommandPause = Millis(20);
        ASSERT_EQ(c.tcp ? link->OpenIp(runner->Port()) : link->OpenComPort(115200), "");

        int signal = 0, bitErrorRate = 0, band = 0;
        std::string provider;
        bool automatic = false;
        ASSERT_EQ(link->GetGsmInfo(c.device.gsmPort, signal, bitErrorRate, provider, automatic,
                                   band, c.device.bndDialect),
                  "");
        EXPECT_EQ(signal, 64);
        EXPECT_EQ(bitErrorRate, 1);
        EXPECT_EQ(provider, "Telco");
        EXPECT_EQ(band, 2);
        std::vector<std::string> names, codes;
        ASSERT_EQ(link->GetProviders(names, codes, c.device.bndDialect), "");
        EXPECT_EQ(codes, (std::vector<std::string>{"26201", "26202"}));
        // The GSM pass-through is closed before GetGpsInfo asks for the GPS port on the same link.
        EXPECT_EQ(link->CloseInternalCom(), "");

        double latitude = 0, longitude = 0;
        int satellites = 0;
        ASSERT_EQ(link->GetGpsInfo(kGpsPort, latitude, longitude, satellites), "");
        EXPECT_NEAR(latitude, 48.1173, 1e-9);
        EXPECT_NEAR(longitude, -11.516667, 1e-6);
        EXPECT_EQ(satellites, 7);
        link->Close();
    }
    // The inner block has already destroyed the link, so the peer stops only after the program's
    // side is gone. Protocol errors the simulators saw are then reported as failures.
    runner->Stop();
    for (const auto& e : rig.Errors()) ADD_FAILURE() << e;
}

// One device of each family, kGsmDevices[0] for family 1 and kGsmDevices[2] for family 4, each
// over both the pseudo-terminal and TCP.
INSTANTIATE_TEST_SUITE_P(Links, GsmGpsRealLinkTest,
                         ::testing::Values(RealLinkCase{kGsmDevices[0], false},
                                           RealLinkCase{kGsmDevices[0], true},
                                           RealLinkCase{kGsmDevices[2], false},
                                           RealLinkCase{kGsmDevices[2], true}),
                         PrintedName{});

}  // namespace
}  // namespace zel::test
