// The logged-data download of the ZEL-717 / ZEL-8140 link against its simulator: the file it
// writes, the progress it counts, and a broken download leaving an earlier file alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/link/TextLinkFixture.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::Family2Bank;
using Fault = sim::TextLineSim::Fault;

const std::string kHeader = "Date,Time,Code,Value,Status";

class Family2Download : public Family2Link {
protected:
    std::string Address(std::size_t a) const { return Family2Bank::AddressText(a); }
    // Bank 1 from its first record to its end.
    std::string Download(const std::string& file, int bank = 1) {
        const Family2Bank& b = device.Bank(bank);
        return link->DownloadData(Address(b.First()), Address(b.End()), bank, file);
    }
    // The folder holds only the target, as the test left it.
    void ExpectTargetUntouched() {
        EXPECT_EQ(folder.Read("data.txt"), "earlier download");
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path()))
            ++entries;
        EXPECT_EQ(entries, 1);
    }

    TempFolder folder;
    const std::string target = folder.File("data.txt");
};

TEST_F(Family2Download, HeaderThenRecordsWithTheirLineEnds) {
    const Family2Bank& bank = device.Bank(1);
    ASSERT_FALSE(bank.Wrapped());
    EXPECT_EQ(Download(target), "");
    EXPECT_EQ(folder.Read("data.txt"), kHeader + "\r\n" + bank.Range(bank.First(), bank.End()));
    EXPECT_EQ(link->GetTotalBytes(), static_cast<int>(bank.End() - bank.First()));
    EXPECT_EQ(link->GetBytesTransferred(), link->GetTotalBytes() + 2);
    EXPECT_EQ(device.Received().back(),
              "PRDA 1," + Address(bank.First()) + "," + Address(bank.End()));
}

TEST_F(Family2Download, AWrappedRangeCountsPastTheEndOfTheBank) {
    const Family2Bank& bank = device.Bank(2);
    ASSERT_GT(bank.First(), bank.End());
    EXPECT_EQ(Download(target, 2), "");
    EXPECT_EQ(link->GetTotalBytes(), static_cast<int>(bank.Size() - (bank.First() - bank.End())));
    EXPECT_EQ(folder.Read("data.txt"), kHeader + "\r\n" + bank.Range(bank.First(), bank.End()));
}

TEST_F(Family2Download, ALoneLineFeedGetsItsCarriageReturn) {
    device.AddFault("PRDA", Fault::ReplacePayload, 1, "a\nb\r\nc");
    EXPECT_EQ(Download(target), "");
    EXPECT_EQ(folder.Read("data.txt"), kHeader + "\r\na\r\nb\r\nc\r\n");
}

TEST_F(Family2Download, AnErrorAnswerFailsAndKeepsTheEarlierFile) {
    folder.Write("data.txt", "earlier download");
    device.AddFault("PRDA", Fault::ErrorAnswer);
    EXPECT_EQ(Download(target), Text("DATA_GET_FAILED"));
    EXPECT_EQ(link->LastErrorText, "\r" + device.Received().back() + "\rError");
    EXPECT_TRUE(LoggedWith("Error answer", "Error"));
    ExpectTargetUntouched();
}

enum class Break { TimeOut, Cancel, LinkLost };

class Family2BrokenDownload : public Family2Download,
                              public ::testing::WithParamInterface<Break> {};

TEST_P(Family2BrokenDownload, KeepsTheEarlierFileAndTellsHowMuchCame) {
    folder.Write("data.txt", "earlier download");
    // The records come, the prompt never does.
    device.AddFault("PRDA", Fault::BpsEnd);
    const Break how = GetParam();
    fake->SetTick([&] {
        if (link->GetBytesTransferred() == 0) return;
        if (how == Break::Cancel) cancel = true;
        if (how == Break::LinkLost) fake->Disconnect();
    });
    EXPECT_EQ(Download(target), Text("DATA_GET_FAILED"));
    const Family2Bank& bank = device.Bank(1);
    // CR LF after the echo, the records without their last line end, " bps".
    const std::size_t arrived = 2 + (bank.End() - bank.First()) - 2 + 4;
    EXPECT_TRUE(LoggedWith("Data download broken off", std::to_string(arrived) + " bytes received"))
        << log.Raw();
    EXPECT_EQ(how == Break::TimeOut, Logged("Comport receive timeout"));
    EXPECT_EQ(how == Break::TimeOut, Elapsed() >= TZel717Interface::kAnswerIdleTimeout);
    ExpectTargetUntouched();
}

void PrintTo(Break how, std::ostream* os) {
    switch (how) {
        case Break::TimeOut:
            *os << "TimeOut";
            return;
        case Break::Cancel:
            *os << "Cancel";
            return;
        case Break::LinkLost:
            *os << "LinkLost";
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, Family2BrokenDownload,
                         ::testing::Values(Break::TimeOut, Break::Cancel, Break::LinkLost),
                         PrintedName());

TEST_F(Family2Download, NoMoreThanTheBankHolds) {
    folder.Write("data.txt", "earlier download");
    sim::Family2BankConfig small;
    small.sizeKiB = 1;
    small.records = 10;
    device.SetBank(1, small);
    device.AddFault("PRDA", Fault::ReplacePayload, 1, std::string(1100, 'x'));
    EXPECT_EQ(Download(target), Text("DATA_GET_FAILED"));
    EXPECT_TRUE(Logged("More data than the bank holds"));
    ExpectTargetUntouched();
}

TEST_F(Family2Download, AFileThatCannotBeWrittenStopsBeforeTheData) {
    EXPECT_EQ(Download(folder.File("missing/data.txt")),
              WithReason(FormatText(Text("DOWNLOAD_FOLDER_FAILED"), {folder.File("missing")}),
                         "No such file or directory"));
    EXPECT_TRUE(Logged("Data file error!"));
    EXPECT_EQ(device.CountStartingWith("PRHE"), 1);
    EXPECT_EQ(device.CountStartingWith("PRDA"), 0);
}

TEST_F(Family2Download, AnUnknownOrEmptyBankAsksNoMore) {
    EXPECT_EQ(link->DownloadData("000000", "000100", 3, target), Text("DATA_GET_FAILED"));
    device.AddFault("BUSI", Fault::ReplacePayload, 1, "0,4");
    EXPECT_EQ(link->DownloadData("000000", "000100", 1, target), Text("DATA_GET_FAILED"));
    EXPECT_EQ(device.CountStartingWith("BUSI"), 2);
    EXPECT_EQ(device.CountStartingWith("PRHE"), 0);
    EXPECT_FALSE(folder.Exists("data.txt"));
}

}  // namespace
}  // namespace zel::test
