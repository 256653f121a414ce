// The family 1 logged-data download through the document against the simulated device's
// record memories: windows over several days, raw and as a table, from the backup memory, and
// the failures that must leave the user's file as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/ZelConfig935xx.h"
#include "link/Zel935xxInterface.h"
#include "platform/DateFormat.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/exchange/Family1World.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/sim/ServedInThread.h"
#include "tests/sim/SmallDisk.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using sim::Family1Sim;

// The records a device with these tags logs every quarter hour through March 2018.
sim::Family1RecordPlan MarchPlan() {
    sim::Family1RecordPlan plan;
    plan.firstDay = 2018y / March / 1;
    plan.days = 30;
    return plan;
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

// The lines of one kind dated from `from` to `to`, as the raw file of a download holds them.
std::vector<std::string> Window(const std::string& text, char kind, year_month_day from,
                                year_month_day to) {
    std::vector<std::string> lines;
    for (const std::string& line : TextLines(text)) {
        const auto day = sim::Family1LineDay(line);
        if (line[0] == kind && day && *day >= from && *day <= to) lines.push_back(line);
    }
    return lines;
}

std::string RawFile(const std::vector<std::string>& lines) {
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

// The table a download writes of these lines, worked out field by field from the generator's
// own form "K;YY/MM/DD hh:mm:00;" and code;value;status; with one decimal.
std::string Table(const std::vector<std::string>& lines) {
    std::string file =
        "Tag name;Air temperature;Humidity;Pressure;\r\nUnit;degC;%;hPa;\r\nCode;T1;RH;P1;\r\n";
    for (const std::string& line : lines) {
        file += "20" + line.substr(2, 2) + "-" + line.substr(5, 2) + "-" + line.substr(8, 2) +
                line.substr(10, 9) + ";";
        std::vector<std::string> fields;
        std::size_t at = 20;
        for (std::size_t end; (end = line.find(';', at)) != std::string::npos; at = end + 1)
            fields.push_back(line.substr(at, end - at));
        for (std::size_t j = 0; j + 2 < fields.size(); j += 3) {
            std::string value = fields[j + 1];
            if (value.ends_with(".0")) value.resize(value.size() - 2);
            file += (fields[j + 2] == "0" ? value : "") + ";";
        }
        file += "\r\n";
    }
    return file;
}

class Download935xx : public ::testing::Test {
public:
    Download935xx() : bench(Family1Sim::Zel93III(1, 4)) {
        const sim::Family1RecordPlan plan = MarchPlan();
        records = sim::MakeFamily1RecordText(plan);
        bench.device.Records().Normal().Fill(records);
        bench.device.SetTagList(sim::MakeFamily1TagList(plan.tags));
        EXPECT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 4));
        SetSdCard("1");
        EXPECT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    }

    void SetSdCard(const std::string& value) {
        bench.doc.Parameters.reset();
        TZelParameter* hardware = AddGroup(bench.doc.Parameters, "HARDWARE");
        AddParameter(hardware->Parameters, "SDCARD", value);
    }
    bool Download(const std::string& name, sys_seconds start, sys_seconds end, int kind, bool csv,
                  bool backup = false) {
        // Through the document's own download, as the window asks it.
        return bench.doc.DownloadData(folder.File(name), start, end, kind, csv, backup);
    }
    std::string Read(const std::string& name) const { return ReadWholeFile(folder.File(name)); }
    // The folder holds exactly these files: nothing half written stays behind.
    void ExpectFiles(const std::vector<std::string>& names) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            found.push_back(entry.path().filename().string());
        std::ranges::sort(found);
        EXPECT_EQ(found, names);
    }

    Family1Bench bench;
    TempFolder folder;
    std::string records;
};

const sys_seconds kMarch5At10 = sys_days{2018y / March / 5} + 10h;
const sys_seconds kMarch8At10 = sys_days{2018y / March / 8} + 10h;

TEST_F(Download935xx, AWindowOverSeveralDaysRawAndAsATable) {
    ASSERT_TRUE(Download("d.txt", kMarch5At10, kMarch8At10, 1, false)) << bench.doc.LastError;
    // The start day is whole though the window starts at 10:00; the end day is whole too.
    const auto lines = Window(records, 'd', 2018y / March / 5, 2018y / March / 8);
    ASSERT_EQ(lines.size(), 4u * 96);
    EXPECT_EQ(Read("d.txt"), RawFile(lines));
    EXPECT_NE(bench.log.Raw().find("End BLOCK found "), std::string::npos);
    EXPECT_NE(bench.log.Raw().find("Start BLOCK found "), std::string::npos);
    // Only the blocks of the window travel, not the month.
    EXPECT_LT(bench.device.Records().RecordsSent(), 120);

    ASSERT_TRUE(Download("s.txt", kMarch5At10, kMarch8At10, 2, false)) << bench.doc.LastError;
    EXPECT_EQ(Read("s.txt"), RawFile(Window(records, 's', 2018y / March / 5, 2018y / March / 8)));

    ASSERT_TRUE(Download("d.csv", kMarch5At10, kMarch8At10, 1, true)) << bench.doc.LastError;
    EXPECT_EQ(Read("d.csv"), Table(lines));
    ExpectFiles({"d.csv", "d.txt", "s.txt"});
}

