// The family 1 record download and the searches against the simulator's record memories:
// what the program sends on each answer and fault, what lands in the file, and where the
// searches end on generated memories.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "link/Zel935xxInterface.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "platform/TextModeFile.h"
#include "tests/link/Family1Fixture.h"
#include "tests/sim/Family1Records.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using Faults = sim::Family1RecordFaults;

// SetUp fills the normal memory with this many generated records, and the searches are checked
// against it.
constexpr std::uint32_t kUsed = 300;

// Codes the program sent: 16 the request, 3 ACK, 6 DONE.
using Codes = std::vector<std::uint32_t>;

// A record is a fixed block; its text ends at the first NUL, or fills the block when there is
// none.
std::string RecordText(const sim::Family1Record& record) {
    const auto end = std::find(record.begin(), record.end(), 0);
    return std::string(record.begin(), end);
}

class Family1Records : public Family1Fixture {
protected:
    void SetUp() override {
        Family1Fixture::SetUp();
        sim::Family1RecordPlan plan;
        plan.records = kUsed;
        // Every test starts with kUsed generated records in the normal memory.
        device.Records().Normal().Fill(sim::MakeFamily1RecordText(plan));
    }
    // The text of records first..last as the file holds it.
    std::string OnDisk(std::uint32_t first, std::uint32_t last) {
        std::string text;
        for (std::uint32_t n = first; n <= last; ++n)
            text += RecordText(device.Records().Normal().Record(n));
        // The file holds the records with their line endings as ToDisk writes them, "\n" becoming
        // "\r\n" in the backup test below.
        return TextModeFile::ToDisk(text);
    }
    sys_days Day(std::uint32_t record) {
        // The record must carry a date, as the optional is read without a check.
        return sys_days(*device.Records().Normal().DayOfRecord(record));
    }
    TempFolder folder;
};

// knob sets faults on the simulator before the download, sent lists the codes the simulator must
// receive in order, and fileLast bounds what the file holds, which is shorter than last when the
// device ends early.
struct DownloadCase {
    const char* name;
    std::uint32_t first;
    std::uint32_t last;
    std::function<void(sim::Family1Sim&)> knob;
    Codes sent;
    bool ok;
    std::uint32_t fileLast;  // the last record in the file when it succeeded
};

