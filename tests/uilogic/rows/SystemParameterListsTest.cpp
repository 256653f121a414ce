/*
 * Tests how system parameter lists are rebuilt from a catalogue built in memory. The catalogue has
 * one ZEL93II device mask and is loaded into the ProgramXml global, and the config document goes
 * into ConfigXml. Rebuild() first builds the lists from the document and mask, then installs the
 * result back into the document. Each call starts from the document's current state, so a test can
 * edit values between calls and check which ones survive. The cases cover where each group is
 * placed and how it is indented, masked secrets, read-only rows, values kept by id, option-board
 * exclusion, the flat ZEL6912 list, a missing mask, and removal of log outputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/rows/SystemParameterLists.h"
#include "model/Globals.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/uilogic/PumpStation.h"

namespace {

using zel::ParameterListId;
using enum zel::ParameterListId;

// Rows under a heading have keys that start with this prefix, so the expected keys are built as
// kIndent plus the member's name.
const std::string kIndent(zel::kHeadingIndent);

// A group's name is "<id> group", which is the key its heading row shows. Members are pasted
// between the parameters tags as raw XML.
std::string Group(const std::string& id, const std::string& members) {
    return "<parameter id='" + id + "' name='" + id + " group' type='group'><parameters>" +
           members + "</parameters></parameter>";
}
// A string member is named "<id> name", which becomes its row key. The extra attributes go inside
// the tag, for example " default='0001'" or " readonly='1'".
std::string Member(const std::string& id, const std::string& extra = {}) {
    return "<parameter id='" + id + "' name='" + id + " name' type='string' maxlen='32'" + extra +
           "/>";
}

// Every group of the placement table at the top level with one member "<GROUP>_M", and the
// system, hardware and communication groups the station fields read.
const char* const kPlacedGroups[] = {
    "SYSINFO",  "DEPLOYMENT", "ALARM",    "EMAIL",       "BRIDGE",     "NAP",
    "DIALIN",   "DIALOUT",    "TIMESYNC", "AUTOUPGRADE", "EMAIL_DATA", "FTP_DATA",
    "TCP_DATA", "DTU_DATA",   "TCP",      "UDP",         "OTHER"};

// SYSCFG holds a nested COMMSET, and a top-level COMMSET holds DIALOUT, which holds TCP. These
// test ids found at two depths. MODEM is tied to the GSM option board. INTERVAL is a plain
// top-level value, EMPTY is a group with no members, and READONLY holds a read-only SERIAL.
std::string CatalogueXml() {
    std::string parameters =
        Group("SYSCFG", Member("SYSID", " default='0001'") + Member("PSWRD", " default='s3cret'") +
                            Group("COMMSET", Member("INNER"))) +
        Group("HARDWARE",
              "<parameter id='SDCARD' name='SD card' type='number' default='0'/>"
              "<parameter id='DSTD' name='Send delay' type='number' default='5'/>" +
                  Member("MODEM", " optionboards='GSM' default='on'")) +
        "<parameter id='INTERVAL' name='Interval' type='number' default='60'/>"
        "<parameter id='EMPTY' name='Empty' type='group'/>" +
        Group("COMMSET", Member("APN", " default='internet'") +
                             Group("DIALOUT", Member("NUMBER") + Group("TCP", Member("HOST")))) +
        Group("READONLY", Member("SERIAL", " readonly='1'"));
    // The exact key lists in the nesting test contain no "...X group" keys, so these memberless
    // twins produce no rows.
    for (const char* group : kPlacedGroups)
        parameters += Group(std::string(group) + "X", "");  // never placed: no members
    // These come after the nested groups above, which is why, for example, DIALOUT_M follows the
    // nested dial-out rows in the dial-out list.
    for (const char* group : kPlacedGroups)
        parameters += Group(group, Member(std::string(group) + "_M"));
    // The one device mask, version 1 with minors 0 to 9, matches the device type SetUp gives the
    // document. It offers two option boards, GSM and IO, so a test can switch MODEM in and out.
    return "<zelprogrammer major='2' minor='1'><devicemasks>"
           "<devicemask devicetype='ZEL93II' major='1' minor='0' minormax='9'><parameters>" +
           parameters +
           "</parameters><hardware><optionboards><optionboard id='GSM' name='GSM board'/>"
           "<optionboard id='IO' name='IO board'/></optionboards></hardware></devicemask>"
           "</devicemasks></zelprogrammer>";
}

// globals_ is declared first, so it is constructed before, and destroyed after, the catalogue and
// document that the globals point at.
class SystemParameters : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test on a failed load and prints the loader's LastError.
        ASSERT_TRUE(catalogue_.LoadFromFile(zel::sim::WriteTempFile(CatalogueXml())))
            << catalogue_.LastError;
        // The build code reads the catalogue through this global as well as through the pointer
        // passed to it.
        ProgramXml = &catalogue_;
        // The catalogue has exactly one mask, so First() is the ZEL93II mask that every build
        // uses, whatever device type a test sets later.
        mask_ = catalogue_.DeviceMasks->First();
        document_.SetDeviceType("ZEL93II", 1, 0);
        ConfigXml = &document_;
    }

    // The text returned by the install step is kept in removed_, so tests can see which output a
    // rebuild took away. The build itself is returned so its lists and station fields can be
    // inspected.
    zel::SystemParameterBuild Rebuild() {
        zel::SystemParameterBuild build = zel::BuildSystemParameters(document_, mask_, &catalogue_);
        removed_ = zel::InstallSystemParameters(document_, build);
        return build;
    }

    // Keys are returned in row order, which lets tests compare a whole list or search it for a run
    // of rows.
    static std::vector<std::string> Keys(const zel::ParameterGroupRows& rows) {
        std::vector<std::string> keys;
        for (const auto& row : rows) keys.push_back(row.Key);
        return keys;
    }

    // Returns nullptr when any id on the path is missing, which the option-board test relies on
    // after MODEM is dropped.
    TZelParameter* Find(const std::vector<std::string>& path) {
        return zel::FindParameterByPath(document_.Parameters.get(), path);
    }

    void ChooseBoard(const std::string& id) { zel::test::FitOptionBoard(document_, id); }

    zel::sim::GlobalsGuard globals_;
    TZelProgramXml catalogue_;
    TZelDeviceMask* mask_ = nullptr;
    TZelConfigXml document_;
    std::string removed_;
};

// Each placed group must show up as a contiguous run in its list, for each of families 1, 2 and 4.
// A heading group gives "<G> group" followed by its indented member. Any other group gives only
// its member, unindented.
TEST_F(SystemParameters, EachGroupLandsInTheListOfItsId) {
    struct Case {
        const char* group;
        ParameterListId list;
        bool heading;
    };
    const Case cases[] = {
        {"SYSINFO", SysInfoParameterList, false},   {"DEPLOYMENT", DeploymentList, false},
        {"ALARM", AlarmSettingsList, false},        {"EMAIL", EmailFTPSettingsList, false},
        {"BRIDGE", TCPIPSettingsList, false},       {"NAP", GPRSSettingsList, false},
        {"DIALIN", DialInSettingsList, false},      {"DIALOUT", DialOutSettingsList, false},
        {"TIMESYNC", TimeSyncSettingsList, false},  {"AUTOUPGRADE", AutoUpgradeSettingsList, false},
        {"EMAIL_DATA", EmailFTPSettingsList, true}, {"FTP_DATA", EmailFTPSettingsList, true},
        {"TCP_DATA", TCPIPSettingsList, true},      {"DTU_DATA", TCPIPSettingsList, true},
        {"TCP", DialOutSettingsList, true},         {"UDP", DialOutSettingsList, true},
        {"OTHER", SysCfgParameterList, true},
    };
    // The family is set directly on the document, so the same ZEL93II mask is tried under each
    // family number.
    for (int family : {1, 2, 4}) {
        document_.DeviceFamily = family;
        const zel::SystemParameterBuild build = Rebuild();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "family " << family << " group " << c.group);
            const std::string member = std::string(c.group) + "_M name";
            std::vector<std::string> expected;
            if (c.heading)
                expected = {std::string(c.group) + " group", kIndent + member};
            else
                expected = {member};
            // The list holds the group's rows (other groups may share it).
            const std::vector<std::string> keys = Keys(build.List(c.list));
            // std::search finds the expected keys as one run, because several groups share a list;
            // for example, EMAIL and EMAIL_DATA both go to EmailFTPSettingsList.
            const auto at = std::search(keys.begin(), keys.end(), expected.begin(), expected.end());
            ASSERT_NE(at, keys.end());
            // The iterator's distance from begin() is also the index of the matching row in the
            // list, since Keys keeps row order.
            const zel::ParameterGroupRow& first =
                build.List(c.list)[static_cast<std::size_t>(at - keys.begin())];
            EXPECT_EQ(first.Heading, c.heading);
            // A heading row's path ends at the group id, while a plain member row's path ends at
            // the member id.
            EXPECT_EQ(first.Path.back(), c.heading ? c.group : std::string(c.group) + "_M");
        }
        // The flat list is filled only for the flat family, so it stays empty here.
        EXPECT_TRUE(build.List(SysCfg6912List).empty());
    }
}

// The nested COMMSET inside SYSCFG goes to the GPRS list, and its member keeps the indent from the
// SYSCFG heading. The top-level COMMSET's APN is not indented.
TEST_F(SystemParameters, NestedGroupsAndTheCommunicationGroupFollowTheirOwnIds) {
    const zel::SystemParameterBuild build = Rebuild();
    // "COMMSET" keeps the indent of the heading it stands under; at the top level it has none.
    const std::vector<std::string> gprs = Keys(build.List(GPRSSettingsList));
    EXPECT_EQ(gprs, (std::vector<std::string>{kIndent + "INNER name", "APN name", "NAP_M name"}));
    // The nested "TCP" heading stands unindented among the dial-out rows, its member under it.
    const std::vector<std::string> dialOut = Keys(build.List(DialOutSettingsList));
    // "TCP group" appears twice: once for the TCP nested in DIALOUT and once for the top-level
    // TCP. Rows follow document order.
    EXPECT_EQ(dialOut,
              (std::vector<std::string>{"NUMBER name", "TCP group", kIndent + "HOST name",
                                        "DIALOUT_M name", "TCP group", kIndent + "TCP_M name",
                                        "UDP group", kIndent + "UDP_M name"}));
    const std::vector<std::string> system = Keys(build.List(SysCfgParameterList));
    ASSERT_GE(system.size(), 6U);
    // SYSCFG shows only SYSID and PSWRD, because its nested COMMSET moved to the GPRS list. SDCARD
    // and DSTD keep their own names, without the " name" suffix.
    EXPECT_EQ(
        std::vector<std::string>(system.begin(), system.begin() + 6),
        (std::vector<std::string>{"SYSCFG group", kIndent + "SYSID name", kIndent + "PSWRD name",
                                  "HARDWARE group", kIndent + "SD card", kIndent + "Send delay"}));
}

// Covers what the rebuild leaves out of the lists, or hides in them, while the values stay in the
// document.
TEST_F(SystemParameters, KeepsWhatTheListsDoNotShowAndMasksSecrets) {
    const zel::SystemParameterBuild build = Rebuild();
    // A top-level plain parameter stays in the document, in no list.
    ASSERT_NE(Find({"INTERVAL"}), nullptr);
    EXPECT_EQ(Find({"INTERVAL"})->Value, "60");
    for (const auto& list : build.Lists)
        for (const auto& row : list) EXPECT_NE(row.Key, "Interval");
    // A group without members stays without members and gets no row.
    ASSERT_NE(Find({"EMPTY"}), nullptr);
    EXPECT_EQ(Find({"EMPTY"})->Parameters, nullptr);
    // The password's row never shows it; the document keeps it.
    const auto& system = build.List(SysCfgParameterList);
    // Index 2 is the third row: the SYSCFG heading is 0, SYSID is 1 and PSWRD is 2.
    EXPECT_EQ(system[2].Key, kIndent + "PSWRD name");
    // The row shows some non-empty text in place of the password, never the password itself.
    EXPECT_EQ(system[2].Value.find("s3cret"), std::string::npos);
    EXPECT_FALSE(system[2].Value.empty());
    EXPECT_EQ(Find({"SYSCFG", "PSWRD"})->Value, "s3cret");
    // Read-only definitions give read-only rows.
    for (const auto& row : build.List(SysCfgParameterList))
        EXPECT_EQ(row.ReadOnly, row.Key == kIndent + "SERIAL name") << row.Key;
    // The station fields read the rebuilt parameters.
    EXPECT_EQ(build.SystemId, "0001");
    EXPECT_EQ(build.DataSendDelay, std::optional<std::string>("5"));
}

// The first rebuild creates parameters from the defaults. The edits that follow show two things: a
// kept parameter keeps its value by id, and a parameter removed by a board change comes back with
// its default.
TEST_F(SystemParameters, KeepsValuesByIdAndDropsWhatTheBoardExcludes) {
    Rebuild();
    Find({"SYSCFG", "SYSID"})->Value = "77";
    Find({"HARDWARE", "MODEM"})->Value = "changed";
    // The second rebuild keeps the edited SYSID, so SystemId reads 77 rather than the default
    // 0001.
    EXPECT_EQ(Rebuild().SystemId, "77");
    ChooseBoard("IO");
    Rebuild();
    // MODEM is limited to the GSM board, so fitting IO drops it from the document.
    EXPECT_EQ(Find({"HARDWARE", "MODEM"}), nullptr);
    ChooseBoard("GSM");
    Rebuild();
    // Back with the board: the definition's default, not the old value.
    ASSERT_NE(Find({"HARDWARE", "MODEM"}), nullptr);
    EXPECT_EQ(Find({"HARDWARE", "MODEM"})->Value, "on");
    EXPECT_EQ(Find({"SYSCFG", "SYSID"})->Value, "77");
}

// For ZEL6912, every member at any depth lands in one list with no headings or indents. For
// example, HOST, which sits two groups deep, appears as a plain row.
TEST_F(SystemParameters, TheFlatFamilyShowsEveryMemberInOneListWithoutHeadings) {
    document_.SetDeviceType("ZEL6912", 1, 0);
    const zel::SystemParameterBuild build = Rebuild();
    const auto& flat = build.List(SysCfg6912List);
    ASSERT_FALSE(flat.empty());
    for (const auto& row : flat) {
        EXPECT_FALSE(row.Heading) << row.Key;
        EXPECT_FALSE(row.Key.starts_with(kIndent)) << row.Key;
    }
    const std::vector<std::string> keys = Keys(flat);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "HOST name"), keys.end());
    for (ParameterListId other : {SysCfgParameterList, GPRSSettingsList, DialOutSettingsList})
        EXPECT_TRUE(build.List(other).empty());
}

// With a null mask the build reports Rebuilt false, and installing it changes nothing and removes
// nothing.
TEST_F(SystemParameters, WithoutMaskNothingChanges) {
    // A one-parameter list that no catalogue would create, so any rebuild would show up as a
    // change.
    document_.Parameters = std::make_unique<TZelParameters>();
    document_.Parameters->Add(std::make_unique<TZelParameter>("KEEP", "1"));
    zel::SystemParameterBuild build = zel::BuildSystemParameters(document_, nullptr, &catalogue_);
    EXPECT_FALSE(build.Rebuilt);
    EXPECT_EQ(zel::InstallSystemParameters(document_, build), "");
    ASSERT_NE(document_.Parameters, nullptr);
    EXPECT_EQ(document_.Parameters->First()->Id, "KEEP");
    for (const auto& list : build.Lists) EXPECT_TRUE(list.empty());
}

// The table fixes when logging is available. ZEL93II has it only when SDCARD is "1", and "x"
// counts as off. ZEL717 and ZEL70 always have it, and ZEL6912 never does.
TEST_F(SystemParameters, LoggingFollowsTheFamilyAndTheSdCard) {
    struct Case {
        const char* type;
        const char* sdCard;  // null: left at the default 0
        bool logging;
    };
    const Case cases[] = {
        {"ZEL93II", nullptr, false}, {"ZEL93II", "1", true},   {"ZEL93II", "x", false},
        {"ZEL717", nullptr, true},   {"ZEL70", nullptr, true}, {"ZEL6912", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " sd " << (c.sdCard ? c.sdCard : "-"));
        document_.SetDeviceType(c.type, 1, 0);
        // Parameters and outputs are reset, so each case starts from the defaults of a fresh
        // rebuild.
        document_.Parameters.reset();
        document_.Actuators.reset();
        Rebuild();
        // SDCARD exists only after the first rebuild has created the parameters, so it is set here
        // and not before.
        if (c.sdCard != nullptr) Find({"HARDWARE", "SDCARD"})->Value = c.sdCard;
        document_.Actuators = std::make_unique<TZelActuators>();
        for (const char* id : {"1", "2", "3"}) {
            auto output = std::make_unique<TZelActuator>();
            output->Id = id;
            output->Name = std::string("Output ") + id;
            output->Type = id == std::string("1") ? "sms" : "log";
            document_.Actuators->Add(std::move(output));
        }
        // There are two rebuilds, and each removes at most one log output. removed_ holds the
        // second one's report, "Output 3", so the first rebuild took "Output 2". The sms output 1
        // always stays.
        Rebuild();
        const zel::SystemParameterBuild build = Rebuild();
        EXPECT_EQ(build.LoggingAvailable, c.logging);
        // One log output at most goes per rebuild, and the user hears which.
        std::vector<std::string> left;
        for (const auto& output : document_.Actuators->Items()) left.push_back(output.Id);
        if (c.logging) {
            EXPECT_EQ(left, (std::vector<std::string>{"1", "2", "3"}));
        } else {
            EXPECT_EQ(left, (std::vector<std::string>{"1"}));  // one per rebuild, two rebuilds
            EXPECT_EQ(removed_, "Output 3");
        }
    }
}

// Both outputs carry id "2" and the sms one comes first. Expecting "Logger" to be removed shows
// that the rebuild removes the log output it found, not the first output with that id.
TEST_F(SystemParameters, TheLogOutputFoundIsTheOneRemovedAlsoWithRepeatedIds) {
    // A hand-edited file may give two data outputs one id; the other one stays.
    document_.SetDeviceType("ZEL93II", 1, 0);
    document_.Actuators = std::make_unique<TZelActuators>();
    for (const auto& [type, name] : {std::pair{"sms", "Alarms"}, std::pair{"log", "Logger"}}) {
        auto output = std::make_unique<TZelActuator>();
        output->Id = "2";
        output->Name = name;
        output->Type = type;
        document_.Actuators->Add(std::move(output));
    }
    const zel::SystemParameterBuild build = Rebuild();
    EXPECT_FALSE(build.LoggingAvailable);
    EXPECT_EQ(removed_, "Logger");
    std::vector<std::string> left;
    for (const auto& output : document_.Actuators->Items()) left.push_back(output.Name);
    EXPECT_EQ(left, std::vector<std::string>{"Alarms"});
}

}  // namespace