TEST_F(Download935xx, AnUnusableStatusGivesAnEmptyField) {
    ASSERT_TRUE(
        Download("x.csv", sys_days{2018y / March / 3}, sys_days{2018y / March / 3}, 3, true))
        << bench.doc.LastError;
    // One "x;" line a day, at midnight; the generator marks some first values with status 2.
    const auto lines = Window(records, 'x', 2018y / March / 3, 2018y / March / 3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Read("x.csv"), Table(lines));
}

TEST_F(Download935xx, FromTheBackupMemoryWhateverTheCard) {
    sim::Family1RecordPlan plan = MarchPlan();
    plan.firstDay = 2019y / January / 1;
    plan.days = 4;
    const std::string backup = sim::MakeFamily1RecordText(plan);
    bench.device.Records().Backup().Fill(backup);
    SetSdCard("9");
    ASSERT_TRUE(Download("b.txt", sys_days{2019y / January / 2}, sys_days{2019y / January / 3}, 1,
                         false, true))
        << bench.doc.LastError;
    EXPECT_EQ(Read("b.txt"),
              RawFile(Window(backup, 'd', 2019y / January / 2, 2019y / January / 3)));
    for (const auto& request : bench.device.Records().Requests()) {
        EXPECT_TRUE(request.backup);
        EXPECT_LT(request.record, sim::kFamily1BackupCapacity);
    }
}