// Lets gtest print a case by its name.
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class Family1Download : public Family1Records,
                        public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(Family1Download, SendsAndKeepsAsTheAnswersSay) {
    const DownloadCase& c = GetParam();
    c.knob(device);
    const std::string target = folder.File("records.txt");
    // The target holds old text first, so a failed download is seen to leave the existing file
    // untouched.
    folder.Write("records.txt", "old records\r\n");
    EXPECT_EQ(link->DownloadData(c.first, c.last, false, target), c.ok ? "" : "DATA_GET_FAILED");
    Codes sent = device.Received();
    EXPECT_EQ(sent, c.sent);
    if (c.ok) {
        EXPECT_EQ(folder.Read("records.txt"), OnDisk(c.first, c.fileLast));
        // Asserted as (last − first) × 512, e.g. 1024 for records 5 to 7.
        EXPECT_EQ(link->GetTotalBytes(), static_cast<int>((c.last - c.first) * 512));
    } else {
        EXPECT_EQ(folder.Read("records.txt"), "old records\r\n");
    }
    // Nothing of the transfer stays behind in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A download acknowledges each record but the last and ends with DONE, so records 5 to 7 give 16,
// 3, 3, 6. A lost ACK brings one more ACK, a NAK brings the request again, and a record spoiled
// twice fails once the request has gone out a second time. With capacity 7 only records 5 and 6
// come and the program sends no DONE; a dropped link fails and keeps the old file.
INSTANTIATE_TEST_SUITE_P(
    Cases, Family1Download,
    ::testing::Values(DownloadCase{"three records", 5, 7, [](auto&) {}, {16, 3, 3, 6}, true, 7},
                      DownloadCase{"a lost ACK brings the record again",
                                   5,
                                   7,
                                   [](auto& d) { d.Records().GetFaults().loseAckAfterRecord = 6; },
                                   {16, 3, 3, 3, 6},
                                   true,
                                   7},
                      DownloadCase{"a NAK brings the request again",
                                   5,
                                   7,
                                   [](auto& d) { d.GetFaults().nakCodes[16] = 1; },
                                   {16, 16, 3, 3, 6},
                                   true,
                                   7},
                      // Wrong at the first receive: DONE; the time-out that follows is wrong at the
                      // second: the request again, from the record expected.
                      DownloadCase{"a bad CRC once",
                                   5,
                                   7,
                                   [](auto& d) { d.Records().GetFaults().failRecord = 6; },
                                   {16, 3, 6, 16, 3, 6},
                                   true,
                                   7},
                      DownloadCase{"a wrong record number once",
                                   5,
                                   7,
                                   [](auto& d) {
                                       // The same recovery as for a bad CRC, with the record
                                       // arriving under a wrong number instead.
                                       d.Records().GetFaults().failRecord = 6;
                                       d.Records().GetFaults().failure =
                                           Faults::Failure::WrongNumber;
                                   },
                                   {16, 3, 6, 16, 3, 6},
                                   true,
                                   7},
                      DownloadCase{"a bad CRC twice",
                                   5,
                                   7,
                                   [](auto& d) {
                                       d.Records().GetFaults().failRecord = 6;
                                       d.Records().GetFaults().failRecordTimes = 2;
                                   },
                                   {16, 3, 6, 16},  // the third idle time-out in a row ends it
                                   false,
                                   0},
                      DownloadCase{"DONE before the last record",
                                   5,
                                   9,
                                   [](auto& d) { d.Records().Normal().SetCapacity(7); },
                                   {16, 3, 3},
                                   true,
                                   6},
                      DownloadCase{"the link dropped half-way",
                                   5,
                                   9,
                                   [](auto& d) { d.Records().GetFaults().dropLinkAtRecord = 7; },
                                   {16, 3, 3},
                                   false,
                                   0}),
    PrintedName());

TEST_F(Family1Records, OneRecordStaysInTheDataBuffer) {
    // With no target no file is written and the single record stays in the buffer: the request is
    // followed only by DONE, with no ACK.
    EXPECT_EQ(link->DownloadData(10, 10, false, ""), "");
    EXPECT_EQ(device.Received(), (Codes{16, 6}));
    EXPECT_EQ(device.Records().Requests(),
              (std::vector<sim::Family1RecordServer::Request>{{false, 10}}));
    const std::string text = RecordText(device.Records().Normal().Record(10));
    // The record fills all 512 bytes with no NUL inside, so the buffer must end the text itself.
    ASSERT_EQ(text.size(), 512u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(link->DataBuffer.data())), text);
}

TEST_F(Family1Records, TheBackupMemoryHasItsOwnRequest) {
    device.Records().Backup().Fill("x;18/01/01 00:00:00;T1;1.0;0;\n");
    // The backup memory is requested with code 17 instead of 16.
    EXPECT_EQ(link->DownloadData(0, 0, true, folder.File("b.txt")), "");
    EXPECT_EQ(device.Received(), (Codes{17, 6}));
    EXPECT_EQ(folder.Read("b.txt"), "x;18/01/01 00:00:00;T1;1.0;0;\r\n");
}

TEST_F(Family1Records, ATargetThatCannotBeWrittenFailsBeforeAnythingIsSent) {
    // The text names the folder that is missing and adds the system's reason; the check comes
    // before any frame is written.
    EXPECT_EQ(link->DownloadData(0, 3, false, folder.File("no/such/folder/r.txt")),
              WithReason(FormatText("DOWNLOAD_FOLDER_FAILED", {folder.File("no/such/folder")}),
                         "No such file or directory"));
    EXPECT_TRUE(fake->Written().empty());
    EXPECT_TRUE(Logged("Data file error!"));
}

// --- Searches ---

