// The family 4 logged-data download through the document against the simulated device: the
// table with the columns the configuration read kept, the raw records, and the failures that
// must leave the user's file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/ZelConfig070.h"
#include "link/Zel070Frames.h"
#include "link/Zel070Interface.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family4World.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/ServedInThread.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using sim::Family4Sim;

// Only the first four records fall inside kFrom..kTo; the 10 March one is outside. The expected
// table shows how the suffixes come out: "12.5*A" becomes 12.5, while "1.6*E" and "4*" give empty
// fields. It also shows 1e20 written as 1E+20.
const char* const kRecords =
    "D;180305000000;LV;1.5;WT;12.5*A;FL;3\r\n"
    "S;180305000000;LV;1.5\r\n"
    "D;180305001500;LV;1.6*E;WT;-0.5;CNT;7\r\n"
    "D;180306000000;LV;2;TOT;1e20;WT2;4*\r\n"
    "D;180310000000;LV;9\r\n";

// The used output records of the canonical ZEL70 image, as header lines.
const std::string kHeader =
    "Tag name;Level;Water temp;Air temp;Flow;Total;Pulses\r\n"
    "Unit;m;\xc2\xb0"
    "C;\xc2\xb0"
    "C;m3/h;m3;\r\n"
    "Code;LV;WT;WT2;FL;TOT;CNT\r\n";

// Two whole days: kTo ends at 23:59:59, so the 6 March midnight record is in range; the device
// sees this as {18,3,5,0,0,0}..{18,3,6,23,59,59}.
const sys_seconds kFrom = sys_days{2018y / March / 5};
const sys_seconds kTo = sys_days{2018y / March / 6} + 23h + 59min + 59s;

// The ASSERT returns only from this helper, so a parse failure is reported but the caller's setup
// goes on.
void LoadRecords(Family4Sim& device) {
    std::string error;
    ASSERT_TRUE(sim::ParseFamily4Records(kRecords, device.Records(), error)) << error;
}

class Download070 : public ::testing::Test {
public:
    Download070() : bench(Family4Sim::Zel70(1, 5)) {
        bench.LoadCanonical("ZEL70", 1, 5);
        LoadRecords(bench.device);
        EXPECT_TRUE(bench.doc.SetDeviceType("ZEL70", 1, 5));
        EXPECT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
        // Reading the configuration is what keeps the column set a table download needs; a later
        // Connect drops it, as WithoutAKeptColumnSetNoTableIsMade shows.
        EXPECT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    }
    // Kind 1 gives the D records, 2 the S records and 0 all of them. The last argument is the flag
    // the family 1 tests pass as backup.
    bool Download(const std::string& name, int kind, bool csv, sys_seconds from = kFrom,
                  sys_seconds to = kTo) {
        // Through the document's own download, as the window asks it.
        return bench.doc.DownloadData(folder.File(name), from, to, kind, csv, false);
    }
    std::string Read(const std::string& name) const { return ReadWholeFile(folder.File(name)); }
    // Sorted so the test can compare whole lists, proving that no partial or temporary file was
    // left in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            found.push_back(entry.path().filename().string());
        std::ranges::sort(found);
        return found;
    }

    // The bench's destructor closes the interface and reports simulator errors after each test.
    Family4Bench bench;
    TempFolder folder;
};

TEST_F(Download070, TableAndRawRecordsOfAWindow) {
    ASSERT_TRUE(Download("d.csv", 1, true)) << bench.doc.LastError;
    EXPECT_EQ(Read("d.csv"), kHeader +
                                 "2018-03-05 00:00:00;1.5;12.5;;3;;;\r\n"
                                 "2018-03-05 00:15:00;;-0.5;;;;7;\r\n"
                                 "2018-03-06 00:00:00;2;;;;1E+20;;\r\n");
    ASSERT_TRUE(bench.device.LastWindow());
    EXPECT_EQ(bench.device.LastWindow()->first, (sim::Family4Time{18, 3, 5, 0, 0, 0}));
    EXPECT_EQ(bench.device.LastWindow()->second, (sim::Family4Time{18, 3, 6, 23, 59, 59}));

    // The same connection serves several downloads in a row.
    ASSERT_TRUE(Download("s.txt", 2, false)) << bench.doc.LastError;
    EXPECT_EQ(Read("s.txt"), "S;180305000000;LV;1.5\r\n");
    ASSERT_TRUE(Download("all.txt", 0, false)) << bench.doc.LastError;
    const std::string all = kRecords;
    // Kind 0 returns every record in the window, D and S alike, in device order: everything before
    // the 10 March line.
    EXPECT_EQ(Read("all.txt"), all.substr(0, all.find("D;180310")));
}

// An April window has no records, yet a table still succeeds with only its header; the raw case
// with no records fails instead (see below).
TEST_F(Download070, ATableWithHeadersOnlySucceeds) {
    ASSERT_TRUE(
        Download("empty.csv", 1, true, sys_days{2018y / April / 1}, sys_days{2018y / April / 2}))
        << bench.doc.LastError;
    EXPECT_EQ(Read("empty.csv"), kHeader);
}

