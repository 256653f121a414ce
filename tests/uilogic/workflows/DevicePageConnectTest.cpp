// Opening a device page without a window: the link stays open only for a page that may show,
// a read replaces the items and keeps the configuration, and a failure, a refusal of what was
// read, a cancel or a page left closes it again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/workflows/DevicePageConnect.h"
#include "link/Zel935xxFrames.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/uilogic/DeviceWorkflowBench.h"
#include "tests/uilogic/StartedOperation.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;
using PageResult = DevicePageOutcome::Result;

const Log kReadLog{"status CONNECTING", "status READING", "replacing", "kept"};

struct Case {
    const char* name;
    DevicePageRequest request;
    bool refusesRead = false;  // the device NAKs the configuration read
    bool unreachable = false;
    bool leftPage = false;
    bool cancelWhileReading = false;
    PageResult ended;
    bool read;  // what the outcome says of the read
    Log log;
};

std::vector<Case> Cases() {
    const DevicePageRequest read{};
    DevicePageRequest bare;
    bare.ReadConfiguration = false;
    DevicePageRequest tolerant;
    tolerant.ReadRequired = false;
    DevicePageRequest refusing;
    refusing.Refusal = [](const TZelConfigXml& document) {
        return document.Name == "Riverside" ? std::string("no receiver") : std::string();
    };
    return {
        {"a read opens the page", read, false, false, false, false, PageResult::Shown, true, kReadLog},
        {"no read asked, none made",
         bare,
         false,
         false,
         false,
         false,
         PageResult::Shown,
         true,
         {"status CONNECTING"}},
        {"a failed connect refuses",
         read,
         false,
         true,
         false,
         false,
         PageResult::Refused,
         false,
         {"status CONNECTING"}},
        {"a refused read refuses", read, true, false, false, false, PageResult::Refused, false,
         kReadLog},
        {"a refused read may leave the bare link", tolerant, true, false, false, false,
         PageResult::Shown, false, kReadLog},
        {"what was read may refuse the page", refusing, false, false, false, false, PageResult::Refused,
         true, kReadLog},
        {"a cancel while reading refuses", read, false, false, false, true, PageResult::Refused, false,
         kReadLog},
        {"a page left meanwhile", read, false, false, true, false, PageResult::Left, true, kReadLog},
    };
}

TEST(DevicePageConnect, TheLinkStaysOpenOnlyForAPageThatShows) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        WorkflowBench bench;
        TZelConfigXml fresh;
        fresh.DeviceFamily = 1;
        if (c.refusesRead) bench.device.GetFaults().nakCodes[code935xx::GimmeConfig] = 1000;
        DevicePageConnect connect(
            fresh, ProgramXml,
            c.unreachable ? WorkflowBench::Unreachable() : WorkflowBench::Cable(),
            StartedOperation(bench.cancelFlag));
        bench.view.LeftPage = c.leftPage;
        if (c.cancelWhileReading) {
            bench.view.At = "status READING";
            bench.view.Action = [&connect] { connect.Cancel(); };
        }
        const DevicePageLink link = connect.Run(c.request, bench.view);
        EXPECT_EQ(link.Ended, c.ended);
        EXPECT_EQ(link.Read, c.read);
        EXPECT_EQ(bench.view.Log, c.log);
        EXPECT_EQ(static_cast<bool>(fresh.DeviceInterface), c.ended == PageResult::Shown);
        // A failure says why; a page that shows after a failed read has its text too.
        EXPECT_EQ(link.Error.empty(), c.ended != PageResult::Refused && c.read);
        // A cancel says so in the workflow's words, and only a cancel of this run.
        EXPECT_EQ(link.Cancelled, c.cancelWhileReading);
        if (c.ended == PageResult::Refused) {
            EXPECT_EQ(link.Error,
                      c.cancelWhileReading ? Text("OPERATION_CANCELLED") : fresh.LastError);
        }
        if (c.request.Refusal) {
            EXPECT_EQ(link.Error, "no receiver");
        }
        if (c.ended == PageResult::Shown && c.read && c.request.ReadConfiguration) {
            EXPECT_EQ(fresh.Name, "Riverside");
        }
        fresh.CloseInterface();
        bench.device.GetFaults().nakCodes.clear();
    }
}

}  // namespace
}  // namespace zel::test