// Where a date window's download starts and ends on the generated memory: every record whose
// first day lies inside the window is in the range, and the range reaches at most one record
// past each end.
TEST_F(Family1Records, DateSearchesFrameTheWindow) {
    // Each window searches the last record from a first probe at half the normal capacity, then
    // the first record from a probe at half of last + 1, e.g. 150 for last = 299.
    struct Window {
        const char* name;
        sys_days start;
        sys_days end;
        // Where the range must lie when no record is inside the window.
        std::uint32_t lastAtLeast;
        std::uint32_t lastAtMost;
    };
    const sys_days firstDay = Day(1);
    const sys_days lastDay = Day(kUsed - 1);
    for (const Window& w :
         {Window{"inside", firstDay + days(5), firstDay + days(9), 0, kUsed},
          Window{"before the first record", firstDay - days(30), firstDay - days(20), 0, 1},
          Window{"after the last record", lastDay + days(3), lastDay + days(9), kUsed - 1,
                 kUsed}}) {
        SCOPED_TRACE(w.name);
        std::string error;
        const auto last = link->FindLastRecordByDate(error, 0, sim::kFamily1NormalCapacity / 2,
                                                     sys_seconds(w.end), false);
        ASSERT_TRUE(last) << error;
        const auto first =
            link->FindFirstRecordByDate(error, 0, (*last + 1) / 2, sys_seconds(w.start), false);
        ASSERT_TRUE(first) << error;
        ASSERT_LE(*first, *last);
        EXPECT_GE(*last, w.lastAtLeast);
        EXPECT_LE(*last, w.lastAtMost);
        for (std::uint32_t n = 1; n < kUsed; ++n) {
            const sys_days day = Day(n);
            // Every record dated inside the window must lie between the two ends found.
            if (day >= w.start && day <= w.end) {
                EXPECT_GE(n, *first) << n;
                EXPECT_LE(n, *last) << n;
            }
        }
    }
}

TEST_F(Family1Records, AnAllEmptyMemoryEndsAtTheStart) {
    // In an empty memory the last-by-date search ends at 1 and the other two at 0; 2097152 is
    // 2^21.
    device.Records().Normal().Clear();
    std::string error;
    const sys_seconds when = sys_days(year(2018) / 3 / 5);
    EXPECT_EQ(link->FindLastRecordByDate(error, 0, 2097152, when, false), 1u);
    EXPECT_EQ(link->FindFirstRecordByDate(error, 0, 1, when, false), 0u);
    EXPECT_EQ(link->FindLastUsedRecord(error, 0, 131072), 0u);
}

TEST_F(Family1Records, LastUsedRecordHalvesDownThenUp) {
    device.Records().Normal().Clear();
    sim::Family1RecordPlan plan;
    plan.records = 200;
    device.Records().Normal().Fill(sim::MakeFamily1RecordText(plan));
    std::string error;
    // 200 records leave 199 as the last used one; the probes halve from 131072 down, then climb
    // back up.
    EXPECT_EQ(link->FindLastUsedRecord(error, 0, 131072), 199u);
    std::vector<std::uint32_t> probes;
    for (const auto& r : device.Records().Requests()) probes.push_back(r.record);
    ASSERT_GE(probes.size(), 6u);
    EXPECT_EQ(Codes(probes.begin(), probes.begin() + 3), (Codes{131072, 65536, 32768}));
    // The last record is probed again when the range has closed on it.
    EXPECT_EQ(Codes(probes.end() - 3, probes.end()), (Codes{198, 199, 199}));
}

TEST_F(Family1Records, AFailedProbeGivesNoRecordAndTheLinksText) {
    const sys_seconds when = sys_days(year(2018) / 3 / 5);
    using Search = std::function<std::optional<std::uint32_t>(std::string&)>;
    const std::vector<std::pair<const char*, Search>> searches = {
        {"last by date",
         [&](std::string& e) { return link->FindLastRecordByDate(e, 0, 1024, when, false); }},
        {"first by date",
         [&](std::string& e) { return link->FindFirstRecordByDate(e, 0, 1024, when, false); }},
        {"last used", [&](std::string& e) { return link->FindLastUsedRecord(e, 0, 1024); }}};
    for (const auto& [name, search] : searches) {
        SCOPED_TRACE(name);
        // A silent device makes each search fail with the link's text in error.
        device.GetFaults().silentFrames = 1000;
        std::string error;
        EXPECT_FALSE(search(error));
        EXPECT_EQ(error, "DATA_GET_FAILED");
        // A text on entry: nothing is sent.
        device.GetFaults().silentFrames = 0;
        const std::size_t written = fake->Written().size();
        // A non-empty text on entry makes the search return nothing at once, with nothing sent and
        // the text kept.
        error = "earlier failure";
        EXPECT_FALSE(search(error));
        EXPECT_EQ(error, "earlier failure");
        EXPECT_EQ(fake->Written().size(), written);
    }
}