TEST_F(Download070, FailuresLeaveTheUserFileAsItWas) {
    folder.Write("keep.csv", "old\r\n");
    struct Case {
        const char* what;
        std::function<void(Download070&)> arrange;
        bool csv;
        std::string error;
    } cases[] = {
        {"raw without records", [](Download070&) {}, false, Text("NO_DATA_AVAILABLE")},
        {"a cut transfer", [](Download070& t) { t.bench.device.GetFaults().failTransfers = 100; },
         true, Text("DATA_GET_FAILED")},
        {"a file above the cap",
         [](Download070& t) {
             // The cases share one fixture, so this undoes the previous case's fault; otherwise
             // this case would fail by transfer and never reach the cap.
             t.bench.device.GetFaults().failTransfers = 0;
             // Forty bytes is below the total size of the window's four records.
             t.bench.Link()->DownloadByteCap = 40;
         },
         true, Text("DATA_GET_FAILED")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        const sys_seconds april = sys_days{2018y / April / 1};
        // The raw case uses an empty April day, so it fails for lack of data; the table cases use
        // the full window, so they fail only through their arrange step.
        EXPECT_FALSE(Download("keep.csv", 1, c.csv, c.csv ? kFrom : april, c.csv ? kTo : april));
        EXPECT_EQ(bench.doc.LastError, c.error);
        EXPECT_EQ(Read("keep.csv"), "old\r\n");
        EXPECT_EQ(Files(), std::vector<std::string>{"keep.csv"});
    }
}

TEST_F(Download070, WithoutAKeptColumnSetNoTableIsMade) {
    // A new connection forgets the columns of the last one.
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    EXPECT_FALSE(Download("d.csv", 1, true));
    EXPECT_EQ(bench.doc.LastError, Text("DATA_GET_FAILED"));
    // The table download fails before any download request reaches the device.
    EXPECT_EQ(bench.device.Count(code070::DownloadData), 0);
    EXPECT_TRUE(Files().empty());
    // The raw records need no columns.
    EXPECT_TRUE(Download("d.txt", 1, false)) << bench.doc.LastError;
}

// Logs in with the credentials the gate expects, so exactly one prompt is answered.
TEST(Download070OverTcp, ATableBehindTheLogIn) {
    Family4World world;
    Family4Sim device(Family4Sim::Zel70(1, 5));
    // Instead of going through a bench, the device is given its info file and configuration image
    // directly.
    device.InfoFile() = sim::FullInfo070("ZEL70", 1, 5, 4711, true).Bytes();
    device.ConfigImage() = sim::CanonicalImage070("ZEL70", 1, 5).Bytes();
    LoadRecords(device);
    device.GetPauses().busyInterval = Millis(5);
    TempFolder folder;
    {
        RealLinkHooks hooks;
        hooks.prompts.AddLogin(std::pair<std::string, std::string>{"field", "pw-070"});
        sim::LoginGate::Config gate;
        gate.user = "field";
        gate.password = "pw-070";
        sim::ServedInThread serving(sim::SimServer::OnLoopbackTcp(device, 0, gate));
        ASSERT_TRUE(world.doc.SetDeviceType("ZEL70", 1, 5));
        std::atomic<bool> cancel{false};
        ASSERT_TRUE(world.doc.Connect(TZelInterface::kLinkTcp, "127.0.0.1", 0,
                                      std::to_string(serving.server->Port()), &cancel))
            << world.doc.LastError;
        ASSERT_TRUE(world.doc.ReadConfigurationFromDevice(ProgramXml)) << world.doc.LastError;
        // A reference dynamic_cast throws std::bad_cast if the document opened a different
        // interface type.
        auto& link = dynamic_cast<TZel070Interface&>(*world.doc.DeviceInterface);
        // Calls the family 4 routine directly, using the columns that DownloadColumns070 derives
        // after the configuration read.
        EXPECT_TRUE(DownloadData070(world.doc, link, *DownloadColumns070(world.doc),
                                    folder.File("d.csv"), kFrom, kTo, 1, true))
            << world.doc.LastError;
        // Closed inside the scope, while the server thread and the hooks still exist.
        world.doc.CloseInterface();
        EXPECT_EQ(hooks.prompts.LoginsAsked(), 1);
        // The password must not appear in the raw communication log.
        EXPECT_EQ(hooks.log.Raw().find("pw-070"), std::string::npos);
    }
    // Checked after the scope, once the serving thread has stopped touching the device.
    for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
    EXPECT_EQ(ReadWholeFile(folder.File("d.csv")), kHeader +
                                                       "2018-03-05 00:00:00;1.5;12.5;;3;;;\r\n"
                                                       "2018-03-05 00:15:00;;-0.5;;;;7;\r\n"
                                                       "2018-03-06 00:00:00;2;;;;1E+20;;\r\n");
}

}  // namespace
}  // namespace zel::test
