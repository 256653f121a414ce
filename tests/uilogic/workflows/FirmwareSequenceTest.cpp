/*
 * Tests the firmware upgrade workflow by running zel::RunFirmwareUpgrade against ScriptedSteps, a
 * double that is both the device and the listener. Each device step and each user answer comes
 * from a Script, and every call is appended to a log. The main table compares that log and the
 * outcome fields with what each case expects, and further tests check the outcome's message box
 * kind and the listener reports. The last tests check the file helpers: the kind from the suffix,
 * the per-path file problem, and the content check, which reads files written to a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/logic/workflows/FirmwareSequence.h"
#include "platform/MessageText.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace {

// What the scripted steps answer.
struct Script {
    bool takesMinutes = true;  // OK to "DOWNLOAD_TAKES_MINUTES"
    // A hex name by default, so the default ZEL93II run takes the "check hex" path; ZEL93III cases
    // switch it to a .bin name, and nullopt stands for a cancelled file dialog.
    std::optional<std::string> firmware = "fw.hex";
    bool contentFits = true;  // the file holds what its name says
    bool connects = true;
    bool reads = true;
    // ReadConfiguration copies this into deviceType, so the workflow learns the type only through
    // a read; the table expects ZEL93III to skip the delete and write back, and ZEL93II to do
    // both.
    std::string readType = "ZEL93II";
    bool withoutConfiguration = true;  // OK to "FIRMWARE_UPGRADE_WITHOUT_CONFIGURATION"
    // Returned by the safety dialog; nullopt is a cancelled dialog, which the table expects to end
    // the run before any delete.
    std::optional<std::string> safety = "/home/user/safe.xml";
    bool saves = true;
    bool fileFits = true;
    bool upgrades = true;
    bool writesBack = true;
    // Answer of SelectDeviceType; false is expected to stop the run before "validate" and add
    // CONFIGURATION_NOT_COMPATIBLE to the message.
    bool typeKnown = true;
    bool valid = true;
    // The device step ("connect", "read", "delete", "upgrade") during which the user cancels.
    std::string cancelledAt;
    // Where a failed upgrade leaves the device.
    zel::FirmwareDeviceState upgradeState = zel::FirmwareDeviceState::OldFirmware;
};

// The device's steps and the user's answers as a script: each call is logged, each answer comes
// from the script. The file check is the real rule of the suffix (the file's content is checked
// elsewhere). The other reports of a workflow go to their own log.
class ScriptedSteps final : public zel::FirmwareDevice, public zel::FirmwareListener {
public:
    // The script is taken by value, so each run starts with its own copy, an empty log and
    // cancelled false.
    explicit ScriptedSteps(Script s) : script(std::move(s)) {}

    // The user's part.
    bool AskOkCancel(std::string_view key) override {
        log.push_back("ask " + std::string(key));
        // Only two questions are scripted; any key other than DOWNLOAD_TAKES_MINUTES gets the
        // withoutConfiguration answer, so a new question in the workflow would silently get that
        // answer too.
        return key == "DOWNLOAD_TAKES_MINUTES" ? script.takesMinutes : script.withoutConfiguration;
    }
    void Tell(const std::string& text) override { log.push_back("tell " + text); }
    std::optional<std::string> ChooseFirmwareFile() override {
        log.push_back("choose firmware");
        return script.firmware;
    }
    std::optional<std::string> ChooseSafetyFile() override {
        log.push_back("choose safety");
        return script.safety;
    }
    bool SelectDeviceType() override {
        log.push_back("select");
        return script.typeKnown;
    }
    void Status(std::string_view key) override { log.push_back("status " + std::string(key)); }
    // These listener calls go to reports rather than log, so the table's expected logs hold only
    // steps and questions; the reports test compares this list on its own.
    void ItemsReplacing() override { reports.push_back("replacing"); }
    void ConfigurationKept() override { reports.push_back("kept"); }
    void StationNamed(const std::string& name) override { reports.push_back("station " + name); }
    void TransferStarted() override { reports.push_back("transfer"); }
    void TransferEnded() override { reports.push_back("transfer end"); }

    // The device's part.
    std::string CheckContent(const std::string&) override {
        log.push_back("check content");
        // An empty string means the content fits; the case with contentFits false expects this
        // text to be told to the user, and the run to stop before connecting.
        return script.contentFits ? std::string() : std::string("not what it says");
    }
    zel::StepResult Connect() override {
        log.push_back("connect");
        // The flag is set during the step and the step still returns its scripted result, so the
        // workflow must ask UserCancelled after the step; a read that succeeds but is cancelled is
        // expected to go no further.
        CancelIn("connect");
        return Result(script.connects, "no link");
    }
    zel::StepResult ReadConfiguration() override {
        log.push_back("read");
        CancelIn("read");
        // The type is stored even when the read fails. After a failed read the cases expect the
        // workflow either to set the type itself (FW.BIN logs "type ZEL93III") or to leave it
        // (x.bin.hex logs no type).
        deviceType = script.readType;
        return Result(script.reads, "read failed");
    }
    zel::StepResult SaveConfiguration(const std::string& file) override {
        log.push_back("save " + file);
        return Result(script.saves, "disk full");
    }
    // Not logged, so however often the workflow asks for the type, the expected logs do not
    // change.
    std::string DeviceType() override { return deviceType; }
    void SetDeviceType(const std::string& type) override {
        log.push_back("type " + type);
        deviceType = type;
    }
    std::string CheckFile(const std::string& file, bool ymodem) override {
        log.push_back(std::string("check ") + (ymodem ? "ymodem" : "hex"));
        // The ymodem path needs a Bin name and the hex path a Hex name; for example, fw.bin on a
        // ZEL93II logs "check hex", gets kind Bin, not Hex, and returns "does not fit" before any
        // delete.
        const zel::FirmwareFileKind wanted =
            ymodem ? zel::FirmwareFileKind::Bin : zel::FirmwareFileKind::Hex;
        if (zel::FirmwareFileKindOf(file) != wanted || !script.fileFits)
            return std::string("does not fit");
        return std::string();
    }
    zel::StepResult DeleteConfiguration() override {
        log.push_back("delete");
        CancelIn("delete");
        return Result(true, "");
    }
    zel::TransferResult Upgrade(const std::string& file) override {
        log.push_back("upgrade " + file);
        // Also reported, so the reports test can see the upgrade fall between "transfer" and
        // "transfer end".
        reports.push_back("upgrade");
        CancelIn("upgrade");
        // The state is returned whether or not the transfer succeeds; the box test varies it to
        // pick information, warning or error after a cancelled upgrade.
        return {Result(script.upgrades, "link lost"), script.upgradeState};
    }
    zel::StepResult WriteConfiguration() override {
        log.push_back("write");
        return Result(script.writesBack, "write failed");
    }
    zel::StepResult Validate() override {
        log.push_back("validate");
        return Result(script.valid, "bad sensor");
    }
    // Once set, cancelled is never cleared for the rest of the run.
    bool UserCancelled() override { return cancelled; }

    // The same object serves as both the device and the listener, so steps and answers share one
    // log.
    zel::FirmwareOutcome Run(int family) { return zel::RunFirmwareUpgrade(family, *this, *this); }

    Script script;
    std::vector<std::string> log;
    std::vector<std::string> reports;
    std::string deviceType;
    bool cancelled = false;

private:
    // Only Connect, ReadConfiguration, DeleteConfiguration and Upgrade call this, so a cancel can
    // be scripted in those four steps alone.
    void CancelIn(const std::string& step) {
        if (script.cancelledAt == step) cancelled = true;
    }
    static zel::StepResult Result(bool ok, const char* failure) {
        // A successful step carries an empty text; the failure text is kept only when ok is false.
        return {ok, ok ? std::string() : std::string(failure)};
    }
};

struct Case {
    const char* name;
    int family;
    Script script;
    std::vector<std::string> log;
    // The table expects false when the run ends before the connect step, and for family 2; a
    // failed connect still counts as ran.
    bool ran;
    bool succeeded;
    std::string message;
    // Expected true after the configuration may have been changed: a failed write back, an invalid
    // result, a failed upgrade after the delete, or a cancel during the delete. It is expected
    // false when the type is missing from the catalogue.
    bool goToConfiguration;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The expected message for a cancel before anything on the device changed: two keys joined by a
// newline.
const std::string kCancelledUntouched = "FIRMWARE_UPGRADE_CANCELLED\nFIRMWARE_STATE_UNTOUCHED";

// The opening that every run reaching the connect shares, in this order: question, file choice,
// content check, status, connect.
const std::vector<std::string> kStart = {"ask DOWNLOAD_TAKES_MINUTES", "choose firmware",
                                         "check content", "status CONNECTING", "connect"};

// Takes the extra steps by value and appends them to a copy of kStart.
std::vector<std::string> Then(std::vector<std::string> more) {
    std::vector<std::string> log = kStart;
    log.insert(log.end(), more.begin(), more.end());
    return log;
}

// The steps of a successful read and safety copy; "status READING" is expected after "read" and
// the save uses the scripted safety path.
const std::vector<std::string> kSafetyCopy = {
    "read",          "status READING", "tell SAVE_TO_FILE_FOR_SAFETY",
    "choose safety", "status WRITING", "save /home/user/safe.xml"};

// Expected log prefix for every ZEL93II or ZEL93III run whose safety copy is saved.
std::vector<std::string> AfterSafetyCopy(std::vector<std::string> more) {
    std::vector<std::string> log = Then(kSafetyCopy);
    log.insert(log.end(), more.begin(), more.end());
    return log;
}

// An abbreviated function template: the lambda edits a default Script, so each case states only
// what differs from the defaults.
Script With(auto change) {
    Script script;
    change(script);
    return script;
}

const Case kCases[] = {
    {"ZEL93III short path", 1, With([](Script& s) {
         // ZEL93III with a .bin name takes the ymodem path, with no delete, write back, select or
         // validate.
         s.readType = "ZEL93III";
         s.firmware = "fw.bin";
     }),
     AfterSafetyCopy({"check ymodem", "upgrade fw.bin"}), true, true, "FIRMWARE_UPGRADE_OK", false},
    {"ZEL93II delete upgrade delete write back", 1, Script{},
     AfterSafetyCopy(
         {"check hex", "delete", "upgrade fw.hex", "delete", "write", "select", "validate"}),
     true, true, "FIRMWARE_UPGRADE_OK", false},
    {"write back failure checks the configuration", 1,
     With([](Script& s) { s.writesBack = false; }),
     AfterSafetyCopy(
         {"check hex", "delete", "upgrade fw.hex", "delete", "write", "select", "validate"}),
     true, false, "write failed\nCHECK_CONFIGURATION", true},
    {"written back but invalid", 1, With([](Script& s) { s.valid = false; }),
     AfterSafetyCopy(
         {"check hex", "delete", "upgrade fw.hex", "delete", "write", "select", "validate"}),
     true, false, "FIRMWARE_UPGRADE_OK\nVALIDATION_ERROR", true},
    {"written back to a type the catalogue lacks", 1, With([](Script& s) {
         // Both the write back and the type selection fail, so the log ends at "select" and the
         // message gathers three keys.
         s.writesBack = false;
         s.typeKnown = false;
     }),
     AfterSafetyCopy({"check hex", "delete", "upgrade fw.hex", "delete", "write", "select"}), true,
     false, "write failed\nCHECK_CONFIGURATION\nCONFIGURATION_NOT_COMPATIBLE", false},
    {"upgrade failure after the delete keeps the configuration", 1,
     With([](Script& s) { s.upgrades = false; }),
     AfterSafetyCopy({"check hex", "delete", "upgrade fw.hex"}), true, false,
     "link lost\nFIRMWARE_CONFIGURATION_DELETED", true},
    {"ZEL93III upgrade failure", 1, With([](Script& s) {
         // The uppercase FW.BIN still counts as a bin, because the kind ignores case.
         s.readType = "ZEL93III";
         s.firmware = "FW.BIN";
         s.upgrades = false;
     }),
     AfterSafetyCopy({"check ymodem", "upgrade FW.BIN"}), true, false, "link lost", false},
    {"bin file for a ZEL93II refused before the delete", 1,
     With([](Script& s) { s.firmware = "fw.bin"; }), AfterSafetyCopy({"check hex"}), true, false,
     "does not fit", false},
    {"unusable hex file refused before the delete", 1, With([](Script& s) { s.fileFits = false; }),
     AfterSafetyCopy({"check hex"}), true, false, "does not fit", false},
    {"safety dialog cancelled deletes nothing", 1, With([](Script& s) { s.safety = std::nullopt; }),
     Then({"read", "status READING", "tell SAVE_TO_FILE_FOR_SAFETY", "choose safety"}), true, false,
     "FIRMWARE_UPGRADE_FAILED", false},
    {"safety copy not saved", 1, With([](Script& s) { s.saves = false; }), Then(kSafetyCopy), true,
     false, "disk full", false},
    {"unreadable configuration confirmed with FW.BIN", 1, With([](Script& s) {
         // After a failed read the workflow is expected to set ZEL93III itself, because the name
         // is a bin, and then take the ymodem path.
         s.reads = false;
         s.firmware = "FW.BIN";
     }),
     Then({"read", "tell read failed", "ask FIRMWARE_UPGRADE_WITHOUT_CONFIGURATION",
           "type ZEL93III", "check ymodem", "status WRITING", "upgrade FW.BIN"}),
     true, true, "FIRMWARE_UPGRADE_OK", false},
    {"unreadable configuration with x.bin.hex goes to the boot loader", 1, With([](Script& s) {
         // The last suffix decides, so x.bin.hex is a hex: no type is set and the hex check runs.
         s.reads = false;
         s.firmware = "x.bin.hex";
     }),
     Then({"read", "tell read failed", "ask FIRMWARE_UPGRADE_WITHOUT_CONFIGURATION", "check hex",
           "status WRITING", "upgrade x.bin.hex"}),
     true, true, "FIRMWARE_UPGRADE_OK", false},
    {"unreadable configuration not confirmed", 1, With([](Script& s) {
         // Declining the question ends the run with FIRMWARE_UPGRADE_FAILED before any file check.
         s.reads = false;
         s.withoutConfiguration = false;
     }),
     Then({"read", "tell read failed", "ask FIRMWARE_UPGRADE_WITHOUT_CONFIGURATION"}), true, false,
     "FIRMWARE_UPGRADE_FAILED", false},
    {"family 4 sends the file alone", 4, With([](Script& s) { s.firmware = "FW070.BIN"; }),
     Then({"status WRITING", "upgrade FW070.BIN"}), true, true, "FIRMWARE_UPGRADE_OK", false},
    {"family 4 failure", 4, With([](Script& s) { s.upgrades = false; }),
     Then({"status WRITING", "upgrade fw.hex"}), true, false, "link lost", false},
    {"unreadable configuration then a failed transfer", 1, With([](Script& s) {
         // A failed read confirmed by the user, followed by a failed transfer, gives the
         // transfer's text alone and no configuration page.
         s.reads = false;
         s.upgrades = false;
     }),
     Then({"read", "tell read failed", "ask FIRMWARE_UPGRADE_WITHOUT_CONFIGURATION", "check hex",
           "status WRITING", "upgrade fw.hex"}),
     true, false, "link lost", false},
    {"connect failure", 1, With([](Script& s) { s.connects = false; }), kStart, true, false,
     "no link", false},
    {"a txt file is refused",
     1,
     With([](Script& s) { s.firmware = "notes.txt"; }),
     {"ask DOWNLOAD_TAKES_MINUTES", "choose firmware", "tell FIRMWARE_FILE_REFUSED"},
     false,
     false,
     "",
     false},
    {"a file not holding what its name says is refused before connecting",
     4,
     With([](Script& s) { s.contentFits = false; }),
     {"ask DOWNLOAD_TAKES_MINUTES", "choose firmware", "check content", "tell not what it says"},
     false,
     false,
     "",
     false},
    {"takes minutes refused",
     1,
     With([](Script& s) { s.takesMinutes = false; }),
     {"ask DOWNLOAD_TAKES_MINUTES"},
     false,
     false,
     "",
     false},
    {"file choice cancelled",
     1,
     With([](Script& s) { s.firmware = std::nullopt; }),
     {"ask DOWNLOAD_TAKES_MINUTES", "choose firmware"},
     false,
     false,
     "",
     false},
    {"family 2 is not upgraded", 2, Script{}, {}, false, false, "", false},
    // A Cancel before anything that changes the device ends the upgrade at once, no question
    // asked; one during the delete ends it with the configuration to write back.
    {"cancelled while connecting", 1, With([](Script& s) {
         // The connect fails and is cancelled; the cancel message is expected instead of "no
         // link".
         s.connects = false;
         s.cancelledAt = "connect";
     }),
     kStart, true, false, kCancelledUntouched, false},
    {"cancelled while connecting a family 4 device", 4,
     With([](Script& s) { s.cancelledAt = "connect"; }), kStart, true, false, kCancelledUntouched,
     false},
    {"a cancelled read asks nothing", 1, With([](Script& s) {
         // A failed read that was cancelled is expected to tell nothing and ask nothing.
         s.reads = false;
         s.cancelledAt = "read";
     }),
     Then({"read"}), true, false, kCancelledUntouched, false},
    {"a read cancelled at its end goes no further", 1,
     With([](Script& s) { s.cancelledAt = "read"; }), Then({"read"}), true, false,
     kCancelledUntouched, false},
    {"cancelled during the delete", 1, With([](Script& s) { s.cancelledAt = "delete"; }),
     AfterSafetyCopy({"check hex", "delete"}), true, false,
     "FIRMWARE_UPGRADE_CANCELLED\nFIRMWARE_STATE_OLD_FIRMWARE\n"
     "FIRMWARE_CONFIGURATION_MAY_BE_DELETED",
     true},
};

// An empty fixture; each instance takes one Case from kCases.
class FirmwareSequence : public ::testing::TestWithParam<Case> {};

// Each case is checked against its whole log and four outcome fields, so any extra, missing or
// reordered step fails it.
TEST_P(FirmwareSequence, StepsAndOutcome) {
    const Case& c = GetParam();
    ScriptedSteps steps(c.script);
    const zel::FirmwareOutcome outcome = steps.Run(c.family);
    EXPECT_EQ(steps.log, c.log);
    EXPECT_EQ(outcome.Ran, c.ran);
    EXPECT_EQ(outcome.Succeeded, c.succeeded);
    EXPECT_EQ(outcome.Message, c.message);
    EXPECT_EQ(outcome.GoToConfiguration, c.goToConfiguration);
}

INSTANTIATE_TEST_SUITE_P(Table, FirmwareSequence, ::testing::ValuesIn(kCases),
                         zel::test::PrintedName());

// The box of the outcome: information for a success and for a Cancel after which the device
// keeps its firmware and its configuration; a warning for a Cancel after which it keeps both
// but may have waited for the file; an error for every other end.
TEST(FirmwareSequenceBox, SaysHowTheDeviceIsLeft) {
    using State = zel::FirmwareDeviceState;
    using Box = zel::FirmwareMessageKind;
    // Builds a script whose upgrade fails with the user's cancel during it, leaving the device in
    // the given state; family 4 passes an empty type because its path does no read.
    const auto cancelledInUpgrade = [](const char* type, const char* file, State state) {
        return With([=](Script& s) {
            s.readType = type;
            s.firmware = file;
            s.upgrades = false;
            s.cancelledAt = "upgrade";
            s.upgradeState = state;
        });
    };
    const struct {
        const char* name;
        int family;
        Script script;
        Box box;
    } cases[] = {
        {"a success", 1, With([](Script& s) {
             s.readType = "ZEL93III";
             s.firmware = "fw.bin";
         }),
         Box::Information},
        {"a failure", 4, With([](Script& s) { s.upgrades = false; }), Box::Error},
        {"a failure leaving the old firmware", 1, With([](Script& s) {
             s.readType = "ZEL93III";
             s.firmware = "fw.bin";
             s.upgrades = false;
         }),
         Box::Error},
        {"family 4 left unanswered, its wait for the file ended", 4, With([](Script& s) {
             // A family 4 failure that leaves its wait ended is expected to be an error, not a
             // warning: the warning is for a cancel alone.
             s.upgrades = false;
             s.upgradeState = State::WaitEnded;
         }),
         Box::Error},
        {"cancelled while connecting", 1, With([](Script& s) { s.cancelledAt = "connect"; }),
         Box::Information},
        {"cancelled during the read", 1, With([](Script& s) { s.cancelledAt = "read"; }),
         Box::Information},
        {"cancelled during the delete", 1, With([](Script& s) { s.cancelledAt = "delete"; }),
         Box::Error},
        {"cancelled before anything changed", 1,
         cancelledInUpgrade("ZEL93III", "fw.bin", State::Untouched), Box::Information},
        {"cancelled with the old firmware running", 1,
         cancelledInUpgrade("ZEL93III", "fw.bin", State::OldFirmware), Box::Information},
        {"cancelled while the device may wait for the file", 1,
         cancelledInUpgrade("ZEL93III", "fw.bin", State::WaitEnded), Box::Warning},
        {"cancelled in the boot loader", 1,
         cancelledInUpgrade("ZEL93III", "fw.bin", State::BootLoader), Box::Error},
        {"cancelled in a state not known", 1,
         cancelledInUpgrade("ZEL93III", "fw.bin", State::Unknown), Box::Error},
        {"family 4 cancelled with the old firmware running", 4,
         cancelledInUpgrade("", "fw.bin", State::OldFirmware), Box::Information},
        {"family 4 cancelled while it may wait for the file", 4,
         cancelledInUpgrade("", "fw.bin", State::WaitEnded), Box::Warning},
        {"family 4 cancelled once it waits for the firmware", 4,
         cancelledInUpgrade("", "fw.bin", State::BootLoader), Box::Error},
        {"cancelled after the configuration was deleted", 1,
         cancelledInUpgrade("ZEL93II", "fw.hex", State::OldFirmware), Box::Error},
        {"cancelled without a configuration read", 1, With([](Script& s) {
             // With no configuration read, nothing is deleted, so a cancelled upgrade is expected
             // to be information.
             s.reads = false;
             s.upgrades = false;
             s.cancelledAt = "upgrade";
         }),
         Box::Information},
    };
    // A plain loop rather than a parameterized suite; SCOPED_TRACE puts the case name into any
    // failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSteps steps(c.script);
        const zel::FirmwareOutcome outcome = steps.Run(c.family);
        EXPECT_TRUE(outcome.Ran);
        // The message is streamed so that a wrong kind shows the text that came with it.
        EXPECT_EQ(outcome.Kind, c.box) << outcome.Message;
    }
}

// Before the wait page the station's name is cleared and the items given up (a read comes);
// what a read or the safety copy left counts as kept; every transfer is reported with its end.
TEST(FirmwareSequenceReports, ComeWithTheirSteps) {
    // The expected lists read in order: "station " with an empty name, then "replacing", then one
    // "kept" for each of the read and the safety copy that succeeded. Family 4 gets no "kept", and
    // a refused opening question gets no reports at all.
    const struct {
        const char* name;
        int family;
        Script script;
        std::vector<std::string> reports;
    } cases[] = {
        {"ZEL93II written back",
         1,
         Script{},
         {"station ", "replacing", "kept", "kept", "transfer", "upgrade", "transfer end"}},
        {"unreadable configuration",
         1,
         With([](Script& s) { s.reads = false; }),
         {"station ", "replacing", "kept", "transfer", "upgrade", "transfer end"}},
        {"safety copy not saved",
         1,
         With([](Script& s) { s.saves = false; }),
         {"station ", "replacing", "kept"}},
        {"family 4", 4, Script{}, {"station ", "replacing", "transfer", "upgrade", "transfer end"}},
        {"takes minutes refused", 1, With([](Script& s) { s.takesMinutes = false; }), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSteps steps(c.script);
        // The outcome is ignored here; only the reports list is compared.
        steps.Run(c.family);
        EXPECT_EQ(steps.reports, c.reports);
    }
}

TEST(FirmwareFile, KindIsTheSuffixIgnoringCase) {
    // The directory part is ignored, and the last suffix decides the kind in any letter case.
    EXPECT_EQ(zel::FirmwareFileKindOf("a/FW.BIN"), zel::FirmwareFileKind::Bin);
    EXPECT_EQ(zel::FirmwareFileKindOf("fw.Hex"), zel::FirmwareFileKind::Hex);
    EXPECT_EQ(zel::FirmwareFileKindOf("x.bin.hex"), zel::FirmwareFileKind::Hex);
    EXPECT_EQ(zel::FirmwareFileKindOf("x.hex.bin"), zel::FirmwareFileKind::Bin);
    // A name with no dot, a bare word, an empty name, a longer suffix and a trailing space all
    // give Other.
    for (const char* other : {"fw.txt", "fwbin", "bin", "", ".hexa", "fw.bin "})
        EXPECT_EQ(zel::FirmwareFileKindOf(other), zel::FirmwareFileKind::Other) << other;
}

TEST(FirmwareFile, ProblemUsesTheLinksCheckForThePath) {
    zel::test::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // Written in binary mode so the CRLF line ends stay as given.
        std::ofstream(folder.File(name), std::ios::binary) << bytes;
        return folder.File(name);
    };
    const std::string hex = write("fw.hex", ":0100000000FF\r\n:00000001FF\r\n");
    // Differs from the valid hex only in its first record's last byte, so its checksum check
    // fails.
    const std::string brokenHex = write("broken.hex", ":0100000000FE\r\n:00000001FF\r\n");
    // The length is given so the string keeps its zero byte.
    const std::string bin = write("FW.BIN", std::string("\x7f\x01\x02\x00", 4));
    const std::string empty = write("empty.bin", "");
    // The right kind for the path and readable content give an empty problem.
    EXPECT_EQ(zel::FirmwareFileProblem(hex, false), "");
    EXPECT_EQ(zel::FirmwareFileProblem(bin, true), "");
    // The wrong kind for the path, a hex text that fails its check, an empty or missing file.
    EXPECT_NE(zel::FirmwareFileProblem(bin, false), "");
    EXPECT_NE(zel::FirmwareFileProblem(hex, true), "");
    EXPECT_NE(zel::FirmwareFileProblem(brokenHex, false), "");
    EXPECT_NE(zel::FirmwareFileProblem(empty, true), "");
    EXPECT_NE(zel::FirmwareFileProblem(folder.File("missing.hex"), false), "");
    // An empty failure text becomes OPERATION_FAILED; any other text passes through unchanged.
    EXPECT_EQ(zel::FailureText(""), "OPERATION_FAILED");
    EXPECT_EQ(zel::FailureText("link lost"), "link lost");
}

// One row: a file by name and content (none: it does not exist), and whether it may go on to
// the connect, else the reason the refusal gives.
struct ContentCase {
    const char* name;
    std::string file;
    std::optional<std::string> content;
    std::string why;  // empty: it fits
};
void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

class FirmwareContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(FirmwareContent, IsJudgedFromTheFileBeforeConnecting) {
    const ContentCase& c = GetParam();
    zel::test::TempFolder folder;
    // With content nullopt no file is written, so that case checks a path that does not exist.
    if (c.content) std::ofstream(folder.File(c.file), std::ios::binary) << *c.content;
    // The refusal's text with its two places shown.
    const zel::ScopedTextLookup texts([](std::string_view key) {
        // The refusal's format becomes "%s | %s" and any other key maps to itself, so the test can
        // see both filled places.
        return key == "FIRMWARE_FILE_UNUSABLE" ? std::string("%s | %s") : std::string(key);
    });
    const std::string problem = zel::FirmwareFileContentProblem(folder.File(c.file));
    if (c.why.empty()) {
        EXPECT_EQ(problem, "");
    } else {
        // The first place holds the file's path and the reason follows the separator.
        EXPECT_TRUE(problem.starts_with(folder.File(c.file) + " | ")) << problem;
        EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
    }
}

const std::string kHexText = ":0400000001020304F2\r\n:00000001FF\r\n";
// The length is given so the zero byte and the high bytes are all kept.
const std::string kImage("\x7f\x45\x4c\x46\x00\x01\xff\x10", 8);

INSTANTIATE_TEST_SUITE_P(
    Table, FirmwareContent,
    ::testing::Values(ContentCase{"a hex text", "fw.hex", kHexText, ""},
                      ContentCase{"a binary image", "FW.BIN", kImage, ""},
                      ContentCase{"binary bytes named hex", "fw.hex", kImage, "not a valid hex"},
                      ContentCase{"a hex text with a bad checksum", "fw.HEX",
                                  ":0400000001020304F3\n:00000001FF\n", "wrong checksum"},
                      ContentCase{"a hex text named bin", "fw.bin", kHexText, "a hex text"},
                      ContentCase{"notes named bin", "fw.bin", "Release notes\r\n\tfixed\r\n",
                                  "text, not a binary image"},
                      ContentCase{"an empty bin", "fw.bin", "", "empty"},
                      ContentCase{"a missing hex", "fw.hex", std::nullopt, "No such file"}),
    zel::test::PrintedName());

}  // namespace
