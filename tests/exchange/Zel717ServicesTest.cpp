// The family 2 actual values and logged-data download through the document, against the
// simulated device.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "exchange/ZelConfig717.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family2World.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using sim::Family2Sim;
using Fault = sim::TextLineSim::Fault;

// Looks up the channel's internal output through ChannelOf and throws std::logic_error when the
// code names none, so a mistyped code fails the test at once rather than dereferencing null.
TZelInternalOutput& Output(TZelConfigXml& doc, const std::string& code) {
    TZelInternalOutput* output = ChannelOf(doc, code).second;
    if (output == nullptr) throw std::logic_error("no output " + code);
    return *output;
}

// The lines sent since the mark.
Lines SentSince(const Family2Sim& device, std::size_t mark) {
    Lines lines;
    // Copies the device's received lines from index mark onward and drops empty ones, so a test
    // sees only what one call sent.
    for (std::size_t i = mark; i < device.Received().size(); ++i)
        if (!device.Received()[i].empty()) lines.push_back(device.Received()[i]);
    return lines;
}

TEST(Zel717ActualValues, EveryConfiguredChannelOfTheInventory) {
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    bench.device.Store().Set("ACVA E1", "E1,12.5,3");
    // Expected below as value 0.2 and status 7, so each field gives its leading number and ignores
    // the trailing "mm" and "x".
    bench.device.Store().Set("ACVA P1", "P1,0.2mm,7x");  // leading parts
    bench.device.Store().Set("ACVA D1", "D1,none,none");
    // Renaming A2 to A5 leaves the two-channel "A" inventory with only A1 in the document, so
    // neither A2 nor A5 is asked for.
    Output(bench.doc, "A2").Code = "A5";  // beyond the inventory's two "A" channels
    // Set to 9 here and expected back as 0, so the read resets LogId on every output it fills.
    Output(bench.doc, "E1").LogId = 9;
    // Seeds D1 with 4 so the test can show that an answer without a number leaves the value
    // untouched.
    Output(bench.doc, "D1").Value = 4;
    ASSERT_TRUE(bench.Connect()) << bench.doc.LastError;
    // The mark is taken after Connect, so the lines the connection itself sends are not compared.
    const std::size_t mark = bench.device.Received().size();
    ASSERT_TRUE(ReadActualValues717(bench.doc, bench.Link())) << bench.doc.LastError;
    EXPECT_EQ(bench.doc.LastError, "");
    // The inventory is asked again with "SYSI" before any value, and channels follow in kind order
    // A, C, D, E, P.
    EXPECT_EQ(SentSince(bench.device, mark),
              (Lines{"SYSI", "ACVA A1", "ACVA C1", "ACVA C2", "ACVA D1", "ACVA E1", "ACVA P1"}));
    struct Expected {
        const char* code;
        float value;
        std::uint32_t status;
    };
    for (const Expected& e :
         {Expected{"A1", 1.25F, 0}, Expected{"C1", 4.75F, 0}, Expected{"C2", 7.5F, 0},
          Expected{"E1", 12.5F, 3}, Expected{"P1", 0.2F, 7}}) {
        SCOPED_TRACE(e.code);
        EXPECT_EQ(Output(bench.doc, e.code).Value, e.value);
        EXPECT_EQ(Output(bench.doc, e.code).Status, e.status);
        EXPECT_EQ(Output(bench.doc, e.code).LogId, 0);
        EXPECT_EQ(Output(bench.doc, e.code).ValueState, TZelInternalOutput::ReadState::Current);
    }
    // A value field without a number gives no value: the output stays as it was, not read.
    EXPECT_EQ(Output(bench.doc, "D1").Value, 4);
    EXPECT_EQ(Output(bench.doc, "D1").ValueState, TZelInternalOutput::ReadState::NotRead);
    EXPECT_EQ(Output(bench.doc, "A5").Value, 0);
    EXPECT_EQ(Output(bench.doc, "A5").ValueState, TZelInternalOutput::ReadState::NotRead);
}