// --- Record text ---

struct DateCase {
    // day is empty when the line must be rejected.
    const char* name;
    const char* line;
    std::optional<sys_days> day;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class ParseRecordDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseRecordDate, ReadsTheDayAsStrtolReadsItsNumbers) {
    // The text after the second character's semicolon is read as yy/mm/dd number by number:
    // leading blanks and plus signs are accepted, no digits read as 0 (year 2000), the year is
    // added to 2000 (−1 gives 1999), and a negative month or an impossible calendar date such as
    // 29 February 2018 is rejected.
    EXPECT_EQ(TZel935XXInterface::ParseRecordDate(GetParam().line), GetParam().day);
}

constexpr sys_days k5March2018 = sys_days(year(2018) / 3 / 5);

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseRecordDate,
    ::testing::Values(DateCase{"plain", "d;18/03/05", k5March2018},
                      DateCase{"a whole record line", "s;18/03/05 12:00:00;T1;1.0;0;", k5March2018},
                      DateCase{"month 13", "d;18/13/05", std::nullopt},
                      DateCase{"blanks before the numbers", "d; 18/ 3/\t5", k5March2018},
                      DateCase{"plus signs", "d;+18/+03/+05", k5March2018},
                      DateCase{"a negative year", "d;-1/03/05", sys_days(year(1999) / 3 / 5)},
                      DateCase{"a negative month", "d;18/-3/05", std::nullopt},
                      DateCase{"a year without digits", "d;xx/03/05", sys_days(year(2000) / 3 / 5)},
                      DateCase{"29 February of a common year", "d;18/02/29", std::nullopt},
                      DateCase{"29 February of a leap year", "d;20/02/29",
                               sys_days(year(2020) / 2 / 29)},
                      DateCase{"no slash", "d;18-03-05", std::nullopt},
                      DateCase{"no second slash", "d;18/03", std::nullopt},
                      DateCase{"no semicolon second", "dd18/03/05", std::nullopt},
                      DateCase{"one character", "d", std::nullopt}),
    PrintedName());

// Only the first complete line that parses as a date decides: an empty buffer counts as after
// every date, a line without a line feed counts as neither, and lines that fail to parse are
// skipped, such as "d;18/03/0" with day 0 or "03/01" without the leading letter and semicolon. A
// record at 00:15 on 5 March is before noon that day.
TEST(Family1RecordDates, BeforeAndAfterLookAtTheFirstWholeDatedLine) {
    struct Row {
        const char* text;
        bool before;
        bool after;
    };
    const sys_seconds noon5March = sys_days(year(2018) / 3 / 5) + hours(12);
    // The link is built only for its buffer and the two date checks; no port is opened.
    TZel935XXInterface link("ttyS0", nullptr);
    for (const Row& row : {
             Row{"", false, true},  // empty: after every date
             Row{"d;18/03/01 no line feed", false, false},
             Row{"d;18/03/09 00:00:00\nd;18/03/01 00:00:00\n", true, false},
             Row{"d;18/03/0\nnot dated\nd;18/03/09 00:00:00\n", false, true},
             Row{"03/01\nd;18/03/05 00:15:00\n", true, false},  // midnight before noon
             Row{"03/01\nd;18/03/09 00:00:00", false, false},   // the line goes on in the next
         }) {
        SCOPED_TRACE(row.text);
        // Zeroing each time keeps the tail of a longer earlier text out of a shorter one.
        link.DataBuffer.fill(0);
        std::copy_n(row.text, std::strlen(row.text), link.DataBuffer.begin());
        EXPECT_EQ(link.RecordBeforeDate(noon5March), row.before);
        EXPECT_EQ(link.RecordAfterDate(noon5March), row.after);
    }
}

}  // namespace
}  // namespace zel::test
