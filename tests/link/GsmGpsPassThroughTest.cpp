// The GSM and GPS operations against the modem and receiver simulators behind a family 1 and a
// family 4 pass-through, over the in-memory link in virtual time.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/MessageText.h"
#include "tests/link/GsmGpsRig.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

// One fixture per GsmDevice row: a link on the in-memory FakeTransport in virtual time, with the
// device simulator and its modem and GPS behind it.
class GsmGpsTest : public ::testing::TestWithParam<GsmDevice> {
protected:
    GsmGpsTest() : rig(GetParam()) {
        link = rig.MakeLink("ttyS0", &cancel);
        link->SetClock(clock);
        link->SetLog(log.Log());
        // The link's pump forwards to the member `pump`, so a test can install its hook after
        // construction. While that member is empty, the pump does nothing.
        link->SetPump([this] {
            if (pump) pump();
        });
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        // The pointer is taken before the move, so tests can still inspect and clear what was
        // written once the link holds the transport.
        wire = transport.get();
        sim::AttachToFake(*transport, *rig.device);
        link->AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
    }

    void TearDown() override {
        // Close runs before the errors are collected, so anything the close sends to the
        // simulators is checked as well.
        link->Close();
        for (const auto& e : rig.Errors()) ADD_FAILURE() << e;
    }

