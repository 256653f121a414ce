// The actual-value page's workflow without a window: a family 1 device over the in-memory link
// in virtual time, the worker's timer fired by the test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/workflows/ActualValuesWatch.h"
#include "link/ZelInterface.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/exchange/Family1World.h"
#include "tests/uilogic/ManualTimer.h"
#include "tests/uilogic/ScriptedHost.h"

namespace zel::test {
namespace {

using std::chrono::milliseconds;

// What the page was told, in order.
class RecordedPage final : public ActualValuesListener {
public:
    explicit RecordedPage(const TZelInternalOutput*& level) : level_(level) {}
    void Values() override { events.push_back("values " + std::to_string(level_->Value)); }
    void ReadingFailed() override {
        events.push_back("failed");
        if (onFailed) onFailed();
    }
    void Error(const std::string& text) override { events.push_back("error " + text); }

    std::vector<std::string> events;
    std::function<void()> onFailed;

private:
    const TZelInternalOutput*& level_;
};

class ActualValuesWatchTest : public testing::Test {
protected:
    ActualValuesWatchTest() : bench(sim::Family1Sim::Zel93III()) {
        EXPECT_TRUE(doc->SetDeviceType("ZEL93III", 1, 0));
        EXPECT_TRUE(bench.Connect(*doc)) << doc->LastError;
        TZelSensor* sensor = AddSensor(*doc, "3", "10");
        level = AddOutput(*sensor, "1", "Level", "LV");
        AddOutput(*sensor, "2", "Flow", "FL");
        bench.device.SetActualValues("D;18/03/01 10:00:00;11;1.5;0;12;-2.25;1;");

        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        watch = std::make_unique<ActualValuesWatch>(doc, host, page, std::move(owned));
    }
    ~ActualValuesWatchTest() override { doc->CloseInterface(); }

    // What the user does while the device answers (its waits serve the window).
    void DuringCall(std::function<void()> action) { host.afterBusy = std::move(action); }
    const std::vector<std::string>& Events() const { return page.events; }

    Family1Bench bench;
    DocumentSlot doc = std::make_unique<TZelConfigXml>();
    const TZelInternalOutput* level = nullptr;
    ScriptedHost host{bench.cancel};
    RecordedPage page{level};
    ManualTimer* timer = nullptr;
    std::unique_ptr<ActualValuesWatch> watch;
};

TEST_F(ActualValuesWatchTest, EachStepReadsTheValuesAndShowsThem) {
    watch->Start();
    timer->Fire();
    EXPECT_EQ(Events(), (std::vector<std::string>{"values 1.500000"}));
    EXPECT_TRUE(timer->Armed());
    bench.device.SetActualValues("D;18/03/01 10:05:00;21;7.75;0;22;3;0;");
    timer->Fire();
    EXPECT_EQ(Events().back(), "values 7.750000");
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(ActualValuesWatchTest, AReadingThePageLeftShowsNothing) {
    // The worker stopped while the device answered.
    watch->Start();
    DuringCall([&] { watch->Stop(); });
    timer->Fire();
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(timer->Armed());
    // The page left while the device answered (the worker still running).
    watch->Start();
    DuringCall([&] { ++host.leaves; });
    timer->Fire();
    EXPECT_TRUE(Events().empty());
    // Another exchange under way: the step is skipped, the device not asked.
    DuringCall(nullptr);
    const std::size_t frames = bench.device.Received().size();
    {
        DeviceBusy other(host.activity);
        timer->Fire();
    }
    EXPECT_EQ(bench.device.Received().size(), frames);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ActualValuesWatchTest, AFailedReadingMarksTheRowsDisconnectsThenSaysWhy) {
    // The page stops the worker and closes the link when it disconnects, as the window does.
    page.onFailed = [this] {
        watch->Stop();
        doc->CloseInterface();
    };
    watch->Start();
    timer->Fire();
    bench.device.GetFaults().silentFrames = 1000;
    timer->Fire();
    // The rows first (the last values, no longer current), then the page disconnects, then
    // the text, which names the cause.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{
                  "values 1.500000", "values 1.500000", "failed",
                  "error " + FormatText(Text("ACTUAL_VALUES_STOPPED"), {Text("CONNECT_BTN")})}));
    EXPECT_FALSE(timer->Armed());
}

TEST_F(ActualValuesWatchTest, ALostLinkIsNamedThoughThePageClosedItBeforeTheText) {
    page.onFailed = [this] {
        watch->Stop();
        doc->CloseInterface();
    };
    watch->Start();
    bench.device.GetFaults().disconnectAfterFrames = 0;
    timer->Fire();
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[1], "failed");
    EXPECT_EQ(Events()[2],
              "error " + FormatText(Text("ACTUAL_VALUES_LINK_LOST"), {Text("CONNECT_BTN")}));
}

TEST(ReadingFailureText, TheGenericFailureNamesItsCauseAnotherTextStands) {
    const std::string connect = Text("CONNECT_BTN");
    EXPECT_EQ(ReadingFailureText(Text("ACTUAL_VALUES_GET_FAILED"), false),
              FormatText(Text("ACTUAL_VALUES_STOPPED"), {connect}));
    EXPECT_EQ(ReadingFailureText(Text("ACTUAL_VALUES_GET_FAILED"), true),
              FormatText(Text("ACTUAL_VALUES_LINK_LOST"), {connect}));
    EXPECT_EQ(ReadingFailureText(Text("ACTUAL_VALUES_NO_SENSORS"), false),
              Text("ACTUAL_VALUES_NO_SENSORS"));
}

}  // namespace
}  // namespace zel::test
