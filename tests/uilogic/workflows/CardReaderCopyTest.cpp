// Reading the log of a card in a card reader of the PC into a file, without a window: the log
// file's text without the card's empty space, a cancel that keeps what was copied, a card
// without a log file whose raw volume cannot be read, and a target that cannot be written.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/logic/workflows/CardReaderCopy.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/StartedOperation.h"
#include "tests/uilogic/WorkflowRecorder.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;
using CopyResult = CardCopyOutcome::Result;

const std::string kLog = "ZEL log\r\nd;24/1/1 10:00;1.5\r\nd;24/1/2 10:00;1.6\r\n";

// A card mounted at the folder's "card", holding `log` as its log file (none when empty); its
// volume's device does not exist here.
struct Card {
    explicit Card(const std::string& log) {
        std::filesystem::create_directories(folder.File("card"));
        if (!log.empty()) folder.Write("card/datalog.txt", log);
    }
    RemovableVolume Volume() const {
        return {folder.File("card"), folder.File("no-such-device"), "sdb"};
    }
    CardCopyOutcome Copy(const std::string& target) {
        CardReaderCopy copy(Volume(), target, StartedOperation(cancel));
        return copy.Run(view);
    }

    TempFolder folder;
    std::atomic<bool> cancel{false};
    WorkflowRecorder view;
};

TEST(CardReaderCopy, TheLogFileReplacesTheTargetWithoutTheEmptySpace) {
    Card card(kLog + std::string(3000, '\0'));
    card.folder.Write("saved.txt", "older copy");
    const CardCopyOutcome outcome = card.Copy(card.folder.File("saved.txt"));
    EXPECT_EQ(outcome.Ended, CopyResult::Done);
    EXPECT_EQ(outcome.Message, Text("READ_DATA_OK"));
    EXPECT_EQ(card.folder.Read("saved.txt"), kLog);
    ASSERT_FALSE(card.view.Log.empty());
    EXPECT_EQ(card.view.Log.front(), "status SAVING");
}

TEST(CardReaderCopy, ACancelKeepsWhatWasCopied) {
    // A long log: the cancel once the first chunk is saved ends the copy there.
    std::string log = "ZEL log\r\n";
    while (log.size() < 300000) log += "d;24/1/1 10:00;1.5\r\n";
    Card card(log);
    CardReaderCopy copy(card.Volume(), card.folder.File("saved.txt"),
                        StartedOperation(card.cancel));
    card.view.At = "copied SAVING 64";
    card.view.Action = [&copy] { copy.Cancel(); };
    const CardCopyOutcome outcome = copy.Run(card.view);
    EXPECT_EQ(outcome.Ended, CopyResult::Cancelled);
    EXPECT_EQ(outcome.Message, "");
    EXPECT_EQ(card.view.Log, (Log{"status SAVING", "copied SAVING 64"}));
    EXPECT_EQ(card.folder.Read("saved.txt"), log.substr(0, 65535));
}

TEST(CardReaderCopy, FilesThatCannotBeOpenedStopBeforeTheWait) {
    struct Case {
        const char* name;
        std::string log;
        std::string target;  // in the card's folder
        // The text shown, for the card's volume device and the target's path.
        std::function<std::string(const std::string& device, const std::string& target)> message;
    };
    const Case cases[] = {
        // The volume is read raw: the hint on the rights names its device.
        {"no log file, an unreadable volume", "", "saved.txt",
         [](const std::string& device, const std::string&) {
             return Text("SDCARD_READ_FAILED") + "\n" +
                    FormatText(Text("SDCARD_RAW_ACCESS_HINT"), {device});
         }},
        // Where, and the system's reason.
        {"a target in a missing folder", kLog, "no/such/folder/saved.txt",
         [](const std::string&, const std::string& target) {
             return "Data file error! " + target + ": No such file or directory.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card card(c.log);
        const std::string target = card.folder.File(c.target);
        const CardCopyOutcome outcome = card.Copy(target);
        EXPECT_EQ(outcome.Ended, CopyResult::Failed);
        EXPECT_EQ(outcome.Message, c.message(card.Volume().Device, target));
        EXPECT_TRUE(card.view.Log.empty());
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

}  // namespace
}  // namespace zel::test
