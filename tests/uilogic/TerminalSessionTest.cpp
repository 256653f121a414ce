// The terminal page's session without a window: a family 1 device over the in-memory link in
// virtual time (it loops an open pass-through back), the worker's timer fired by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/InternalPorts.h"
#include "app/logic/TerminalSession.h"
#include "exchange/Zel935xxImageLayout.h"
#include "link/Zel935xxInterface.h"
#include "tests/exchange/Family1World.h"
#include "tests/uilogic/ManualTimer.h"

namespace zel::test {
namespace {

using std::chrono::milliseconds;

class TerminalSessionTest : public testing::Test {
protected:
    // Connects the simulated ZEL93III bench and wires a host whose Busy checks that the session
    // paused its worker for each device call. Busy then runs duringCall, the hook a test uses to
    // act while the device answers.
    TerminalSessionTest() : bench(sim::Family1Sim::Zel93III()) {
        EXPECT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 0));
        EXPECT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
        // As reading the configuration would have set it.
        static_cast<TZel935XXInterface&>(*bench.doc.DeviceInterface).PassThroughCloseCode =
            static_cast<std::uint32_t>(PassThroughCloseCode935xx("ZEL93III", 1, 0));
        host = QuietHost(activity);
        host.LeaveCount = [this] { return leaves; };
        host.Busy = [this](const std::function<void()>& work) {
            work();
            EXPECT_TRUE(session->Worker().Paused());
            if (duringCall) duringCall();
        };
        // Each callback logs into received or events, so the tests can compare the exact order of
        // opens, closes and errors.
        TerminalShown shown;
        shown.Received = [this](const std::string& bytes) { received.push_back(bytes); };
        shown.Error = [this](const std::string& text) { events.push_back("error " + text); };
        shown.PortOpened = [this] { events.push_back("opened"); };
        shown.PortClosed = [this] { events.push_back("closed"); };
        // The session owns the timer; the raw pointer only lets the test fire it by hand.
        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        session = std::make_unique<TerminalSession>(milliseconds(1), std::move(owned), host,
                                                    std::move(shown));
    }

    // Opens internal port 1 with the baud rate and mode that DeviceSettings gives for this device
    // type, and returns what OpenPort reports.
    bool OpenPortOne() {
        const PassThroughSettings settings = DeviceSettings("ZEL93III", 1, 0, {});
        return session->OpenPort(1, settings.Baud, settings.Mode);
    }

    // Sends the text one byte at a time through the document's terminal write, stopping the test
    // at the first refused byte.
    void Type(const std::string& text) {
        for (const char c : text) {
            const auto byte = static_cast<std::uint8_t>(c);
            ASSERT_TRUE(bench.doc.TerminalWrite(&byte, 1));
        }
    }

    Family1Bench bench;
    DeviceActivity activity;
    PollingHost host;
    unsigned leaves = 0;
    std::function<void()> duringCall;
    std::vector<std::string> received;
    std::vector<std::string> events;
    ManualTimer* timer = nullptr;
    std::unique_ptr<TerminalSession> session;
};

TEST_F(TerminalSessionTest, ThePassThroughOpensShowsWhatComesAndCloses) {
    EXPECT_TRUE(TerminalSession::HasInternalPorts(bench.doc));
    session->Start();
    ASSERT_TRUE(OpenPortOne());
    EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
    EXPECT_TRUE(bench.device.InPassThrough());
    EXPECT_EQ(bench.device.PassThroughPort(), 1);
    EXPECT_FALSE(session->Worker().Paused());

    Type("xy");
    bench.clock.Advance(milliseconds(50));
    timer->Fire();
    EXPECT_EQ(received, (std::vector<std::string>{"xy"}));
    // What was typed went to the internal port, once.
    EXPECT_EQ(bench.device.InternalPortBytes(), (std::vector<std::uint8_t>{'x', 'y'}));
    // After each firing the session arms its timer again.
    EXPECT_TRUE(timer->Armed());
    // Nothing new: nothing shown.
    timer->Fire();
    EXPECT_EQ(received.size(), 1u);
    // A device that keeps sending is shown in parts.
    Type(std::string(TerminalSession::MostBytesPerStep + 100, 'z'));
    bench.clock.Advance(milliseconds(50));
    timer->Fire();
    timer->Fire();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_GE(received[1].size(), TerminalSession::MostBytesPerStep);
    EXPECT_EQ(received[1].size() + received[2].size(), TerminalSession::MostBytesPerStep + 100);

    session->ClosePort();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(bench.device.InPassThrough());
}

TEST_F(TerminalSessionTest, APageLeftMeanwhileHearsNothing) {
    session->Start();
    // The device opened the pass-through, but the page was left meanwhile.
    duringCall = [&] { ++leaves; };
    // The device did enter pass-through, yet with a leave counted during the call OpenPort reports
    // failure and no "opened" event is shown.
    EXPECT_FALSE(OpenPortOne());
    EXPECT_TRUE(bench.device.InPassThrough());
    // Without the worker the pass-through is not closed.
    duringCall = nullptr;
    session->Stop();
    session->ClosePort();
    EXPECT_TRUE(bench.device.InPassThrough());
    session->Start();
    duringCall = [&] { ++leaves; };
    // After a restart, ClosePort ends the pass-through on the device even though the page is left
    // during the call. It shows nothing, and the worker runs again afterwards.
    session->ClosePort();
    EXPECT_FALSE(bench.device.InPassThrough());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(session->Worker().Paused());
}

TEST_F(TerminalSessionTest, ARefusedCallShowsTheDocumentsText) {
    session->Start();
    // With the interface closed, OpenPort still returns true, but both it and ClosePort report the
    // document's NO_DEVICE_LINK text as an error.
    bench.doc.CloseInterface();
    EXPECT_TRUE(OpenPortOne());
    session->ClosePort();
    EXPECT_EQ(events, (std::vector<std::string>{"error " + Text("NO_DEVICE_LINK"),
                                                "error " + Text("NO_DEVICE_LINK")}));
    // No port was opened, so a firing of the timer shows nothing.
    timer->Fire();
    EXPECT_TRUE(received.empty());
}

TEST_F(TerminalSessionTest, FamiliesWithoutInternalPortsAreNotAsked) {
    // Only the family number changes here; families 0, 1 and 4 have internal ports, while 2 and 3
    // do not.
    for (const auto& [family, ports] : std::vector<std::pair<int, bool>>{
             {0, true}, {1, true}, {2, false}, {3, false}, {4, true}}) {
        bench.doc.DeviceFamily = family;
        EXPECT_EQ(TerminalSession::HasInternalPorts(bench.doc), ports) << family;
    }
}

}  // namespace
}  // namespace zel::test