TEST(Zel717ActualValues, KindWithoutChannelsAndFailures) {
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    // With D1's record emptied, the re-read inventory has no "D" channel, so "ACVA D1" is not
    // sent.
    bench.device.Store().Set("CHLO D1", "D1,0,0");  // the inventory now counts no "D"
    bench.device.AddFault("ACVA E1", Fault::ErrorAnswer, -1);
    ASSERT_TRUE(bench.Connect()) << bench.doc.LastError;
    const std::size_t mark = bench.device.Received().size();
    EXPECT_FALSE(ReadActualValues717(bench.doc, bench.Link()));
    EXPECT_EQ(bench.doc.LastError, Text("ACTUAL_VALUES_GET_FAILED"));
    // "ACVA E1" appears three times because the link tries a record three times before it gives
    // up, and nothing after E1 is asked.
    EXPECT_EQ(SentSince(bench.device, mark), (Lines{"SYSI", "ACVA A1", "ACVA A2", "ACVA C1",
                                                    "ACVA C2", "ACVA E1", "ACVA E1", "ACVA E1"}));
    EXPECT_EQ(Output(bench.doc, "C2").Value, 7.5F);  // filled before the failure

    // A failing inventory read ends with the same text as a failing channel.
    bench.device.AddFault("SYSI", Fault::ErrorAnswer, -1);
    EXPECT_FALSE(ReadActualValues717(bench.doc, bench.Link()));
    EXPECT_EQ(bench.doc.LastError, Text("ACTUAL_VALUES_GET_FAILED"));
}

TEST(Zel717ActualValues, InventoryCountsAreBoundedByTheDocument) {
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    // A huge count asks only the configured channels; a count that is not a number counts 0.
    bench.device.AddFault("SYSI", Fault::ReplacePayload, -1, "A,2000000000,B,4,C,x,D,0,E,0,P,1");
    ASSERT_TRUE(bench.Connect()) << bench.doc.LastError;
    const std::size_t mark = bench.device.Received().size();
    ASSERT_TRUE(ReadActualValues717(bench.doc, bench.Link())) << bench.doc.LastError;
    // From "A,2000000000,B,4,C,x,D,0,E,0,P,1": A yields only the two configured A channels, B is
    // an output kind and is skipped, and "x" counts as 0, so C asks nothing.
    EXPECT_EQ(SentSince(bench.device, mark), (Lines{"SYSI", "ACVA A1", "ACVA A2", "ACVA P1"}));
}

struct DownloadCase {
    const char* name;
    local_seconds start, end;
    std::function<void(Family2Sim&)> setup;
    // Collected from the lines after the mark until the first "PRHE" or "BUSI".
    Lines bankLines;  // the lines about the bank, up to "PRHE"
    bool ok;
    int records;  // in the file
};

TEST(Zel717Download, WindowOfWholeDays) {
    // Turns a calendar date into local_seconds at midnight of that day.
    const auto day = [](year_month_day d) { return local_seconds(local_days(d)); };
    const auto none = [](Family2Sim&) {};
    // Case one: a start of 2 March 13:00 is cut to "18/03/02", and an end of 3 March 08:00 becomes
    // the following day, "18/03/04". Two whole days of hourly records give 2 × 24 = 48. The second
    // case shows the day after 31 January rolling over to "18/02/01".
    const DownloadCase cases[] = {
        {"2 to 3 March: from the start day to the day after the end day",
         day(2018y / March / 2) + hours(13),
         day(2018y / March / 3) + hours(8),
         none,
         {"GERA 1", "SEST 1,18/03/02", "SEST 1,18/03/04"},
         true,
         48},
        {"end on 31 January",
         day(2018y / January / 5),
         day(2018y / January / 31),
         none,
         {"GERA 1", "SEST 1,18/01/05", "SEST 1,18/02/01"},
         true,
         0},
        {"start on 5 March",
         day(2018y / March / 5),
         day(2018y / March / 5),
         none,
         {"GERA 1", "SEST 1,18/03/05", "SEST 1,18/03/06"},
         true,
         4},
        {"both SEST failing: the whole bank",
         day(2018y / March / 2),
         day(2018y / March / 3),
         [](Family2Sim& d) { d.AddFault("SEST", Fault::ErrorAnswer, -1); },
         {"GERA 1", "SEST 1,18/03/02", "SEST 1,18/03/04"},
         true,
         100},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Family2Bench bench;
        c.setup(bench.device);
        const std::string file = sim::WriteTempFile("", ".txt");
        // Removes the file that WriteTempFile created, so any file found afterwards was made by
        // the download.
        std::filesystem::remove(file);
        ASSERT_TRUE(bench.Connect()) << bench.doc.LastError;
        const std::size_t mark = bench.device.Received().size();
        EXPECT_EQ(DownloadData717(bench.doc, bench.Link(), file, c.start, c.end, 1), c.ok)
            << bench.doc.LastError;
        Lines bank;
        for (const std::string& line : SentSince(bench.device, mark)) {
            if (line.starts_with("PRHE") || line.starts_with("BUSI")) break;
            bank.push_back(line);
        }
        EXPECT_EQ(bank, c.bankLines);
        // Expected empty in every case, even when both SEST requests fail and the whole bank of
        // 100 records is taken instead.
        EXPECT_EQ(bench.doc.LastError, "");
        const std::string text = ReadWholeFile(file);
        // Counts records by how often ",A1," appears in the downloaded text.
        int records = 0;
        for (std::size_t at = text.find(",A1,"); at != std::string::npos;
             at = text.find(",A1,", at + 1))
            ++records;
        EXPECT_EQ(records, c.records);
    }
}

