// Writing a family 2 configuration through the document: the device password and its change,
// the pre-flight that refuses a document before anything reaches the device, and the whole
// road of a user: read, write back, read again.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "exchange/ZelConfig717.h"
#include "link/Zel717CommandLine.h"
#include "model/Globals.h"
#include "model/ZelDeviceParameter.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family2World.h"

namespace zel::test {
namespace {

using sim::Family2Sim;
using Fault = sim::TextLineSim::Fault;
using Passwords = std::optional<std::pair<std::string, std::string>>;

// What follows the password commands when the write goes on.
constexpr const char* kFirstRecord = "SYTE \"Simulated station\",12";

// The refusals' texts with what they name: the keys' own texts carry no place for them.
TextLookup NamingLookup() {
    return [](std::string_view key) {
        if (key == "VALUE_TOO_LONG_FOR_ANSWER") return std::string("%s: at most %s");
        if (key == "VALUE_STOPS_ANSWER") return std::string("%s holds %s");
        if (key == "VALUE_HOLDS_CONTROL_CHARACTER") return std::string("%s holds control %s");
        if (key == "VALUE_SPLITS_VALUE") return std::string("%s splits at %s");
        return std::string(key);
    };
}

std::string TooLongForAnswer(const std::string& what, int characters) {
    return FormatText(Text("VALUE_TOO_LONG_FOR_ANSWER"), {what, std::to_string(characters)});
}

std::string StopsTheAnswer(const std::string& what, const std::string& stop) {
    return FormatText(Text("VALUE_STOPS_ANSWER"), {what, stop});
}

std::string HoldsControl(const std::string& what, const std::string& byte) {
    return FormatText(Text("VALUE_HOLDS_CONTROL_CHARACTER"), {what, byte});
}

std::string SplitsTheValue(const std::string& what, const std::string& separator) {
    return FormatText(Text("VALUE_SPLITS_VALUE"), {what, separator});
}

TEST(Zel717WritePath, DevicePasswordAndItsChange) {
    const ScopedTextLookup texts(NamingLookup());
    struct Row {
        const char* name;
        std::string loginAnswer;  // what the device answers the right password
        Passwords passwords;
        std::function<void(Family2Sim&)> setup;
        Lines lines;        // after "SYID" up to the first record, or all when the write stops
        std::string error;  // message key; empty: the write succeeds
        std::string passwordAfter;
        std::string detail = {};  // the line after the error's text, if any
        bool detailAlone = false;  // refused before the log-in: the detail is the whole text
    };
    const auto none = [](Family2Sim&) {};
    const Row rows[] = {
        {"log-in answered 3", "3", kSamePassword, none, {"ENSY \"1234\""}, "", "1234"},
        {"log-in answered 4", "4", kSamePassword, none, {"ENSY \"1234\""}, "", "1234"},
        {"wrong password",
         "3",
         Passwords{{"Wr0ng", "Wr0ng"}},
         none,
         {"ENSY \"Wr0ng\""},
         "LOGIN_FAILED",
         "1234"},
        {"log-in answered something else",
         "5",
         kSamePassword,
         none,
         {"ENSY \"1234\""},
         "LOGIN_FAILED",
         "1234"},
        {"log-in failing",
         "3",
         kSamePassword,
         [](Family2Sim& d) { d.AddFault("ENSY", Fault::ErrorAnswer, -1); },
         {"ENSY \"1234\"", "ENSY \"1234\"", "ENSY \"1234\""},
         "LOGIN_FAILED",
         "1234"},
        // No log-in was tried: the write's own text.
        {"cancelled", "3", std::nullopt, none, {}, "WRITE_CANCELLED", "1234"},
        {"password changed",
         "3",
         Passwords{{"1234", "Sluice-9"}},
         none,
         {"ENSY \"1234\"", "PAMA \"Sluice-9\""},
         "",
         "Sluice-9"},
        {"change echoed as another text: taken back",
         "3",
         Passwords{{"1234", "Sluice-9"}},
         [](Family2Sim& d) { d.AddFault("PAMA \"Sluice", Fault::ReplacePayload, 1, "\"Sluice\""); },
         {"ENSY \"1234\"", "PAMA \"Sluice-9\"", "PAMA \"1234\""},
         "PASSWORD_CHANGE_FAILED",
         "1234"},
        {"change failing: taken back all the same",
         "3",
         Passwords{{"1234", "Sluice-9"}},
         [](Family2Sim& d) { d.AddFault("PAMA \"Sluice", Fault::ErrorAnswer, -1); },
         {"ENSY \"1234\"", "PAMA \"Sluice-9\"", "PAMA \"Sluice-9\"", "PAMA \"Sluice-9\"",
          "PAMA \"1234\""},
         "PASSWORD_CHANGE_FAILED",
         "1234"},
        {"new password the device would cut: nothing sent",
         "3",
         Passwords{{"1234", "Sluice,9"}},
         none,
         {},
         "PASSWORD_CHANGE_FAILED",
         "1234"},
        // The answers must fit the link's 528 bytes: ENSY "<password>" is answered with its
        // echo and one digit (n + 13 bytes), PAMA "<password>" with its echo and the password
        // again (2n + 14 bytes).
        {"password whose log-in answer would not fit: nothing sent, no log-in failed",
         "3",
         Passwords{{std::string(516, 'p'), std::string(516, 'p')}},
         none,
         {},
         "LOGIN_FAILED",
         "1234",
         TooLongForAnswer(Text("PASSWORD_LBL"), 515),
         true},
        // The device repeats the new password in its answer to the change.
        {"new password holding '>': nothing sent",
         "3",
         Passwords{{"1234", "Sluice>9"}},
         none,
         {},
         "PASSWORD_CHANGE_FAILED",
         "1234",
         StopsTheAnswer(Text("NEW_PASSWORD_LBL"), "'>'")},
        {"new password holding Error: nothing sent",
         "3",
         Passwords{{"1234", "NoError"}},
         none,
         {},
         "PASSWORD_CHANGE_FAILED",
         "1234",
         StopsTheAnswer(Text("NEW_PASSWORD_LBL"), "\"Error\"")},
        // The device would drop it from the line: the password it keeps would not be this.
        {"new password holding a TAB: nothing sent",
         "3",
         Passwords{{"1234", "Sluice\t9"}},
         none,
         {},
         "PASSWORD_CHANGE_FAILED",
         "1234",
         HoldsControl(Text("NEW_PASSWORD_LBL"), "TAB (0x09)")},
        {"password holding a TAB: nothing sent, no log-in failed",
         "3",
         Passwords{{"12\t34", "12\t34"}},
         none,
         {},
         "LOGIN_FAILED",
         "1234",
         HoldsControl(Text("PASSWORD_LBL"), "TAB (0x09)"),
         true},
        {"new password whose answer would not fit: nothing sent",
         "3",
         Passwords{{"1234", std::string(258, 's')}},
         none,
         {},
         "PASSWORD_CHANGE_FAILED",
         "1234",
         TooLongForAnswer(Text("NEW_PASSWORD_LBL"), 257)},
        {"new password whose answer just fits",
         "3",
         Passwords{{"1234", std::string(257, 's')}},
         none,
         {"ENSY \"1234\"", "PAMA \"" + std::string(257, 's') + "\""},
         "",
         std::string(257, 's')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto model = Family2Sim::Zel717("2.1");
        model.loginAnswer = row.loginAnswer;
        Family2Bench bench(model);
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        row.setup(bench.device);
        const bool ok = bench.Write(row.passwords);
        EXPECT_EQ(ok, row.error.empty()) << bench.doc.LastError;
        EXPECT_EQ(bench.SentBetween("SYID", "SYTE"), row.lines);
        EXPECT_EQ(bench.WasSent(kFirstRecord), row.error.empty());
        if (row.detailAlone) {
            EXPECT_EQ(bench.doc.LastError, row.detail);
        } else if (!row.error.empty()) {
            EXPECT_EQ(bench.doc.LastError,
                      Text(row.error) + (row.detail.empty() ? "" : "\n" + row.detail));
        }
        EXPECT_EQ(bench.device.Store().Find("PAMA")->front(), "\"" + row.passwordAfter + "\"");
        // Neither password reaches the log.
        for (const std::string secret : {"1234", "Wr0ng", "Sluice"})
            EXPECT_EQ(bench.log.Raw().find(secret), std::string::npos) << secret;
        EXPECT_EQ(bench.prompts.PasswordsAsked(), 1);
    }
}

TEST(Zel717WritePath, PreflightRefusalsSendNothingAfterTheIdentity) {
    const ScopedTextLookup texts(NamingLookup());
    using Edit = std::function<void(TZelConfigXml&)>;
    struct Row {
        const char* name;
        Edit edit;
        std::string refused;  // what is refused and why; empty: the bare failure text
    };
    const Row rows[] = {
        {"no parameter list", [](TZelConfigXml& d) { d.Parameters.reset(); }, {}},
        {"empty parameter list", [](TZelConfigXml& d) { d.Parameters->Child.reset(); }, {}},
        // The device takes a ',' as a value's end and a '"' as its quote: the item, the field
        // and the character are named.
        {"name with a comma", [](TZelConfigXml& d) { d.Name = "Weir, east"; },
         SplitsTheValue(Text("SYSTEM_NAME"), "','")},
        {"system id with a quote",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "SYSID").Value = "1\"2"; },
         SplitsTheValue(Text("SYSTEM_ID"), "'\"'")},
        {"terminal text with quotes",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "TEIN").Value = "Say \"hi\""; },
         SplitsTheValue("System, Terminal text", "'\"'")},
        {"text with a carriage return",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "TEIN").Value = "a\rSYTI 0"; },
         HoldsControl("System, Terminal text", "CR (0x0D)")},
        {"text number with a comma is a text",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "TEIN").Value = "1,5"; },
         SplitsTheValue("System, Terminal text", "','")},
        {"awake interval that is no number",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "SYTI").Value = "1,5,6"; },
         SplitsTheValue("System, Wake-up interval", "','")},
        {"alarm number with a line feed",
         [](TZelConfigXml& d) {
             Member(d, {"COMMSET", "ALARM"}, "ALARMNBR1").Value = "06\n1";
         },
         HoldsControl("Alarm numbers, First alarm number", "LF (0x0A)")},
        {"output channel terminal with a comma",
         [&](TZelConfigXml& d) { ActuatorWithDriver(d, "B").Outputs->First()->Terminal = "1,3"; },
         SplitsTheValue("B1, " + Text("TERMINAL_LBL"), "','")},
        {"output channel mode with a quote",
         [&](TZelConfigXml& d) {
             ActuatorWithDriver(d, "B").Outputs->First()->TerminalMode = "\"";
         },
         SplitsTheValue("B1, " + Text("MODE"), "'\"'")},
        {"average mode with a NUL",
         [&](TZelConfigXml& d) {
             ActuatorWithDriver(d, "CHAV").Outputs->First()->TerminalMode = std::string("1\0", 2);
         },
         HoldsControl(Text("TERMINALS_AVERAGE_CHANNELS") + " 40, " + Text("MODE"), "NUL (0x00)")},
        {"averaging time that is no number",
         [&](TZelConfigXml& d) {
             ActuatorWithDriver(d, "CHAV").Parameters->First()->Value = "6,0,0";
         },
         SplitsTheValue(Text("TERMINALS_AVERAGE_CHANNELS") + " 40, Averaging time", "','")},
        // Lines whose answer (the echo, the record set, two CR LF and the prompt) the link
        // could not take whole; a file holds what no edit box allows. The item, the field and
        // the most characters it may hold are named.
        {"tag of 600 characters",  // CHTE A1,"<tag>","m","": 2n + 34 bytes
         [](TZelConfigXml& d) { ChannelOf(d, "A1").second->Name = std::string(600, 'x'); },
         TooLongForAnswer("A1, " + Text("TAG_NAME"), 247)},
        {"system name of 600 characters",  // SYTE "<name>",12: 2n + 20 bytes
         [](TZelConfigXml& d) { d.Name = std::string(300, 'y') + std::string(300, 'z'); },
         TooLongForAnswer(Text("SYSTEM_NAME"), 254)},
        {"output channel mode of 600 digits",  // OUTY B1,<mode>: 2n + 16 bytes
         [&](TZelConfigXml& d) {
             ActuatorWithDriver(d, "B").Outputs->First()->TerminalMode = std::string(600, '1');
         },
         TooLongForAnswer("B1, " + Text("MODE"), 256)},
        {"terminal text of 600 characters, named as its page names it",  // TEIN "<text>"
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "TEIN").Value = std::string(600, 't'); },
         TooLongForAnswer("System, Terminal text", 257)},
        // The device repeats these values in its answers, where the link takes a '>' as the
        // answer's end and "Error" as the device's error answer: the write would stop there.
        {"tag holding '>'",
         [](TZelConfigXml& d) { ChannelOf(d, "A1").second->Name = "Level > 5 m"; },
         StopsTheAnswer("A1, " + Text("TAG_NAME"), "'>'")},
        {"tag holding Error",
         [](TZelConfigXml& d) { ChannelOf(d, "A2").second->Name = "Error count"; },
         StopsTheAnswer("A2, " + Text("TAG_NAME"), "\"Error\"")},
        {"terminal text holding '>'",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "TEIN").Value = "Call >"; },
         StopsTheAnswer("System, Terminal text", "'>'")},
        {"unit holding Error", [](TZelConfigXml& d) { ChannelOf(d, "A1").second->Unit = "Error"; },
         StopsTheAnswer("A1, " + Text("UNIT"), "\"Error\"")},
        // A control byte never reaches the device as sent: it drops it from the line, so the
        // answer no longer matches, and a CR or LF ends the line itself.
        {"tag holding a TAB",
         [](TZelConfigXml& d) { ChannelOf(d, "A1").second->Name = "Level\t1"; },
         HoldsControl("A1, " + Text("TAG_NAME"), "TAB (0x09)")},
        {"tag holding a carriage return",
         [](TZelConfigXml& d) { ChannelOf(d, "A1").second->Name = "Level\rSYTI 0"; },
         HoldsControl("A1, " + Text("TAG_NAME"), "CR (0x0D)")},
        {"tag holding DEL", [](TZelConfigXml& d) { ChannelOf(d, "A2").second->Name = "Level\x7F"; },
         HoldsControl("A2, " + Text("TAG_NAME"), "DEL (0x7F)")},
        {"unit holding another control byte",
         [](TZelConfigXml& d) { ChannelOf(d, "A1").second->Unit = "m\x01"; },
         HoldsControl("A1, " + Text("UNIT"), "0x01")},
        {"alarm number holding Error",
         [](TZelConfigXml& d) {
             Member(d, {"COMMSET", "ALARM"}, "ALARMNBR2").Value = "0Error";
         },
         StopsTheAnswer("Alarm numbers, Second alarm number", "\"Error\"")},
        {"an answer that just fits is not refused, the next one is",
         [](TZelConfigXml& d) {
             ChannelOf(d, "A1").second->Name = std::string(247, 'x');
             ChannelOf(d, "A2").second->Name = std::string(246, 'w');  // 2n + 38 bytes
             ChannelOf(d, "A2").second->Unit = "bar";
         },
         TooLongForAnswer("A2, " + Text("TAG_NAME"), 245)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        row.edit(bench.doc);
        EXPECT_FALSE(bench.Write({}, false));  // no password is asked for
        EXPECT_EQ(bench.Sent(), Lines{"SYID"});
        EXPECT_EQ(bench.doc.LastError, row.refused.empty()
                                           ? Text("SYS_CONFIG_UPDATE_FAILED")
                                           : Text("SYS_CONFIG_UPDATE_FAILED") + "\n" + row.refused);
        EXPECT_EQ(bench.prompts.PasswordsAsked(), 0);

        // The write step on its own refuses the same way.
        ASSERT_TRUE(bench.Connect());
        EXPECT_FALSE(WriteConfiguration717(bench.doc, ProgramXml, bench.Link()));
        EXPECT_EQ(bench.Sent(), (Lines{"SYID"}));
    }
}

