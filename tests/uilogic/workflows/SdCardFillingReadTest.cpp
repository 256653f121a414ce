// How full a substation's SD card is, read without a window from a ZEL-070 in memory: the
// steps in order and the filling as the page shows it; a failed connect, a refused question, a
// cancel and a page left end without a filling. The link is closed every time.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/logic/workflows/SdCardFillingRead.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family4World.h"
#include "tests/sim/Family4Wire.h"
#include "tests/uilogic/StartedOperation.h"
#include "tests/uilogic/WorkflowRecorder.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;
using PageResult = DevicePageOutcome::Result;

const ChosenLink kCable{TZelInterface::kLinkSerial, "ttyS0", 19200, ""};
const Log kSteps{"status CONNECTING", "replacing", "status READING", "kept", "status SEARCHING"};

// A ZEL-070 with its card 82 % full of 3000 KB, and a document that is to reach it.
struct CardBench : Family4Bench {
    CardBench() : Family4Bench(sim::Family4Sim::Zel70(1, 5)) {
        LoadCanonical("ZEL70", 1, 5);
        device.SetSdFilling(82, 3000);
        doc.DeviceFamily = 4;
    }
    std::atomic<bool> cancelFlag{false};
    WorkflowRecorder view;
};

TEST(SdCardFillingRead, ReadsTheConfigurationThenTheFilling) {
    CardBench bench;
    SdCardFillingRead read(bench.doc, ProgramXml, kCable, StartedOperation(bench.cancelFlag));
    const SdCardFillingOutcome outcome = read.Run(bench.view);
    ASSERT_EQ(outcome.Ended, PageResult::Shown) << outcome.Error;
    EXPECT_EQ(bench.view.Log, kSteps);
    EXPECT_EQ(outcome.Filling.SizeText, " (3000 KB)");
    EXPECT_EQ(outcome.Filling.Position, 82);
    EXPECT_EQ(outcome.Filling.Colour, kFillingYellow);
    EXPECT_EQ(bench.device.Count(sim::family4::kSdFilling), 1);
    // The station's name for the window's caption comes with the configuration.
    EXPECT_FALSE(bench.doc.Name.empty());
    EXPECT_FALSE(bench.doc.DeviceInterface);
}

TEST(SdCardFillingRead, FailuresAndALeftPageShowNoFilling) {
    struct Case {
        const char* name;
        std::function<void(CardBench&, SdCardFillingRead&)> arrange;
        ChosenLink link;
        PageResult ended;
        Log log;
    };
    const Case cases[] = {
        {"a failed connect",
         [](CardBench&, SdCardFillingRead&) {},
         {TZelInterface::kLinkTcp, "127.0.0.1", 0, "1"},
         PageResult::Refused,
         {"status CONNECTING", "replacing"}},
        {"the device refuses the question",
         [](CardBench& b, SdCardFillingRead&) {
             b.device.GetFaults().nakFrames[sim::family4::kSdFilling] = 100;
         },
         kCable, PageResult::Refused, kSteps},
        {"a cancel before the question",
         [](CardBench& b, SdCardFillingRead& read) {
             b.view.At = "status SEARCHING";
             b.view.Action = [&read] { read.Cancel(); };
         },
         kCable, PageResult::Refused, kSteps},
        {"the page was left", [](CardBench& b, SdCardFillingRead&) { b.view.LeftPage = true; },
         kCable, PageResult::Left, kSteps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBench bench;
        SdCardFillingRead read(bench.doc, ProgramXml, c.link, StartedOperation(bench.cancelFlag));
        c.arrange(bench, read);
        const SdCardFillingOutcome outcome = read.Run(bench.view);
        EXPECT_EQ(outcome.Ended, c.ended);
        EXPECT_EQ(bench.view.Log, c.log);
        EXPECT_EQ(outcome.Cancelled, read.Cancelled());
        if (c.ended == PageResult::Refused) {
            EXPECT_FALSE(outcome.Error.empty());
            EXPECT_EQ(outcome.Error,
                      read.Cancelled() ? Text("OPERATION_CANCELLED") : bench.doc.LastError);
        }
        EXPECT_FALSE(bench.doc.DeviceInterface);
    }
}

}  // namespace
}  // namespace zel::test
