// The logged-data download of the ZEL-717 / ZEL-8140 link against its simulator: the file it
// writes, the progress it counts, and a broken download leaving an earlier file alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/AtomicFileWriter.h"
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
// A download refused for its header.
std::string HeaderCut() { return Text("DATA_GET_FAILED") + "\n" + Text("DATA_HEADER_NOT_WHOLE"); }

// The writer's fault seam, removed when the object goes.
class ScopedWriterFaults {
public:
    explicit ScopedWriterFaults(AtomicFileWriter::Faults faults) {
        AtomicFileWriter::SetFaults(std::move(faults));
    }
    ~ScopedWriterFaults() { AtomicFileWriter::SetFaults({}); }
    ScopedWriterFaults(const ScopedWriterFaults&) = delete;
    ScopedWriterFaults& operator=(const ScopedWriterFaults&) = delete;
};

class Family2Download : public Family2Link {
protected:
    std::string Address(std::size_t a) const { return Family2Bank::AddressText(a); }
    // Bank 1 from its first record to its end.
    std::string Download(const std::string& file, int bank = 1) {
        const Family2Bank& b = device.Bank(bank);
        return link->DownloadData(Address(b.First()), Address(b.End()), bank, file);
    }
    // The folder holds only the target, as the test left it.
    static void ExpectTargetUntouched(const TempFolder& in) {
        EXPECT_EQ(in.Read("data.txt"), "earlier download");
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(in.Path()))
            ++entries;
        EXPECT_EQ(entries, 1);
    }
    void ExpectTargetUntouched() { ExpectTargetUntouched(folder); }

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

