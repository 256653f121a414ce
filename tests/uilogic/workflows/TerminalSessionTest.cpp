// The terminal page's session without a window: a family 1 device over the in-memory link in
// virtual time (it loops an open pass-through back), the worker's timer fired by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/rules/InternalPorts.h"
#include "app/logic/workflows/TerminalSession.h"
#include "exchange/Zel935xxImageLayout.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelConfigXml.h"
#include "tests/exchange/Family1World.h"
#include "tests/uilogic/ManualTimer.h"
#include "tests/uilogic/ScriptedHost.h"

namespace zel::test {
namespace {

using std::chrono::milliseconds;

// What the page was told: the bytes received, and the rest in order.
class RecordedTerminal final : public TerminalListener {
public:
    void Received(const std::string& bytes) override { received.push_back(bytes); }
    void Error(const std::string& text) override { events.push_back("error " + text); }
    void Notice(const std::string& text) override { events.push_back("notice " + text); }
    void PortOpened() override { events.push_back("opened"); }
    void PortClosed() override { events.push_back("closed"); }

    std::vector<std::string> received;
    std::vector<std::string> events;
};

class TerminalSessionTest : public testing::Test {
protected:
    TerminalSessionTest() : bench(sim::Family1Sim::Zel93III()) {
        EXPECT_TRUE(doc->SetDeviceType("ZEL93III", 1, 0));
        EXPECT_TRUE(bench.Connect(*doc)) << doc->LastError;
        // As reading the configuration would have set it.
        static_cast<TZel935XXInterface&>(*doc->DeviceInterface).PassThroughCloseCode =
            static_cast<std::uint32_t>(PassThroughCloseCode935xx("ZEL93III", 1, 0));
        DuringCall(nullptr);
        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        session = std::make_unique<TerminalSession>(doc, host, page, std::move(owned));
    }
    ~TerminalSessionTest() override { doc->CloseInterface(); }

    // What the user does while the device answers; no step runs meanwhile (the worker is
    // paused, or stopped when the page is being left).
    void DuringCall(std::function<void()> action) {
        host.afterBusy = [this, action = std::move(action)] {
            const Metronome& worker = session->Worker();
            EXPECT_TRUE(worker.Paused() || !worker.Running());
            if (action) action();
        };
    }

    bool OpenPortOne() {
        const PassThroughSettings settings = DeviceSettings("ZEL93III", 1, 0, {}, nullptr);
        return session->OpenPort(1, settings.Baud, settings.Mode);
    }

    void Type(const std::string& text) {
        for (const char c : text) {
            const auto byte = static_cast<std::uint8_t>(c);
            ASSERT_TRUE(doc->TerminalWrite(&byte, 1));
        }
    }

    Family1Bench bench;
    DocumentSlot doc = std::make_unique<TZelConfigXml>();
    ScriptedHost host{bench.cancel};
    RecordedTerminal page;
    std::vector<std::string>& received = page.received;
    std::vector<std::string>& events = page.events;
    ManualTimer* timer = nullptr;
    std::unique_ptr<TerminalSession> session;
};

TEST_F(TerminalSessionTest, ThePassThroughOpensShowsWhatComesAndCloses) {
    EXPECT_TRUE(TerminalSession::HasInternalPorts(*doc));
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
    DuringCall([&] { ++host.leaves; });
    EXPECT_FALSE(OpenPortOne());
    EXPECT_TRUE(bench.device.InPassThrough());
    // Without the worker the pass-through is not closed.
    DuringCall(nullptr);
    session->Stop();
    session->ClosePort();
    EXPECT_TRUE(bench.device.InPassThrough());
    session->Start();
    DuringCall([&] { ++host.leaves; });
    session->ClosePort();
    EXPECT_FALSE(bench.device.InPassThrough());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(session->Worker().Paused());
}

TEST_F(TerminalSessionTest, ARefusedCallShowsTheDocumentsText) {
    session->Start();
    doc->CloseInterface();
    EXPECT_TRUE(OpenPortOne());
    session->ClosePort();
    EXPECT_EQ(events, (std::vector<std::string>{"error " + Text("NO_DEVICE_LINK"),
                                                "error " + Text("NO_DEVICE_LINK")}));
    timer->Fire();
    EXPECT_TRUE(received.empty());
}

TEST_F(TerminalSessionTest, LeavingClosesThePassThroughThenTheCaller) {
    session->Start();
    ASSERT_TRUE(OpenPortOne());
    bool left = false;
    session->Close([&] {
        // The pass-through is closed by then; the link is the caller's to close.
        EXPECT_FALSE(bench.device.InPassThrough());
        EXPECT_TRUE(doc->DeviceInterface);
        left = true;
    });
    EXPECT_TRUE(left);
    EXPECT_FALSE(session->Worker().Running());
    EXPECT_FALSE(bench.cancel);
    EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
}

TEST_F(TerminalSessionTest, LeavingDuringAnotherCallCancelsItAndWaitsForIt) {
    session->Start();
    bool left = false;
    {
        DeviceBusy other(host.activity);
        session->Close([&] { left = true; });
        EXPECT_FALSE(session->Worker().Running());
        EXPECT_TRUE(bench.cancel);
        EXPECT_FALSE(left);
    }
    EXPECT_TRUE(left);
}

TEST_F(TerminalSessionTest, FamiliesWithoutInternalPortsAreNotAsked) {
    for (const auto& [family, ports] : std::vector<std::pair<int, bool>>{
             {0, true}, {1, true}, {2, false}, {3, false}, {4, true}}) {
        doc->DeviceFamily = family;
        EXPECT_EQ(TerminalSession::HasInternalPorts(*doc), ports) << family;
    }
}

}  // namespace
}  // namespace zel::test