    bool Dialect() const { return GetParam().bndDialect; }
    // Counts exact matches among the lines the modem received, so a retried query shows as a count
    // above one.
    int Sent(const std::string& line) const {
        const auto& lines = rig.modem.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool Logged(const std::string& text) const {
        // rfind from position 0 matches only at the start of a log line, making this a prefix
        // test.
        for (const std::string& line : log.Lines())
            if (line.rfind(text, 0) == 0) return true;
        return false;
    }
    Millis Elapsed(SteadyTime from) const {
        return std::chrono::duration_cast<Millis>(clock.Now() - from);
    }
    std::string GsmInfo() {
        return link->GetGsmInfo(GetParam().gsmPort, signal, bitErrorRate, provider, automatic, band,
                                Dialect());
    }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    std::function<void()> pump;
    CapturedLog log;
    GsmGpsRig rig;
    std::unique_ptr<TZelInterface> link;
    sim::FakeTransport* wire = nullptr;
    // These are starting values the tests expect no operation to produce, so they show which
    // outputs an operation overwrote, including on failure.
    int signal = -5;
    int bitErrorRate = -5;
    std::string provider = "old";
    bool automatic = false;
    int band = -5;
};

TEST_P(GsmGpsTest, EveryOperationOnAnAnsweringModem) {
    rig.modem.SetSignal(31, 0);
    rig.modem.SetRegistration(0, "Telco Mobile");
    ASSERT_EQ(GsmInfo(), "");
    EXPECT_EQ(signal, 100);
    EXPECT_EQ(bitErrorRate, 0);
    EXPECT_EQ(provider, "Telco Mobile");
    EXPECT_TRUE(automatic);
    EXPECT_EQ(band, 2);
    EXPECT_TRUE(link->InternalComOpen);  // left open for the next poll

    // The stale entries show that both lists are replaced, not appended to.
    std::vector<std::string> names{"stale"};
    std::vector<std::string> codes{"stale", "older"};
    ASSERT_EQ(link->GetProviders(names, codes, Dialect()), "");
    EXPECT_EQ(names, (std::vector<std::string>{"Telco Mobile", "Other Net"}));
    EXPECT_EQ(codes, (std::vector<std::string>{"26201", "26202"}));
    // The argument built here is "1,2,26202". It leaves the modem in mode 1 on the second listed
    // operator, which it then names "Other Net".
    ASSERT_EQ(link->SetProvider("1,2," + codes[1], Dialect()), "");
    EXPECT_EQ(rig.modem.Mode(), 1);
    EXPECT_EQ(rig.modem.OperatorName(), "Other Net");

    std::string bands;
    ASSERT_EQ(link->GetFrequencyBands(bands), "");
    EXPECT_EQ(bands, "0,2,5");
    ASSERT_EQ(link->SetFrequencyBand("0", Dialect()), "");
    EXPECT_EQ(rig.modem.Band(), 0);
    // The "+WMBS" modem keeps each choice; the other one is never asked to.
    EXPECT_EQ(rig.modem.Saves(), Dialect() ? 0 : 2);
    EXPECT_TRUE(Logged("GET PROVIDERS send \"AT+COPS=?\""));
}

TEST_P(GsmGpsTest, InformationIsAskedAgainAfterATimeOut) {
    // The first command goes unanswered. The query is therefore sent twice, and a receive timeout
    // is logged before the retry succeeds.
    rig.modem.IgnoreCommands(1);
    rig.modem.SetSignal(15, 99);
    const SteadyTime start = clock.Now();
    ASSERT_EQ(GsmInfo(), "");
    EXPECT_EQ(signal, 48);
    EXPECT_EQ(bitErrorRate, 99);
    EXPECT_EQ(Sent("AT+CMEE=1;+CSQ"), 2);
    EXPECT_TRUE(Logged("Comport receive timeout"));
    // The settle time, then the long first wait for the signal.
    EXPECT_GE(Elapsed(start), link->GsmSettleTime + Millis(15000));
    // The upper bound, 5000 ms past the long wait, leaves room for the retry but rules out a
    // second long wait.
    EXPECT_LT(Elapsed(start), link->GsmSettleTime + Millis(15000 + 5000));
}

TEST_P(GsmGpsTest, AModemErrorLineIsTheResultAtOnce) {
    // The "+CME ERROR: 10" line becomes the result after a single send. The outputs are then reset
    // to signal 0, bit error rate 7, an empty provider and band -1.
    rig.modem.SetReply(sim::GsmModemSim::Reply::CmeError, 10);
    EXPECT_EQ(GsmInfo(), "+CME ERROR: 10");
    EXPECT_EQ(Sent("AT+CMEE=1;+CSQ"), 1);
    EXPECT_EQ(signal, 0);
    EXPECT_EQ(bitErrorRate, 7);
    EXPECT_EQ(provider, "");
    EXPECT_EQ(band, -1);
    EXPECT_FALSE(link->InternalComOpen);  // a failed information operation closes it

    // OpenInternalCom reopens the pass-through so the remaining operations can reach the modem.
    ASSERT_EQ(link->OpenInternalCom(GetParam().gsmPort, 0, 0), "");
    std::string bands;
    EXPECT_EQ(link->GetFrequencyBands(bands), "+CME ERROR: 10");
    EXPECT_EQ(bands, "+CME ERROR: 10");
    EXPECT_EQ(link->SetProvider("0", Dialect()), "+CME ERROR: 10");
    EXPECT_TRUE(link->InternalComOpen);  // the other operations leave it as it is
}

TEST_P(GsmGpsTest, APlainErrorEndsInThreeTimeOuts) {
    // With a plain ERROR, the query is sent three times before the generic failure text comes
    // back.
    rig.modem.SetReply(sim::GsmModemSim::Reply::PlainError);
    EXPECT_EQ(GsmInfo(), Text("GET_GSM_INFO_FAILED"));
    EXPECT_EQ(Sent("AT+CMEE=1;+CSQ"), 3);
    EXPECT_FALSE(link->InternalComOpen);
    ASSERT_EQ(link->OpenInternalCom(GetParam().gsmPort, 0, 0), "");
    EXPECT_EQ(link->SetFrequencyBand("2", Dialect()), Text("SET_FREQ_BAND_FAILED"));
}

TEST_P(GsmGpsTest, ListAndSetNeedAnOpenPassThrough) {
    std::vector<std::string> names{"a"};
    std::vector<std::string> codes{"1"};
    std::string bands;
    // No pass-through was opened, so each call fails without writing a byte. GetProviders clears
    // both lists even on this failure.
    EXPECT_EQ(link->GetProviders(names, codes, Dialect()), Text("GET_PROVIDERS_FAILED"));
    EXPECT_TRUE(names.empty() && codes.empty());
    EXPECT_EQ(link->SetProvider("0", Dialect()), Text("SET_PROVIDER_FAILED"));
    EXPECT_EQ(link->GetFrequencyBands(bands), Text("GET_FREQ_BANDS_FAILED"));
    EXPECT_EQ(link->SetFrequencyBand("2", Dialect()), Text("SET_FREQ_BAND_FAILED"));
    EXPECT_TRUE(wire->Written().empty());
}

TEST_P(GsmGpsTest, ASelectionIsNeverMoreThanNumbers) {
    ASSERT_EQ(link->OpenInternalCom(GetParam().gsmPort, 0, 0), "");
    // Clearing after the open leaves only what the refused calls below might write.
    wire->ClearWritten();
    // A CR or a semicolon would carry a second command with the selection, and an empty band
    // carries nothing. All three are refused before anything is written.
    EXPECT_EQ(link->SetProvider("0\rAT+CFUN=0", Dialect()), Text("SET_PROVIDER_FAILED"));
    EXPECT_EQ(link->SetFrequencyBand("2;+CFUN=0", Dialect()), Text("SET_FREQ_BAND_FAILED"));
    EXPECT_EQ(link->SetFrequencyBand("", Dialect()), Text("SET_FREQ_BAND_FAILED"));
    EXPECT_TRUE(wire->Written().empty());
}

TEST_P(GsmGpsTest, CancelEndsTheOperatorSearch) {
    ASSERT_EQ(link->OpenInternalCom(GetParam().gsmPort, 0, 0), "");
    rig.modem.IgnoreCommands(2);  // the search outlasts the user's patience
    const SteadyTime start = clock.Now();
    // The pump raises the cancel flag once 4000 virtual ms have passed. The search must end within
    // 100 ms of that, having sent its query only once.
    pump = [&] {
        if (clock.Now() - start > Millis(4000)) cancel = true;
    };
    std::vector<std::string> names;
    std::vector<std::string> codes;
    EXPECT_EQ(link->GetProviders(names, codes, Dialect()), Text("GET_PROVIDERS_FAILED"));
    EXPECT_LT(Elapsed(start), Millis(4100));
    EXPECT_EQ(Sent("AT+COPS=?"), 1);
    // The flag is cleared before TearDown closes the link.
    cancel = false;
}

TEST_P(GsmGpsTest, CancelDuringTheSettleTimeClosesThePassThrough) {
    // The flag goes up as soon as the pass-through is open, which lands in the settle time, before
    // any command reaches the modem.
    pump = [&] {
        if (link->InternalComOpen) cancel = true;
    };
    EXPECT_EQ(GsmInfo(), Text("GET_GSM_INFO_FAILED"));
    EXPECT_TRUE(rig.modem.Lines().empty());
    cancel = false;
    EXPECT_FALSE(link->InternalComOpen);
}

TEST_P(GsmGpsTest, GpsSkipsABadSentenceForTheNextGoodOne) {
    // Only the first sentence carries a bad checksum, so the next one is read. "5130.000" S is
    // -(51 + 30/60) = -51.5, and "00030.000" W is -(0 + 30/60) = -0.5.
    rig.gps.SetFault(sim::GpsSim::Fault::BadChecksum, 1);
    rig.gps.SetPosition("5130.000", 'S', "00030.000", 'W', 5);
    double latitude = 1;
    double longitude = 1;
    int satellites = 1;
    ASSERT_EQ(link->GetGpsInfo(kGpsPort, latitude, longitude, satellites), "");
    EXPECT_DOUBLE_EQ(latitude, -51.5);
    EXPECT_DOUBLE_EQ(longitude, -0.5);
    EXPECT_EQ(satellites, 5);
    EXPECT_TRUE(Logged("Checksum error"));
    // A GPS read that succeeds leaves the pass-through open.
    EXPECT_TRUE(link->InternalComOpen);
}

TEST_P(GsmGpsTest, GpsReadsLowerCaseChecksumsAndNoFix) {
    rig.gps.SetFault(sim::GpsSim::Fault::LowerCaseChecksum);
    double latitude = 0;
    double longitude = 0;
    int satellites = 0;
    ASSERT_EQ(link->GetGpsInfo(kGpsPort, latitude, longitude, satellites), "");
    EXPECT_NEAR(latitude, 48.1173, 1e-9);
    EXPECT_EQ(satellites, 8);
    // The port is closed between the two reads, so the second call opens it again.
    link->CloseInternalCom();
    rig.gps.SetFault(sim::GpsSim::Fault::NoFix);
    // A sentence without a fix still gives success, with a satellite count of 0.
    ASSERT_EQ(link->GetGpsInfo(kGpsPort, latitude, longitude, satellites), "");
    EXPECT_NEAR(longitude, 11.516667, 1e-6);
    EXPECT_EQ(satellites, 0);
}

TEST_P(GsmGpsTest, ASilentReceiverFailsAfterThreeWindowsAndClosesThePassThrough) {
    rig.gps.SetFault(sim::GpsSim::Fault::Silent);
    double latitude = 0;
    double longitude = 0;
    int satellites = 0;
    const SteadyTime start = clock.Now();
    EXPECT_EQ(link->GetGpsInfo(kGpsPort, latitude, longitude, satellites),
              Text("GET_GPS_INFO_FAILED"));
    // Three silent windows of 2500 ms make 7500 ms, with up to 1000 ms of slack before the limit
    // below.
    EXPECT_GE(Elapsed(start), Millis(3 * 2500));
    EXPECT_LT(Elapsed(start), Millis(3 * 2500 + 1000));
    EXPECT_FALSE(link->InternalComOpen);
}

TEST_P(GsmGpsTest, BytesDoNotStretchTheGpsWindows) {
    // Sentences keep coming, none of them a usable GGA.
    rig.gps.SetFault(sim::GpsSim::Fault::BadChecksum);
    rig.gps.SetInterval(Millis(500));
    rig.gps.SetGroups(8);  // 4 s of them: restarted windows would end only at 11.5 s
    double latitude = 0;
    double longitude = 0;
    int satellites = 0;
    const SteadyTime start = clock.Now();
    EXPECT_EQ(link->GetGpsInfo(kGpsPort, latitude, longitude, satellites),
              Text("GET_GPS_INFO_FAILED"));
    // Only the three fixed windows may pass, even though bad sentences arrive every 500 ms for 4
    // s. Latitude keeps its starting 0 because no usable GGA came.
    EXPECT_LT(Elapsed(start), Millis(3 * 2500 + 1000));
    EXPECT_EQ(latitude, 0.0);
}

// Every test runs once for each row of kGsmDevices.
INSTANTIATE_TEST_SUITE_P(Devices, GsmGpsTest, ::testing::ValuesIn(kGsmDevices), PrintedName{});

}  // namespace
}  // namespace zel::test