// The header is the device's own text, taken as one: a comma or a quote pair in it is its
// own. A '>' in it is taken as the prompt, which then stands right behind text, often with a
// quote left open: such a header is asked for again, and the download fails, saying why,
// before the file is made. (A header whose first value begins with '>' leaves only line ends
// before that prompt: AHeaderWhoseAnswerGoesOnAfterItsPromptFails.)
TEST_F(Family2Download, AHeaderCutAtAPromptFailsBeforeTheFile) {
    struct Row {
        const char* name;
        std::string header;  // as the device answers "PRHE"
        bool taken;
        std::string written;  // what the file begins with when taken
    };
    const Row rows[] = {
        {"quoted name holding '>'", "\"Plant > 7\",12", false, {}},
        {"unquoted name holding '>'", "Plant>7,12", false, {}},
        // A line end before the '>': only the open quote shows the cut.
        {"'>' after a line end inside quotes", "\"Plant\r\n>7\",12", false, {}},
        {"quoted name holding ','", "\"Plant, 7\",12", true, "\"Plant, 7\",12"},
        {"a quote pair inside a value", "Site \"North\" 2,Date", true, "Site \"North\" 2,Date"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim::Family2BankConfig config;
        config.header = row.header;
        device.SetBank(1, config);
        const Family2Bank& bank = device.Bank(1);
        const int asked = device.CountStartingWith("PRHE");
        const int data = device.CountStartingWith("PRDA");
        TempFolder own;
        const std::string file = own.File("data.txt");
        if (row.taken) {
            EXPECT_EQ(Download(file), "");
            EXPECT_EQ(own.Read("data.txt"),
                      row.written + "\r\n" + bank.Range(bank.First(), bank.End()));
            EXPECT_EQ(device.CountStartingWith("PRHE") - asked, 1);
            continue;
        }
        // No file is made, and an earlier one stays as it was.
        EXPECT_EQ(Download(file), HeaderCut());
        EXPECT_FALSE(own.Exists("data.txt"));
        own.Write("data.txt", "earlier download");
        EXPECT_EQ(Download(file), HeaderCut());
        ExpectTargetUntouched(own);
        // Asked for as often as any answer not taken, and no data asked for.
        EXPECT_EQ(device.CountStartingWith("PRHE") - asked, 2 * 3);
        EXPECT_EQ(device.CountStartingWith("PRDA") - data, 0);
        EXPECT_TRUE(Logged("Answer ends inside a value"));
    }
}

// A header whose first value or second line begins with '>' is taken as ended at that '>',
// which follows a line end: the rest of the header's answer comes after the prompt taken,
// already waiting when the header is taken (also past one receive buffer of line ends), late
// while the file is being made, or late, one byte a millisecond (about 9600 bps) from just
// after "PRDA" went out, ahead of its echo. Either way the header was not taken whole: the
// download fails, no file is made and an earlier one stays as it was; where "PRDA" went out,
// the device may still be sending its answer, which the failure says too. A header that is
// only '>' leaves nothing after it but its answer's own end: an empty header. On a line that
// slow a whole header and the records come as they do at once.
TEST_F(Family2Download, AHeaderWhoseAnswerGoesOnAfterItsPromptFails) {
    enum class Pace { AtOnce, RestWhileTheFileIsMade, RestLate, Slow };
    struct Row {
        const char* name;
        std::string header;  // as the device answers "PRHE"
        Pace pace;
        bool taken;
    };
    const std::string manyLineEnds = "Plant\r\n>" + std::string(600, '\n') + "12";
    // More line ends than the look before "PRDA" reads (64 KiB): what follows them is not
    // known, so the header is not taken whole.
    const std::string endlessLineEnds = "Plant\r\n>" + std::string(70000, '\n');
    const Row rows[] = {
        {"first value beginning with '>', the rest waiting", ">Plant,12", Pace::AtOnce, false},
        {"first value beginning with '>', the rest while the file is made", ">Plant,12",
         Pace::RestWhileTheFileIsMade, false},
        {"first value beginning with '>', the rest late", ">Plant,12", Pace::RestLate, false},
        {"second line beginning with '>', the rest waiting", "Plant,12\r\n>Date,Time", Pace::AtOnce,
         false},
        {"second line beginning with '>', the rest late", "Plant,12\r\n>Date,Time", Pace::RestLate,
         false},
        {"a '>' line whose rest waits past a receive buffer of line ends", manyLineEnds,
         Pace::AtOnce, false},
        {"a '>' line whose rest waits past what the look reads", endlessLineEnds, Pace::AtOnce,
         false},
        {"only '>', its line end and prompt late", ">", Pace::RestLate, true},
        {"a whole header on a slow line", kHeader, Pace::Slow, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim::Family2BankConfig config;
        config.header = row.header;
        device.SetBank(1, config);
        device.SetBytePace(row.pace == Pace::AtOnce ? Millis(0) : Millis(1),
                           row.pace == Pace::RestLate || row.pace == Pace::RestWhileTheFileIsMade);
        const Family2Bank& bank = device.Bank(1);
        TempFolder own;
        const std::string file = own.File("data.txt");
        // A slow folder: the whole rest arrives while the file is being made.
        const ScopedWriterFaults slowFolder(
            row.pace != Pace::RestWhileTheFileIsMade
                ? AtomicFileWriter::Faults{}
                : AtomicFileWriter::Faults{
                      .Folder = own.Path().string(),
                      .BeforeTemporary = [this] { clock.Advance(Millis(20)); }});
        const int asked = device.CountStartingWith("PRHE");
        const int data = device.CountStartingWith("PRDA");
        const auto logged = [this](const std::string& text) {
            return std::ranges::count_if(log.Lines(), [&text](const std::string& line) {
                return line.starts_with(text + " \"");
            });
        };
        const auto pending = logged("Header answer goes on after its prompt");
        const auto noEcho = logged("No command echo in answer");
        // Whatever of the last answers is still on its way is gone before the next row.
        const auto settle = [&] {
            clock.Advance(Millis(1000));
            link->PurgeInput();
        };
        if (row.taken) {
            EXPECT_EQ(Download(file), "");
            const std::string header = row.header == ">" ? "" : row.header;
            EXPECT_EQ(own.Read("data.txt"), header + "\r\n" + bank.Range(bank.First(), bank.End()));
            EXPECT_EQ(device.CountStartingWith("PRHE") - asked, 1);
            EXPECT_EQ(device.CountStartingWith("PRDA") - data, 1);
            settle();
            continue;
        }
        // The records were asked for only when the rest came too late to be seen before.
        const bool dataAsked = row.pace == Pace::RestLate;
        const std::string failure =
            dataAsked ? HeaderCut() + "\n" + Text("DATA_DEVICE_STILL_SENDING") : HeaderCut();
        EXPECT_EQ(Download(file), failure);
        EXPECT_FALSE(own.Exists("data.txt"));
        settle();
        own.Write("data.txt", "earlier download");
        EXPECT_EQ(Download(file), failure);
        ExpectTargetUntouched(own);
        settle();
        EXPECT_EQ(device.CountStartingWith("PRHE") - asked, 2);
        EXPECT_EQ(device.CountStartingWith("PRDA") - data, dataAsked ? 2 : 0);
        // The bytes that showed it are in the log.
        EXPECT_EQ(logged("Header answer goes on after its prompt") - pending, dataAsked ? 0 : 2);
        EXPECT_EQ(logged("No command echo in answer") - noEcho, dataAsked ? 2 : 0);
    }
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
    EXPECT_EQ(Download(target), Text("DATA_GET_FAILED") + "\n" + Text("DATA_DEVICE_STILL_SENDING"));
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

// A disk that fills up during the download: where the file fails before PRDA's prompt, the
// device is still sending and the failure says so; once the prompt came it does not.
TEST_F(Family2Download, AFileThatFailsOnTheWaySaysWhetherTheDeviceStillSends) {
    const struct {
        const char* what;
        int sizeKiB;
        int records;
        bool stillSending;
    } cases[] = {
        {"more records than the file takes at once", 128, 3000, true},
        {"records the file takes at once, written after the prompt", 8, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Family2BankConfig config;
        config.sizeKiB = c.sizeKiB;
        config.records = c.records;
        device.SetBank(1, config);
        TempFolder own;
        own.Write("data.txt", "earlier download");
        const ScopedWriterFaults full(
            AtomicFileWriter::Faults{.Folder = own.Path().string(), .WriteError = ENOSPC});
        const std::string reason =
            WithReason(FormatText(Text("DOWNLOAD_FOLDER_FAILED"), {own.Path().string()}),
                       SystemReason(ENOSPC));
        EXPECT_EQ(Download(own.File("data.txt")),
                  c.stillSending ? reason + "\n" + Text("DATA_DEVICE_STILL_SENDING") : reason);
        ExpectTargetUntouched(own);
        clock.Advance(Millis(1000));
        link->PurgeInput();
    }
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