TEST_F(Download935xx, FailuresLeaveTheUserFileAsItWas) {
    folder.Write("keep.csv", "old table\r\n");
    struct Case {
        const char* what;
        std::function<void(Download935xx&)> arrange;
        sys_seconds start;
        sys_seconds end;
        std::string error;
    } cases[] = {
        {"a window before the first record", [](Download935xx&) {}, sys_days{2017y / January / 1},
         sys_days{2017y / January / 9}, Text("NO_DATA_AVAILABLE")},
        {"a window after the last record", [](Download935xx&) {}, sys_days{2019y / January / 1},
         sys_days{2019y / January / 9}, Text("NO_DATA_AVAILABLE")},
        {"no card", [](Download935xx& t) { t.SetSdCard("0"); }, kMarch5At10, kMarch8At10,
         Text("NO_SDCARD_AVAILABLE")},
        {"no tag list", [](Download935xx& t) { t.bench.device.SetTagList(std::nullopt); },
         kMarch5At10, kMarch8At10, Text("TAG_LIST_GET_FAILED")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        EXPECT_FALSE(Download("keep.csv", c.start, c.end, 1, true));
        EXPECT_EQ(bench.doc.LastError, c.error);
        EXPECT_EQ(Read("keep.csv"), "old table\r\n");
        SetSdCard("1");
    }
    // A new file is not even created.
    EXPECT_FALSE(
        Download("new.csv", sys_days{2017y / January / 1}, sys_days{2017y / January / 9}, 1, true));
    ExpectFiles({"keep.csv"});
    // No "HARDWARE" parameters: false, and the text says there is no card.
    bench.doc.Parameters.reset();
    bench.doc.LastError = "before";
    EXPECT_FALSE(Download("keep.csv", kMarch5At10, kMarch8At10, 1, true));
    EXPECT_EQ(bench.doc.LastError, Text("NO_SDCARD_AVAILABLE"));
}

TEST_F(Download935xx, AFailedProbeEndsTheDownload) {
    folder.Write("keep.txt", "old\r\n");
    bench.device.GetFaults().disconnectAfterFrames = 3;
    EXPECT_FALSE(Download("keep.txt", kMarch5At10, kMarch8At10, 1, false));
    EXPECT_EQ(bench.doc.LastError, Text("DATA_GET_FAILED"));
    EXPECT_EQ(Read("keep.txt"), "old\r\n");
    // No block transfer after the failed search.
    EXPECT_LE(bench.device.Records().Requests().size(), 3u);
}

TEST_F(Download935xx, DoneAtOnceNeverReusesTheLastDownload) {
    ASSERT_TRUE(Download("first.txt", kMarch5At10, kMarch8At10, 1, false)) << bench.doc.LastError;
    // The memory is emptied: the device answers every request with DONE.
    bench.device.Records().Normal().Clear();
    EXPECT_FALSE(Download("second.txt", kMarch5At10, kMarch8At10, 1, false));
    EXPECT_EQ(bench.doc.LastError, Text("NO_DATA_AVAILABLE"));
    ExpectFiles({"first.txt"});
}

TEST_F(Download935xx, UnwritableTargetAsksTheDeviceNothing) {
    EXPECT_FALSE(Download("no/such/folder.csv", kMarch5At10, kMarch8At10, 1, true));
    EXPECT_EQ(bench.doc.LastError, "Data file error! " + folder.File("no/such/folder.csv") +
                                       ": No such file or directory.");
    EXPECT_TRUE(bench.device.Records().Requests().empty());
}

// The records go to the program's temporary folder first: when that folder is full or
// read-only, the message says so, with the system's reason, and does not blame the device.
TEST_F(Download935xx, AFullOrReadOnlyTemporaryFolderIsThatFoldersFailure) {
    folder.Write("keep.csv", "old table\r\n");
    TempFolder disks;
    const struct {
        SmallDisk::Kind kind;
        const char* reason;
    } cases[] = {{SmallDisk::Kind::Full, "No space left on device"},
                 {SmallDisk::Kind::ReadOnly, "Read-only file system"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const SmallDisk disk(disks.File(c.reason), c.kind);
        bench.doc.DataFileName = disk.File("zel-data.txt");
        EXPECT_FALSE(Download("keep.csv", kMarch5At10, kMarch8At10, 1, true));
        EXPECT_EQ(bench.doc.LastError,
                  WithReason(FormatText(Text("DOWNLOAD_FOLDER_FAILED"), {disk.Dir()}), c.reason));
        EXPECT_EQ(Read("keep.csv"), "old table\r\n");
        ExpectFiles({"keep.csv"});
    }
}

// Logged data is for colleagues to open: a new file gets what the user's umask allows.
TEST_F(Download935xx, ANewFileHasTheModeTheUmaskAllows) {
    const mode_t saved = ::umask(027);
    const bool done = Download("shared.csv", kMarch5At10, kMarch8At10, 1, true);
    ::umask(saved);
    ASSERT_TRUE(done) << bench.doc.LastError;
    EXPECT_EQ(std::filesystem::status(folder.File("shared.csv")).permissions(),
              std::filesystem::perms(0640));
}

TEST_F(Download935xx, AWriteFailingMidwayLeavesTheOldTarget) {
    // Rows longer than the raw lines, so the table passes a size the raw file stays under.
    SetShortDateFormat("'" + std::string(120, '.') + "' yyyy-MM-dd");
    const sys_seconds day = sys_days{2018y / March / 12};
    ASSERT_TRUE(Download("probe.csv", day, day, 1, true)) << bench.doc.LastError;
    const auto rawSize = std::filesystem::file_size(bench.doc.DataFileName);
    const auto tableSize = std::filesystem::file_size(folder.File("probe.csv"));
    ASSERT_LT(rawSize + 4096, tableSize);

    folder.Write("keep.csv", "old table\r\n");
    {
        const ScopedFileSizeLimit limit(rawSize + 2048);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(Download("keep.csv", day, day, 1, true));
    }
    SetShortDateFormat("yyyy-MM-dd");
    EXPECT_EQ(bench.doc.LastError,
              "Data file error! " + folder.File("keep.csv") + ": File too large.");
    EXPECT_EQ(Read("keep.csv"), "old table\r\n");
    ExpectFiles({"keep.csv", "probe.csv"});
}

TEST(Download935xxOverAPseudoTerminal, ADayAsATable) {
    Family1World world;
    const sim::Family1RecordPlan plan = MarchPlan();
    const std::string records = sim::MakeFamily1RecordText(plan);
    Family1Sim device(Family1Sim::Zel93III(1, 4));
    device.Records().Normal().Fill(records);
    device.SetTagList(sim::MakeFamily1TagList(plan.tags));
    TempFolder folder;
    {
        const RealLinkHooks hooks;
        sim::ServedInThread serving(sim::SimServer::OnPty(device));
        ASSERT_TRUE(world.doc.SetDeviceType("ZEL93III", 1, 4));
        AddParameter(AddGroup(world.doc.Parameters, "HARDWARE")->Parameters, "SDCARD", "2");
        std::atomic<bool> cancel{false};
        ASSERT_TRUE(world.doc.Connect(TZelInterface::kLinkSerial, serving.server->Address(), 115200,
                                      "", &cancel))
            << world.doc.LastError;
        auto& link = dynamic_cast<TZel935XXInterface&>(*world.doc.DeviceInterface);
        const sys_seconds day = sys_days{2018y / March / 20};
        EXPECT_TRUE(
            DownloadData935xx(world.doc, link, folder.File("day.csv"), day, day, 1, true, false))
            << world.doc.LastError;
        world.doc.CloseInterface();
    }
    for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
    EXPECT_EQ(ReadWholeFile(folder.File("day.csv")),
              Table(Window(records, 'd', 2018y / March / 20, 2018y / March / 20)));
}

}  // namespace
}  // namespace zel::test
