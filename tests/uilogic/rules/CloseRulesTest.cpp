/*
 * Tests the rules that decide what closing the program does, and how device activity defers steps
 * until no device call is running. A scripted Dialogue answers each yes/no question from a queue
 * and logs every question, message, save and cancel request. So each table case checks three
 * things: the verdict, the exact order of dialog steps, and that no scripted answer was left over.
 * The situation's fields, as the case labels read them, are in order busy, cancellable and
 * unsaved. The last test nests DeviceBusy guards to show when WhenIdle steps run.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/logic/rules/CloseRules.h"
#include "app/logic/workflows/DeviceActivity.h"

namespace {

// Answers the questions in order and records everything the close did.
class Dialogue : public zel::CloseDialogue {
public:
    // Popped from the front, one per question; a case lists exactly the answers its path should
    // consume.
    std::deque<bool> answers;
    // Handed back by SaveSettings; empty stands for a save that worked, any other text is the
    // failure the rules then tell.
    std::string saveError;
    // Entries are "ask <key>", "tell <text>", "save" or "cancel", compared whole with the case's
    // expected log.
    std::vector<std::string> log;

    bool AskYesNo(const std::string& question) override {
        log.push_back("ask " + question);
        // A question with no scripted answer is a non-fatal failure answered No, so the run goes
        // on and the log still shows the stray question.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << question;
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void Inform(const std::string& text) override { log.push_back("tell " + text); }
    // The case "failed save, then No" traces this: save returns "disk full", the rules tell that
    // text, then ask QUIT_WITHOUT_SETTINGS, and No gives Stay.
    std::string SaveSettings() override {
        log.push_back("save");
        return saveError;
    }
    // Logged only; the stop itself is not simulated, so a cancel case ends with CloseWhenIdle, not
    // Close.
    void RequestCancel() override { log.push_back("cancel"); }
};

TEST(DecideClose, Table) {
    using V = zel::CloseVerdict;
    struct Case {
        const char* what;
        zel::CloseSituation situation;
        std::deque<bool> answers;
        std::string saveError;
        V verdict;
        std::vector<std::string> log;
    };
    // An unsaved change replaces the quit question rather than adding to it, and a running
    // operation's rule wins over unsaved changes, as the last row shows.
    const Case cases[] = {
        {"No keeps the program", {}, {false}, "", V::Stay, {"ask QUIT_PROGRAM"}},
        {"Yes saves and closes", {}, {true}, "", V::Close, {"ask QUIT_PROGRAM", "save"}},
        {"failed save, then No",
         {},
         {true, false},
         "disk full",
         V::Stay,
         {"ask QUIT_PROGRAM", "save", "tell disk full", "ask QUIT_WITHOUT_SETTINGS"}},
        {"failed save, then Yes",
         {},
         {true, true},
         "disk full",
         V::Close,
         {"ask QUIT_PROGRAM", "save", "tell disk full", "ask QUIT_WITHOUT_SETTINGS"}},
        {"busy, cancellable, Yes",
         {true, true},
         {true},
         "",
         V::CloseWhenIdle,
         {"ask QUIT_CANCEL_OPERATION", "cancel"}},
        {"busy, cancellable, No",
         {true, true},
         {false},
         "",
         V::Stay,
         {"ask QUIT_CANCEL_OPERATION"}},
        {"busy, not cancellable",
         {true, false},
         {},
         "",
         V::Stay,
         {"tell QUIT_REFUSED_DEVICE_BUSY"}},
        // Unsaved changes: one question in place of the quit question, Yes as before.
        {"unsaved, Yes saves the settings and closes",
         {false, false, true},
         {true},
         "",
         V::Close,
         {"ask QUIT_UNSAVED_CHANGES", "save"}},
        {"unsaved, No keeps the program",
         {false, false, true},
         {false},
         "",
         V::Stay,
         {"ask QUIT_UNSAVED_CHANGES"}},
        {"unsaved, failed save, then Yes",
         {false, false, true},
         {true, true},
         "disk full",
         V::Close,
         {"ask QUIT_UNSAVED_CHANGES", "save", "tell disk full", "ask QUIT_WITHOUT_SETTINGS"}},
        {"unsaved while busy: the running operation's rule",
         {true, true, true},
         {true},
         "",
         V::CloseWhenIdle,
         {"ask QUIT_CANCEL_OPERATION", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialogue dialogue;
        dialogue.answers = c.answers;
        dialogue.saveError = c.saveError;
        EXPECT_EQ(zel::DecideClose(c.situation, dialogue), c.verdict);
        EXPECT_EQ(dialogue.log, c.log);
        // Fails when a case scripts more answers than its path asks, so an answer can't silently
        // go unused.
        EXPECT_TRUE(dialogue.answers.empty());
    }
}

// Without a question first: a good save closes at once, a failed save tells the error and asks,
// and No keeps the program.
TEST(SaveSettingsAndClose, SavesAndAsksOnlyWhenTheSaveFails) {
    Dialogue quiet;
    EXPECT_EQ(zel::SaveSettingsAndClose(quiet), zel::CloseVerdict::Close);
    EXPECT_EQ(quiet.log, std::vector<std::string>{"save"});
    Dialogue failing;
    failing.saveError = "read-only";
    failing.answers = {false};
    EXPECT_EQ(zel::SaveSettingsAndClose(failing), zel::CloseVerdict::Stay);
    EXPECT_EQ(failing.log, (std::vector<std::string>{"save", "tell read-only",
                                                     "ask QUIT_WITHOUT_SETTINGS"}));
}

// Once the cancelled operation has stopped, the close goes on as the close of an idle window
// whose quit question was already answered Yes.
TEST(FinishStoppedClose, Table) {
    using V = zel::CloseVerdict;
    struct Case {
        const char* what;
        bool unsaved;
        std::deque<bool> answers;
        std::string saveError;
        V verdict;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"nothing unsaved: the settings saved, no question", false, {}, "", V::Close, {"save"}},
        {"unsaved, Yes", true, {true}, "", V::Close, {"ask QUIT_UNSAVED_CHANGES", "save"}},
        {"unsaved, No keeps the program", true, {false}, "", V::Stay,
         {"ask QUIT_UNSAVED_CHANGES"}},
        {"failed save, then No",
         false,
         {false},
         "disk full",
         V::Stay,
         {"save", "tell disk full", "ask QUIT_WITHOUT_SETTINGS"}},
        {"unsaved, failed save, then Yes",
         true,
         {true, true},
         "disk full",
         V::Close,
         {"ask QUIT_UNSAVED_CHANGES", "save", "tell disk full", "ask QUIT_WITHOUT_SETTINGS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialogue dialogue;
        dialogue.answers = c.answers;
        dialogue.saveError = c.saveError;
        // Only the unsaved flag matters here; being busy is over by the time this runs.
        EXPECT_EQ(zel::FinishStoppedClose(c.unsaved, dialogue), c.verdict);
        EXPECT_EQ(dialogue.log, c.log);
        EXPECT_TRUE(dialogue.answers.empty());
    }
}

// WhenIdle runs a step at once when no DeviceBusy guard is alive, and otherwise queues it until
// the outermost guard is destroyed; an inner guard ending does not release the queue.
TEST(DeviceActivity, RunsDeferredStepsOnceTheOutermostCallHasReturned) {
    zel::DeviceActivity activity;
    std::vector<std::string> log;
    // No guard is alive yet, so this logs before any block opens.
    activity.WhenIdle([&] { log.push_back("at once"); });
    {
        zel::DeviceBusy outer(activity);
        {
            zel::DeviceBusy inner(activity);
            activity.WhenIdle([&] { log.push_back("deferred"); });
        }
        // The inner guard has gone but the outer still holds, so the deferred step still waits.
        EXPECT_TRUE(activity.Busy());
        EXPECT_EQ(log, std::vector<std::string>{"at once"});
    }
    EXPECT_FALSE(activity.Busy());
    EXPECT_EQ(log, (std::vector<std::string>{"at once", "deferred"}));
    // A deferred step that starts a device call of its own queues behind that call.
    {
        zel::DeviceBusy call(activity);
        // This runs when call is destroyed; it opens its own guard, so the step it queues waits
        // until again is destroyed, after "second call" is logged.
        activity.WhenIdle([&] {
            zel::DeviceBusy again(activity);
            activity.WhenIdle([&] { log.push_back("after the second call"); });
            log.push_back("second call");
        });
    }
    EXPECT_EQ(log.back(), "after the second call");
    // Four entries: at once, deferred, second call, after the second call; none of them ran twice.
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
