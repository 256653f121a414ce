// The signal page's and the GPS page's workflows without a window: a family 1 device with its
// GSM modem on internal port 2 and its GPS receiver on port 1, over the in-memory link in
// virtual time; the workers' timers fired by the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/workflows/GsmGpsWatch.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/link/GsmGpsRig.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/uilogic/ManualTimer.h"
#include "tests/uilogic/ScriptedHost.h"

namespace zel::test {
namespace {

using std::chrono::milliseconds;

// What the pages were told.
struct Shown final : GsmSignalListener, GpsListener {
    // Each call appends to its own list, so a test can count how many times the page was told
    // something and read the latest value with back().
    void Reading(const GsmReading& reading) override { readings.push_back(reading); }
    // Every call appends the list and its selected index together, so bands[i] pairs with
    // bandSelected[i]. An empty list in bands records that the page was cleared rather than
    // filled.
    void Bands(const std::vector<BandEntry>& shown, int selected) override {
        bands.push_back(shown);
        bandSelected.push_back(selected);
    }
    void Providers(const std::vector<ProviderEntry>& shown, int selected) override {
        providers.push_back(shown);
        providerSelected.push_back(selected);
    }
    // Joins the three strings with single spaces, so the GPS test compares one string such as
    // "52.5 -13.39 7".
    void Position(const std::string& latitude, const std::string& longitude,
                  const std::string& satellites) override {
        positions.push_back(latitude + " " + longitude + " " + satellites);
    }
    void Error(const std::string& text) override { errors.push_back(text); }
    // Counts the times the page was told to give up after a failed reading; the failure tests
    // expect exactly one.
    void ReadingFailed() override { ++failures; }

    std::vector<GsmReading> readings;
    std::vector<std::vector<BandEntry>> bands;
    std::vector<int> bandSelected;
    std::vector<std::vector<ProviderEntry>> providers;
    std::vector<int> providerSelected;
    std::vector<std::string> errors;
    int failures = 0;
    std::vector<std::string> positions;  // "latitude longitude satellites"
};

// Keeps only the names, so the expected lists are compared by text and not by any other field of
// an entry.
std::vector<std::string> Names(const std::vector<BandEntry>& bands) {
    std::vector<std::string> names;
    for (const BandEntry& band : bands) names.push_back(band.Name);
    return names;
}

std::vector<std::string> Names(const std::vector<ProviderEntry>& providers) {
    std::vector<std::string> names;
    for (const ProviderEntry& provider : providers) names.push_back(provider.Name);
    return names;
}

class GsmGpsWatchTest : public testing::Test {
protected:
    // Builds a family 1 ZEL93III document whose link runs over a fake transport wired to the rig's
    // device and driven by the virtual clock. The link's pump calls duringCall whenever the link
    // waits inside an exchange, which is where a test can stop the watch while the modem or
    // receiver answers. Releasing the link into DeviceInterface hands it to the document from here
    // on.
    GsmGpsWatchTest() : rig(kGsmDevices[0]) {
        document->DeviceType = "ZEL93III";
        document->DeviceFamily = 1;
        auto link = rig.MakeLink("ttyS0", &cancel);
        link->SetClock(clock);
        link->GsmSettleTime = milliseconds(20);
        link->GsmCommandPause = milliseconds(20);
        link->SetPump([this] {
            if (duringCall) duringCall();
        });
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        sim::AttachToFake(*transport, *rig.device);
        link->AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        document->DeviceInterface.reset(link.release());

        rig.modem.SetSignal(20, 1);
        // The provider list the page shows puts AUTOMATIC at index 0, so SelectProvider(2) picks
        // "Other Net", whose code 26202 is what the modem receives as "1,2,26202".
        rig.modem.SetOperators({{1, "Telco One", "T1", "26201"}, {2, "Other Net", "ON", "26202"}});
        // In ddmm.mmm form, 52°30.000' N gives 52.5 and 13°23.400' W gives -13.39, with 7
        // satellites; this makes "52.5 -13.39 7" in TheGpsPageShowsThePosition.
        rig.gps.SetPosition("5230.000", 'N', "01323.400", 'W', 7);

        host.clock = &clock;
        // Each pause of a workflow advances the virtual clock by at least 1 ms, so a zero-length
        // wait still lets time pass. duringPause is the hook where a test stops the watch during a
        // pause.
        host.pump = [this](Millis upTo) {
            ++pumps;
            clock.Advance(std::max(upTo, Millis(1)));
            if (duringPause) duringPause();
        };
    }

    // duringCall is cleared before the interface is closed, so no pump during the close calls a
    // test lambda that captures a watch already destroyed with the test body. Any protocol error
    // the simulators noted is then reported as a failure.
    ~GsmGpsWatchTest() override {
        duringCall = nullptr;
        document->CloseInterface();
        for (const std::string& error : rig.Errors()) ADD_FAILURE() << error;
    }