TEST(Zel717Download, FailedGeraDownloadsNothing) {
    Family2Bench bench;
    bench.device.AddFault("GERA", Fault::ErrorAnswer, -1);
    const std::string file = sim::WriteTempFile("", ".txt");
    std::filesystem::remove(file);
    ASSERT_TRUE(bench.Connect()) << bench.doc.LastError;
    const std::size_t mark = bench.device.Received().size();
    const local_seconds day{local_days(2018y / March / 2)};
    EXPECT_FALSE(DownloadData717(bench.doc, bench.Link(), file, day, day, 1));
    EXPECT_EQ(bench.doc.LastError, Text("DATA_GET_FAILED"));
    // A failing "GERA" is tried three times. The download then stops with DATA_GET_FAILED and
    // creates no file.
    EXPECT_EQ(SentSince(bench.device, mark), (Lines{"GERA 1", "GERA 1", "GERA 1"}));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// As a user runs it: read, write, read back, actual values, a download, each through Connect.
TEST(Zel717Services, EndToEndInMemory) {
    Family2Bench bench;
    // Records in the form the program writes them, so that a write keeps every one.
    bench.device.Store().Set("ALAC A1", "A1,65");
    bench.device.Store().Set("CHSC A1", "A1,1.000000,0.000000,0,-5.000000,50.000000");
    bench.device.Store().Set("CHTR C1", "C1,W,S,60");
    bench.device.Store().Set("CHTY C1", "C1,2,\"W\"");
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    const std::string firstRead = bench.Saved();
    const sim::RecordStore::Map before = bench.device.Store().All();
    // A write with no edit must leave every device record exactly as it was.
    ASSERT_TRUE(bench.Write()) << bench.doc.LastError;
    EXPECT_EQ(ChangedRecords(before, bench.device.Store().All()),
              (std::map<std::string, std::string>{}));
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    // A second read must save the same text as the first, so the read and write round trip loses
    // nothing.
    EXPECT_EQ(bench.Saved(), firstRead);

    // Opens the link again, because ReadActualValues717 and DownloadData717 work on the interface
    // that bench.Link() returns.
    ASSERT_TRUE(bench.Connect()) << bench.doc.LastError;
    ASSERT_TRUE(ReadActualValues717(bench.doc, bench.Link())) << bench.doc.LastError;
    EXPECT_EQ(Output(bench.doc, "E1").Value, 12.5F);
    const std::string file = sim::WriteTempFile("", ".txt");
    const local_seconds day{local_days(2018y / March / 2)};
    ASSERT_TRUE(DownloadData717(bench.doc, bench.Link(), file, day, day, 1)) << bench.doc.LastError;
    // The file begins with bank 1's configured header, ahead of the day's records.
    EXPECT_TRUE(ReadWholeFile(file).starts_with(bench.device.Bank(1).Config().header));
    EXPECT_TRUE(bench.device.Errors().empty());
}

}  // namespace
}  // namespace zel::test