TEST(Zel717WritePath, AWriteStoppedAfterItsFirstSettingSaysThePartWritten) {
    const std::string failed = Text("SYS_CONFIG_UPDATE_FAILED");
    const std::string part = "\n" + Text("WRITE_PARTIAL");
    struct Row {
        const char* name;
        std::function<void(Family2Sim&)> spoil;
        std::string error;  // the whole text
    };
    const Row rows[] = {
        {"the first setting refused",
         [](Family2Sim& d) { d.AddFault("SYTE", Fault::ErrorAnswer, -1); },
         failed + part + "\r" + kFirstRecord + "\rError"},
        {"a channel's record unanswered",
         [](Family2Sim& d) { d.AddFault("CHTE A1", Fault::Silence, -1); }, failed + part},
        {"the link lost half-way", [](Family2Sim& d) { d.GetFaults().dropAfterLines = 4; },
         failed + part},
        // Before the first setting the device keeps its configuration whole.
        {"the log-in refused", [](Family2Sim& d) { d.AddFault("ENSY", Fault::ErrorAnswer, -1); },
         Text("LOGIN_FAILED")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        row.spoil(bench.device);
        EXPECT_FALSE(bench.Write());
        EXPECT_EQ(bench.doc.LastError, row.error);
    }
}

TEST(Zel717WritePath, TheFirstChangeWaitsForTheWordOfWhoeverRunsTheWrite) {
    struct Row {
        const char* name;
        Passwords passwords;
        bool allowed;  // the answer the write gets
        Lines before;  // what the device received after "SYID" when the write asked
        Lines sent;    // and in all
        std::string passwordAfter;
    };
    const Row rows[] = {
        {"refused before the first setting", kSamePassword, false, {"ENSY \"1234\""},
         {"ENSY \"1234\""}, "1234"},
        {"refused before the password change", Passwords{{"1234", "Sluice-9"}}, false,
         {"ENSY \"1234\""}, {"ENSY \"1234\""}, "1234"},
        {"allowed", Passwords{{"1234", "Sluice-9"}}, true, {"ENSY \"1234\""}, {}, "Sluice-9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        int asked = 0;
        Lines before;
        bench.doc.BeforeDeviceChange = [&] {
            if (++asked == 1) before = bench.SentBetween("SYID", "no such line");
            return row.allowed;
        };
        EXPECT_EQ(bench.Write(row.passwords), row.allowed) << bench.doc.LastError;
        EXPECT_EQ(before, row.before);
        EXPECT_EQ(bench.device.Store().Find("PAMA")->front(), "\"" + row.passwordAfter + "\"");
        if (row.allowed) {
            // Asked before the password change and before the first setting: whoever runs the
            // write keeps answering yes.
            EXPECT_EQ(asked, 2);
            EXPECT_TRUE(bench.WasSent(kFirstRecord));
            continue;
        }
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(bench.doc.LastError, Text("WRITE_CANCELLED"));
        EXPECT_EQ(bench.SentBetween("SYID", "no such line"), row.sent);
    }
}

TEST(Zel717WritePath, ReadWriteReadGivesTheSameRecords) {
    Family2Bench bench;
    sim::RecordStore& store = bench.device.Store();
    SetRichRecords(store);
    const sim::RecordStore::Map before = store.All();

    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    const std::string firstRead = bench.Saved();
    EXPECT_TRUE(std::filesystem::exists(bench.doc.TempFileName(3)));
    EXPECT_EQ(ActuatorsOf(bench.doc).size(), 5u);

    ASSERT_TRUE(bench.Write()) << bench.doc.LastError;
    EXPECT_EQ(store.All(), before);
    EXPECT_TRUE(bench.log.Has("CONFIG data written"));
    EXPECT_TRUE(bench.log.Has("Writing a ZEL717 2.1 configuration to a ZEL717 2.1 device"));

    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    EXPECT_EQ(bench.Saved(), firstRead);
    EXPECT_TRUE(bench.device.Errors().empty());
}

TEST(Zel717WritePath, SiblingModelTakesTheConfiguration) {
    // No type check: a ZEL717 document goes to a ZEL8140, and the log says so.
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    Family2Bench sibling(Family2Sim::Zel8140("2.4"));
    const std::string path = sim::WriteTempFile(bench.Saved());
    ASSERT_TRUE(sibling.doc.LoadFromFile(path)) << sibling.doc.LastError;
    ASSERT_TRUE(sibling.Write()) << sibling.doc.LastError;
    EXPECT_TRUE(sibling.log.Has("Writing a ZEL717 2.1 configuration to a ZEL8140 2.4 device"));
    EXPECT_EQ(sibling.device.Store().Find("SYTE")->front(), "\"Simulated station\"");
    EXPECT_EQ(sibling.doc.DeviceType, "ZEL717");
}

TEST(Zel717WritePath, ValueHelpers) {
    // As the link compares: case and all.
    EXPECT_EQ(AnswerStopIn717("Level > 5 m"), ">");
    EXPECT_EQ(AnswerStopIn717("Error count"), "Error");
    EXPECT_EQ(AnswerStopIn717("error count"), "");
    EXPECT_EQ(AnswerStopIn717("ERROR"), "");
    EXPECT_EQ(AnswerStopIn717("Level < 5 m"), "");
    // A control byte first, wherever it stands, and shown by name.
    EXPECT_EQ(AnswerStopIn717("Level > 5\tm"), "\t");
    EXPECT_EQ(AnswerStopIn717(std::string("a\0b", 3)), std::string("\0", 1));
    EXPECT_EQ(ControlByteIn717("Level > 5"), "");
    EXPECT_EQ(ControlByteIn717("x\x7F"), "\x7F");
    EXPECT_EQ(ControlByteIn717("\xC3\xBC\x80\x9F"), "");  // bytes of text above 0x7F
    EXPECT_TRUE(IsControlByte717("\n"));
    EXPECT_FALSE(IsControlByte717(">"));
    EXPECT_EQ(ShownAnswerStop717("\t"), "TAB (0x09)");
    EXPECT_EQ(ShownAnswerStop717("\x1F"), "0x1F");
    EXPECT_EQ(ShownAnswerStop717(">"), "'>'");
    EXPECT_EQ(ShownAnswerStop717("Error"), "\"Error\"");
    // A value as the write sends it: a control byte, else the first '"', ',' or '>', else
    // "Error".
    EXPECT_EQ(ValueStopIn717("Weir 7 \xC3\xBC"), "");
    EXPECT_EQ(ValueStopIn717("a,b > \"c\""), ",");
    EXPECT_EQ(ValueStopIn717("Error \"x\""), "\"");
    EXPECT_EQ(ValueStopIn717("x > 1, y"), ">");
    EXPECT_EQ(ValueStopIn717("Error"), "Error");
    EXPECT_EQ(ValueStopIn717("a,\tb"), "\t");
    EXPECT_TRUE(IsFieldSeparator717(","));
    EXPECT_TRUE(IsFieldSeparator717("\""));
    EXPECT_FALSE(IsFieldSeparator717(">"));
    EXPECT_EQ(ShownAnswerStop717("\""), "'\"'");
    EXPECT_TRUE(FitsCommandLine717("Weir 7 \xC3\xBC"));
    for (const std::string& bad : std::vector<std::string>{"a,b", "a\"b"})
        EXPECT_FALSE(FitsCommandLine717(bad));
    TZelDeviceParameter number;
    number.Type = "number";
    TZelDeviceParameter text;
    text.Type = "string";
    EXPECT_EQ(DeviceValue717("12,5", &number), "12.5");
    EXPECT_EQ(DeviceValue717("12.5", &number), "12.5");
    EXPECT_EQ(DeviceValue717("1,2,3", &number), "1,2,3");
    EXPECT_EQ(DeviceValue717("12,5", &text), "12,5");
    EXPECT_EQ(DeviceValue717("12,5", nullptr), "12,5");
}

}  // namespace
}  // namespace zel::test
