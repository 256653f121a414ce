// The ZEL-717 / ZEL-8140 link against its simulator: how often a command is sent and waited
// for, the prompt after opening, identification, and passwords kept out of the log.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/MessageText.h"
#include "tests/link/TextLinkFixture.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::TextLineSim;
using Fault = TextLineSim::Fault;
using V = std::vector<std::string>;

// Counts only whole log lines equal to the text, so repeated entries such as time-outs can be told
// apart by number.
int CountLines(const CapturedLog& log, const std::string& line) {
    int n = 0;
    for (const std::string& l : log.Lines()) n += l == line ? 1 : 0;
    return n;
}

// --- Sends, receives and time-outs of one command. ---

TEST_F(Family2Link, WrongFieldCountThreeTimesThenTheFourthReceiveFails) {
    // The list starts with a value of its own, to show that a failed field count still replaces it
    // with the split of the last answer.
    V list{"mine"};
    // The device's SYTE answer has two fields, so asking for three never passes.
    EXPECT_FALSE(link->ExecuteCommand("SYTE", "", list, 3));
    EXPECT_EQ(device.CountStartingWith("SYTE"), 3);
    EXPECT_TRUE(Logged("Answer receive retry timeout"));
    EXPECT_LT(Elapsed(), TZel717Interface::kAnswerIdleTimeout);  // the fourth never waits
    // What the last split left, and the list goes on serving the caller.
    EXPECT_EQ(list.size(), 2u);
    // After the failure the same list still serves the next command, which yields the one field
    // asked for.
    EXPECT_TRUE(link->ExecuteCommand("SYTI", "", list, 1));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(Family2Link, NoRetryFailsOnTheFirstAnswerThatDoesNotPass) {
    V list;
    // The last argument turns off the retry, so one wrong field count fails after a single send.
    EXPECT_FALSE(link->ExecuteCommand("SYTE", "", list, 3, true));
    EXPECT_EQ(device.CountStartingWith("SYTE"), 1);
    EXPECT_EQ(list.size(), 2u);

    // A silence with no retry is sent once and logs exactly one time-out.
    device.AddFault("SYTI", Fault::Silence);
    EXPECT_FALSE(link->ExecuteCommand("SYTI", "", list, 1, true));
    EXPECT_EQ(device.CountStartingWith("SYTI"), 1);
    EXPECT_EQ(CountLines(log, "Comport receive timeout"), 1);
}

TEST_F(Family2Link, TwoTimeOutsThenAnAnswer) {
    device.AddFault("SYTE", Fault::Silence, 2);
    V list;
    // Two silent answers are followed by a third send that passes. The two time-outs together take
    // between 10 and 15 seconds.
    EXPECT_TRUE(link->ExecuteCommand("SYTE", "", list, 2));
    EXPECT_EQ(device.CountStartingWith("SYTE"), 3);
    EXPECT_EQ(CountLines(log, "Comport receive timeout"), 2);
    EXPECT_GE(Elapsed(), Millis(10000));
    EXPECT_LT(Elapsed(), Millis(15000));
    // Time-outs are not counted in AnswerRetries.
    EXPECT_EQ(link->AnswerRetries, 0);
}

TEST_F(Family2Link, TheThirdTimeOutFailsAndLeavesTheList) {
    device.AddFault("SYTE", Fault::Silence, 3);
    V list{"mine"};
    // All three sends time out, so no answer ever reaches the list.
    EXPECT_FALSE(link->ExecuteCommand("SYTE", "", list, 2));
    EXPECT_EQ(device.CountStartingWith("SYTE"), 3);
    EXPECT_EQ(CountLines(log, "Comport receive timeout"), 3);
    EXPECT_TRUE(Logged("No answer received"));
    EXPECT_GE(Elapsed(), Millis(15000));
    EXPECT_EQ(list, V{"mine"});
}

TEST_F(Family2Link, ErrorAnswersEveryTimeLeaveTheLastErrorText) {
    // A count of -1 makes every SYTE answer an error answer.
    device.AddFault("SYTE", Fault::ErrorAnswer, -1);
    V list;
    EXPECT_FALSE(link->ExecuteCommand("SYTE", "", list, 2));
    EXPECT_EQ(device.CountStartingWith("SYTE"), 3);
    // The text is CR, the sent line, CR, then the device's "Error".
    EXPECT_EQ(link->LastErrorText, "\rSYTE\rError");
    EXPECT_TRUE(LoggedWith("Error answer", "Error"));
    // The next send clears it.
    EXPECT_TRUE(link->ExecuteCommand("SYTI", "", list, 1));
    EXPECT_EQ(link->LastErrorText, "");
}

TEST_F(Family2Link, AnOddAnswerIsResentAndTheNextOnePasses) {
    device.AddFault("CHLO", Fault::GarbledEcho);
    device.AddFault("CHLO", Fault::ExtraField);
    V list;
    // One garbled echo and then one extra field are each rejected in turn, so the third send
    // passes.
    EXPECT_TRUE(link->ExecuteCommand("CHLO", "A1", list, 3));
    EXPECT_EQ(device.CountStartingWith("CHLO A1"), 3);
    EXPECT_EQ(list[0], "A1");
}

// A record holding '>' in its last field is answered with that '>' where the link looks for
// the prompt: the answer ends there with the field count the record has. Such an answer is
// not taken: a quoted field that is not closed shows it, and so does a prompt right behind
// the answer's text, where the device puts a line end first (an unquoted system id). Nor is
// an answer whose value holds a quote: the device prints it between its two quotes, so the
// field is not one quoted text.
TEST_F(Family2Link, AnAnswerCutShortAtAPromptInAValueIsNotTaken) {
    // Each row places a record holding '>' or quotes in the device store. It then checks whether
    // the link's answer for that record is taken.
    struct Row {
        const char* name;
        std::string record;  // as the device holds it
        std::string fields;  // its full contents
        std::string command, argument;
        int count;
        V taken;  // empty: not taken
    };
    const Row rows[] = {
        {"terminal text", "TEIN", "\"Call > ops\"", "TEIN", "", 1, {}},
        {"switch number", "TEPR 1", "1,\"06>13\"", "TEPR", "1", 2, {}},
        {"output id", "CHTY A1", "A1,0,\"Out>1\"", "CHTY", "A1", 3, {}},
        {"quoted text ending in '>'", "TEIN", "\"ops>\"", "TEIN", "", 1, {}},
        {"quoted text starting with '>'", "TEIN", "\">ops\"", "TEIN", "", 1, {}},
        {"unquoted system id", "SYTE", "\"Weir\",12>4", "SYTE", "", 2, {}},
        {"terminal text holding quotes", "TEIN", "\"Call \"x\" ops\"", "TEIN", "", 1, {}},
        {"tag holding a quote", "CHTE A1", "A1,\"Lev\"el\",\"m\",\"\"", "CHTE", "A1", 4, {}},
        {"system id holding quotes", "SYTE", "\"Weir\",ID\"12\"", "SYTE", "", 2, {}},
        {"a whole text", "TEIN", "\"Call < ops\"", "TEIN", "", 1, {"Call < ops"}},
        {"a whole system id", "SYTE", "\"Weir\",12", "SYTE", "", 2, {"Weir", "12"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The record is replaced in the store before asking, so each row sees its own fields.
        device.Store().Set(row.record, row.fields);
        // This is the line as the device counts it: the command, then a space and the argument
        // when there is one.
        const std::string line = row.command + (row.argument.empty() ? "" : " " + row.argument);
        const int before = device.CountStartingWith(line);
        // Counts taken before the call, so only this row's sends and log lines are measured.
        const int cutBefore = CountLines(log, "Answer ends inside a value");
        V list;
        const bool taken = link->ExecuteCommand(row.command, row.argument, list, row.count);
        EXPECT_EQ(taken, !row.taken.empty());
        // An answer came, and was asked for again as often as any answer not taken.
        EXPECT_TRUE(link->Answered());
        if (taken) {
            EXPECT_EQ(list, row.taken);
            EXPECT_EQ(device.CountStartingWith(line) - before, 1);
        } else {
            EXPECT_EQ(device.CountStartingWith(line) - before, 3);
            EXPECT_EQ(CountLines(log, "Answer ends inside a value") - cutBefore, 3);
            // A cut answer is not an error answer, so no error text is left behind.
            EXPECT_EQ(link->LastErrorText, "");
        }
    }
}

TEST_F(Family2Link, CancelEndsTheWaitAtOnce) {
    // One line goes unanswered, and the tick sets the cancel flag while the link waits. It is then
    // expected to return within 100 ms, after a single send.
    device.GetFaults().silentLines = 1;
    fake->SetTick([this] { cancel = true; });
    V list;
    EXPECT_FALSE(link->ExecuteCommand("SYTE", "", list, 2));
    EXPECT_EQ(device.CountStartingWith("SYTE"), 1);
    EXPECT_LT(Elapsed(), Millis(100));
}

TEST_F(Family2Link, ALostLinkEndsTheWaitAtOnce) {
    // The device drops the link before answering any line, so the wait ends with "Connection lost"
    // and no time-out.
    device.GetFaults().dropAfterLines = 0;
    V list;
    EXPECT_FALSE(link->ExecuteCommand("SYTE", "", list, 2));
    EXPECT_TRUE(Logged("Connection lost"));
    EXPECT_LT(Elapsed(), Millis(100));
}

// --- The prompt after opening. ---

TEST_F(Family2Link, AnUnaskedPromptNeedsNoLine) {
    // The device sends its prompt when the link opens, so the login reads it without sending even
    // a bare CR.
    device.SetPromptOnConnect(true);
    device.OnConnect();
    EXPECT_EQ(link->Login(), "");
    EXPECT_TRUE(device.Received().empty());
    EXPECT_TRUE(LoggedWith("Answer received", "ZEL717"));
}

TEST_F(Family2Link, APromptAnsweringTheFirstBareCr) {
    EXPECT_EQ(link->Login(), "");
    EXPECT_EQ(device.Received(), V{""});
    // Even when the first bare CR is answered, the login waits at least the idle time-out before
    // it passes.
    EXPECT_GE(Elapsed(), TZel717Interface::kAnswerIdleTimeout);
}

TEST_F(Family2Link, ASilentDeviceGetsTwoBareCrs) {
    device.GetFaults().silentLines = 100;
    EXPECT_EQ(link->Login(), Text("NO_COMMAND_PROMPT_RECEIVED"));
    EXPECT_EQ(device.Received(), (V{"", ""}));
    EXPECT_GE(Elapsed(), Millis(15000));
    // The bare CRs are still logged as command sends, with no data.
    EXPECT_TRUE(log.Has("COMMAND send"));  // a bare CR, logged without data
}

TEST_F(Family2Link, ABarePromptNeverPasses) {
    // A prompt of only '>' has no text before it, so it is never taken as the command prompt.
    device.SetPrompt(">");
    device.SetPromptOnConnect(true);
    device.OnConnect();
    EXPECT_EQ(link->Login(), Text("NO_COMMAND_PROMPT_RECEIVED"));
    EXPECT_EQ(device.Received(), (V{"", ""}));
}

// --- Identification. ---

struct IdentityCase {
    const char* name;
    std::string payload;  // "" keeps the device's own answer
    bool ok;
    std::string key;
    int major;
    int minor;
};
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class Family2Identity : public Family2Link, public ::testing::WithParamInterface<IdentityCase> {};

// Each case's payload, when given, replaces every SYID answer. The key starts as "before" to show
// whether the link wrote it.
TEST_P(Family2Identity, FromSyid) {
    const IdentityCase& c = GetParam();
    if (!c.payload.empty()) device.AddFault("SYID", Fault::ReplacePayload, -1, c.payload);
    std::string key = "before";
    int major = -1;
    int minor = -1;
    const std::string text = link->GetDeviceType(key, major, minor);
    EXPECT_EQ(text, c.ok ? "" : Text("SYS_INFO_GET_FAILED"));
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    // A failing answer is asked for three times in all.
    EXPECT_EQ(device.CountStartingWith("SYID"), c.ok ? 1 : 3);
}

// The version follows the "Sw.ver. " marker, and digits are read up to the first non-digit on each
// side of the dot. A missing dot or marker fails after the key is already set, while too few
// fields leave the key unwritten.
INSTANTIATE_TEST_SUITE_P(
    Answers, Family2Identity,
    ::testing::Values(
        IdentityCase{"TheDevice", "", true, "ZEL717", 1, 5},
        IdentityCase{"Quoted", "\"ZEL8140\",\"Sw.ver. 2.12\"", true, "ZEL8140", 2, 12},
        IdentityCase{"MoreFields", "ZEL717,Sw.ver. 3.0,x", true, "ZEL717", 3, 0},
        IdentityCase{"DigitsAsFarAsTheyGo", "ZEL717,Sw.ver. 1b.7c", true, "ZEL717", 1, 7},
        IdentityCase{"NoDot", "ZEL717,Sw.ver. 15", false, "ZEL717", -1, -1},
        IdentityCase{"NoMarker", "ZEL717,1.5", false, "ZEL717", -1, -1},
        IdentityCase{"TooFewFields", "ZEL717", false, "before", -1, -1},
        // The prompt right behind the text: the answer was cut at a '>' it held.
        IdentityCase{"CutShortAtAPrompt", "ZEL717,Sw.ver. 1.5>7", false, "before", -1, -1}),
    test::PrintedName());

// --- Passwords. ---

struct MaskCase {
    const char* name;
    std::optional<Fault> fault;
    std::string payload;
    std::string logLine;  // shown with the masked line as its data ("" when it has none)
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class Family2Passwords : public ::testing::Test,
                         public TextLinkBase<TZel717Interface>,
                         public ::testing::WithParamInterface<MaskCase> {
protected:
    // The ZEL-717 model with kOld as its password, so ENSY with kOld is accepted.
    static sim::Family2Sim::Model Model() {
        auto model = sim::Family2Sim::Zel717();
        model.password = kOld;
        return model;
    }
    Family2Passwords() : device(Model()) { sim::AttachToFake(*fake, device); }

    static constexpr const char* kOld = "Old-pw9";
    static constexpr const char* kNew = "N3w-pw7";
    sim::Family2Sim device;

    // Neither password may appear anywhere in the raw log or in LastErrorText.
    void ExpectNoPassword() {
        for (const char* secret : {kOld, kNew}) {
            EXPECT_EQ(log.Raw().find(secret), std::string::npos) << log.Raw();
            EXPECT_EQ(link->LastErrorText.find(secret), std::string::npos);
        }
    }
};

TEST_P(Family2Passwords, NeverInTheLogOrTheErrorText) {
    const MaskCase& c = GetParam();
    V list;
    // Unlocks with the old password first, and the device answers "3".
    ASSERT_TRUE(link->ExecuteCommand("ENSY", "\"" + std::string(kOld) + "\"", list, 1));
    ASSERT_EQ(list, V{"3"});
    // PAMA carries the new password and ENSY the old one. Each case's fault, when set, spoils
    // every answer to both.
    for (const std::string command : {"PAMA", "ENSY"}) {
        SCOPED_TRACE(command);
        if (c.fault) device.AddFault(command, *c.fault, -1, c.payload);
        const std::string argument = "\"" + std::string(command == "PAMA" ? kNew : kOld) + "\"";
        EXPECT_EQ(link->ExecuteCommand(command, argument, list, 1), !c.fault);
        // The argument is masked by ten asterisks, whatever the password's length.
        const std::string masked = command + " **********";
        EXPECT_TRUE(LoggedWith("COMMAND send", masked));
        if (!c.logLine.empty()) {
            EXPECT_TRUE(LoggedWith(c.logLine, masked)) << log.Raw();
        }
        if (c.logLine == "Error answer") {
            // Only CR and the masked line are expected, so none of the error answer follows, not
            // even one that names the passwords.
            EXPECT_EQ(link->LastErrorText, "\r" + masked);
        }
        ExpectNoPassword();
    }
}

// Each answer kind is expected to log under its own line with the masked command as data. A
// silence logs nothing with it.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfAnswer, Family2Passwords,
    ::testing::Values(MaskCase{"Accepted", std::nullopt, "", "Answer received"},
                      MaskCase{"ErrorAnswer", Fault::ErrorAnswer, "", "Error answer"},
                      MaskCase{"ErrorNamingThePasswords", Fault::ReplacePayload,
                               "Error: Old-pw9 N3w-pw7", "Error answer"},
                      MaskCase{"NoPrompt", Fault::BpsEnd, "", "No '>' in answer"},
                      MaskCase{"GarbledEcho", Fault::GarbledEcho, "", "No command echo in answer"},
                      MaskCase{"Silence", Fault::Silence, "", ""}),
    test::PrintedName());

TEST_F(Family2Link, AShortAnswerToAPasswordChangeIsMasked) {
    V list;
    // Unlocks with "1234" first, so PAMA is asked for on an unlocked device.
    ASSERT_TRUE(link->ExecuteCommand("ENSY", "\"1234\"", list, 1));
    // With no echo the answer is too short, and that log line must carry the masked line, not the
    // new password.
    device.AddFault("PAMA", Fault::NoEcho, -1);
    EXPECT_FALSE(link->ExecuteCommand("PAMA", "\"Fresh-77\"", list, 1));
    EXPECT_TRUE(LoggedWith("Data length of answer to short", "PAMA **********"));
    EXPECT_EQ(log.Raw().find("Fresh-77"), std::string::npos);
}

TEST_F(Family2Link, ARefusedPasswordLineIsNotLogged) {
    V list;
    // The argument holds a CR, so the line is refused before anything is sent. No part of the
    // password reaches the log.
    EXPECT_FALSE(link->ExecuteCommand("ENSY", "\"Sec\rret-5\"", list, 1));
    EXPECT_TRUE(log.Has("Invalid command line"));
    EXPECT_EQ(log.Raw().find("ret-5"), std::string::npos);
    EXPECT_TRUE(device.Received().empty());
}

}  // namespace
}  // namespace zel::test