    // The raw timer pointer stays valid only while the returned watch, which owns the timer,
    // lives. Tests call Fire on it to run one step by hand.
    std::unique_ptr<GsmSignalWatch> MakeSignalWatch() {
        auto timer = std::make_unique<ManualTimer>();
        signalTimer = timer.get();
        return std::make_unique<GsmSignalWatch>(document, host, shown, std::move(timer));
    }

    std::unique_ptr<GpsWatch> MakeGpsWatch() {
        auto timer = std::make_unique<ManualTimer>();
        gpsTimer = timer.get();
        return std::make_unique<GpsWatch>(document, host, shown, std::move(timer));
    }

    // True if any line the modem received contains the text anywhere, so a partial command such as
    // "+WMBS=5" is enough to match.
    bool Sent(const std::string& text) const {
        const auto& lines = rig.modem.Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    sim::GlobalsGuard globals;
    VirtualClock clock;
    // Declared before host and the link so that both refer to a live flag. Raising it cancels the
    // exchange under way.
    std::atomic<bool> cancel{false};
    GsmGpsRig rig;
    DocumentSlot document = std::make_unique<TZelConfigXml>();
    ScriptedHost host{cancel};
    int pumps = 0;
    std::function<void()> duringPause;
    std::function<void()> duringCall;
    ManualTimer* signalTimer = nullptr;
    ManualTimer* gpsTimer = nullptr;
    Shown shown;
};

TEST_F(GsmGpsWatchTest, TheSignalPageShowsTheModemAndSendsTheChoices) {
    auto watch = MakeSignalWatch();
    watch->Start();
    ASSERT_TRUE(watch->Worker().Running());
    const SteadyTime start = clock.Now();
    signalTimer->Fire();
    // The reading waited its pause on the clock, serving the window meanwhile.
    EXPECT_GE(clock.Now() - start, milliseconds(500));
    EXPECT_GT(pumps, 0);
    ASSERT_EQ(shown.readings.size(), 1u);
    // One Fire gives one reading; the selected band and the provider list come from the same step.
    const GsmReading& reading = shown.readings[0];
    EXPECT_EQ(reading.Signal.Position, 64);
    EXPECT_EQ(reading.Signal.Colour, BarColour::Green);
    EXPECT_EQ(static_cast<int>(reading.Quality.Position), 85);
    EXPECT_EQ(reading.Operator, "Telco");
    EXPECT_EQ(reading.Band, "mono-band mode 1800 MHz");
    ASSERT_EQ(shown.bands.size(), 1u);
    EXPECT_EQ(Names(shown.bands[0]),
              (std::vector<std::string>{"mono-band mode 850 MHz", "mono-band mode 1800 MHz",
                                        "dual-band mode 900E (extended) / 1800 MHz"}));
    EXPECT_EQ(shown.bandSelected[0], 1);  // band 2, by its number
    // The operator list is emptied before it is asked for.
    ASSERT_EQ(shown.providers.size(), 2u);
    EXPECT_TRUE(shown.providers[0].empty());
    EXPECT_EQ(Names(shown.providers[1]),
              (std::vector<std::string>{Text("AUTOMATIC"), "Telco One", "Other Net"}));
    EXPECT_EQ(shown.providerSelected[1], 0);
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(signalTimer->Armed());

    // The band list's third entry is band 5; both lists are emptied for the next step.
    watch->SelectBand(2);
    EXPECT_EQ(rig.modem.Band(), 5);
    EXPECT_TRUE(shown.bands.back().empty());
    EXPECT_TRUE(shown.providers.back().empty());
    EXPECT_FALSE(watch->Worker().Paused());
    // The next step reads the modem again and now selects index 2, which matches band 5.
    signalTimer->Fire();
    EXPECT_EQ(shown.bandSelected.back(), 2);

    // Index 2 is "Other Net", after AUTOMATIC and "Telco One".
    watch->SelectProvider(2);
    EXPECT_EQ(rig.modem.Mode(), 1);
    EXPECT_TRUE(Sent("1,2,26202"));
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_EQ(shown.failures, 0);
}

TEST_F(GsmGpsWatchTest, AStoppedWorkerReportsNothingMore) {
    auto watch = MakeSignalWatch();
    // Stopped during the pause: the modem is not asked.
    watch->Start();
    // Stop is called inside the pause that comes before the modem is asked, so the step ends with
    // no line sent and the timer is not armed again.
    duringPause = [&] { watch->Stop(); };
    signalTimer->Fire();
    EXPECT_TRUE(rig.modem.Lines().empty());
    EXPECT_TRUE(shown.readings.empty());
    EXPECT_FALSE(signalTimer->Armed());

    // Stopped while the modem answers: the reading is dropped, no box, no page left.
    duringPause = nullptr;
    watch->Start();
    duringCall = [&] { watch->Stop(); };
    signalTimer->Fire();
    EXPECT_FALSE(rig.modem.Lines().empty());
    EXPECT_TRUE(shown.readings.empty());
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_EQ(shown.failures, 0);

    // A choice whose pause sees the page left is never sent.
    duringCall = nullptr;
    watch->Start();
    signalTimer->Fire();
    ASSERT_EQ(shown.readings.size(), 1u);
    // A long SelectPause makes the choice wait, which gives duringPause the chance to stop the
    // watch before "+WMBS=5" goes out. The band therefore stays at 2.
    watch->SelectPause = milliseconds(1000);
    duringPause = [&] { watch->Stop(); };
    watch->SelectBand(2);
    EXPECT_EQ(rig.modem.Band(), 2);
    EXPECT_FALSE(Sent("+WMBS=5"));

    // While another exchange runs a step is skipped.
    duringPause = nullptr;
    watch->Start();
    const std::size_t lines = rig.modem.Lines().size();
    {
        // Holding host.activity for this scope marks another exchange as running, so the fired
        // step sends nothing.
        DeviceBusy other(host.activity);
        signalTimer->Fire();
    }
    EXPECT_EQ(rig.modem.Lines().size(), lines);
}

TEST_F(GsmGpsWatchTest, AFailingListQueryIsShownOncePerVisit) {
    // The band list query answers "+CME ERROR: 30". The error is shown once per visit, while the
    // worker keeps running and the readings go on.
    rig.modem.FailCommand("+WMBS=?");
    auto watch = MakeSignalWatch();
    watch->Start();
    signalTimer->Fire();
    ASSERT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(shown.errors[0], "+CME ERROR: 30");
    EXPECT_TRUE(shown.bands.back().empty());
    signalTimer->Fire();  // tried again, silently
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_TRUE(shown.bands.back().empty());
    EXPECT_TRUE(watch->Worker().Running());
    EXPECT_EQ(shown.failures, 0);

    // A new visit shows it again.
    watch->Stop();
    watch->Start();
    signalTimer->Fire();
    EXPECT_EQ(shown.errors.size(), 2u);
}

TEST_F(GsmGpsWatchTest, AFailingReadingIsShownAndLeavesThePage) {
    // The modem answers every command with a plain error. This is treated as a failed reading: one
    // error box, one ReadingFailed, and no reading.
    rig.modem.SetReply(sim::GsmModemSim::Reply::PlainError);
    auto watch = MakeSignalWatch();
    watch->Start();
    signalTimer->Fire();
    ASSERT_EQ(shown.errors.size(), 1u);
    EXPECT_FALSE(shown.errors[0].empty());
    EXPECT_EQ(shown.failures, 1);
    EXPECT_TRUE(shown.readings.empty());
}

TEST_F(GsmGpsWatchTest, BackToTheMenuTheStepUnderWayEndsFirstAndTheLinkStays) {
    auto watch = MakeSignalWatch();
    watch->Start();
    bool back = false;
    {
        // A step's exchange is under way when the user goes back.
        DeviceBusy step(host.activity);
        watch->Close([&] { back = true; });
        EXPECT_FALSE(watch->Worker().Running());
        EXPECT_TRUE(cancel);
        EXPECT_FALSE(back);
    }
    // The cancel was for that step: the menu goes on with the open link.
    EXPECT_TRUE(back);
    // The cancel was lowered again after the step ended, so the link left open is not left
    // cancelled for the menu.
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(document->DeviceInterface);
    EXPECT_FALSE(signalTimer->Armed());
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(GsmGpsWatchTest, TheGpsPageShowsThePosition) {
    // Family 1 is readable here; AReceiverReachedAsASensorNeedsOne shows that family 4 is not.
    EXPECT_TRUE(GpsWatch::Readable(*document));
    auto watch = MakeGpsWatch();
    watch->Start();
    const SteadyTime start = clock.Now();
    gpsTimer->Fire();
    EXPECT_GE(clock.Now() - start, milliseconds(500));
    EXPECT_EQ(shown.positions, (std::vector<std::string>{"52.5 -13.39 7"}));
    EXPECT_TRUE(gpsTimer->Armed());

    // Stopped while the receiver answers: nothing shown.
    duringCall = [&] { watch->Stop(); };
    watch->Start();
    gpsTimer->Fire();
    EXPECT_EQ(shown.positions.size(), 1u);
    EXPECT_FALSE(gpsTimer->Armed());
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(GsmGpsWatchTest, AFailingGpsReadingIsShownAndLeavesThePage) {
    // A silent receiver lets every wait of the reading run out. The step then reports
    // GET_GPS_INFO_FAILED and leaves the page.
    rig.gps.SetFault(sim::GpsSim::Fault::Silent);
    auto watch = MakeGpsWatch();
    watch->Start();
    gpsTimer->Fire();  // the receiver stays silent through its three windows
    EXPECT_EQ(shown.errors, (std::vector<std::string>{Text("GET_GPS_INFO_FAILED")}));
    EXPECT_EQ(shown.failures, 1);
    EXPECT_TRUE(shown.positions.empty());
}

TEST_F(GsmGpsWatchTest, AReceiverReachedAsASensorNeedsOne) {
    document->DeviceFamily = 4;
    EXPECT_FALSE(GpsWatch::Readable(*document));
    document->DeviceFamily = 1;
    EXPECT_TRUE(GpsWatch::Readable(*document));
}

}  // namespace
}  // namespace zel::test
