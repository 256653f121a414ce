// The family 2 system records into and out of the groups "SYSCFG" and "COMMSET"/"ALARM" and
// the document's name: one read table and one write table against the simulated device.

#include <gtest/gtest.h>

#include <functional>

#include "exchange/ZelConfig717.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family2World.h"

namespace zel::test {
namespace {

using Fault = sim::TextLineSim::Fault;

// Builds the twelve SYSCFG members in the order the read lists them. Every value is the default
// device's except BUSI, SLEEP and SYTI, which vary by row: SystemMembers("x", "1", "30") gives
// BUSI "x", SLEEP "1" and SYTI "30".
Members SystemMembers(const std::string& busi, const std::string& sleep, const std::string& syti) {
    return {{"SYSID", "12"}, {"SYINP", "0"},   {"SYINQ", "0"}, {"SYINL", "0"},
            {"BUSI", busi},  {"BUREP", "0"},   {"BUREQ", "0"}, {"BURER", "0"},
            {"BURES", "0"},  {"SLEEP", sleep}, {"SYTI", syti}, {"TEIN", ""}};
}

// Each row seeds the simulated record store, then reads. It checks the document's name, the SYSCFG
// members (the defaults patched by the row) and, when the row gives them, the ALARM members.
TEST(Zel717SystemRecords, ReadTable) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> records;  // store key, fields
        std::string docName;
        Members system;  // only the members the row sets; the rest as the default device
        // Expected members of the ALARM subgroup under COMMSET; an empty list skips that check.
        Members alarm;
    };
    // SYTI 0 reads as SLEEP "0" with SYTI shown as 60, while a nonzero SYTI keeps SLEEP "1".
    // Fields lose their quotes but keep leading zeros and signs ("007", "-2"). TENU fields after
    // the number are dropped, and the last row turns Windows-1252 bytes into UTF-8.
    const Row rows[] = {
        {"default device",
         {},
         "Simulated station",
         {},
         {{"SWITCHNBR", ""}, {"ALARMNBR1", ""}, {"ALARMNBR2", ""}}},
        {"asleep: SYTI 0 shows 60",
         {{"SYTI", "0"}},
         "Simulated station",
         {{"SLEEP", "0"}, {"SYTI", "60"}},
         {}},
        {"awake: SYTI 30",
         {{"SYTI", "30"}},
         "Simulated station",
         {{"SLEEP", "1"}, {"SYTI", "30"}},
         {}},
        {"values as the device sends them",
         {{"SYTE", "\"Weir 7\",007"},
          {"SYIN P", "P,1.50"},
          {"SYIN Q", "Q,-2"},
          {"SYIN L", "L,x"},
          {"BURE S", "S,0009"},
          {"TEIN", "\"+ 1\""},
          {"TEPR 1", "1,\"0612\""},
          {"TENU 1", "1,\"+33 1\",7,9"},
          {"TENU 2", "2,\" \",0,0"}},
         "Weir 7",
         {{"SYSID", "007"},
          {"SYINP", "1.50"},
          {"SYINQ", "-2"},
          {"SYINL", "x"},
          {"BURES", "0009"},
          {"TEIN", "+ 1"}},
         {{"SWITCHNBR", "0612"}, {"ALARMNBR1", "+33 1"}, {"ALARMNBR2", " "}}},
        {"Windows-1252 on the wire",
         {{"SYTE", "\"D\xE9versoir \x80\",12"}},
         "D\xC3\xA9versoir \xE2\x82\xAC",
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh bench per row, so store changes made for one row never reach the next.
        Family2Bench bench;
        // Keys are record names as the device uses them, such as "SYIN P"; the fields replace that
        // record's default before the read.
        for (const auto& [key, fields] : row.records) bench.device.Store().Set(key, fields);
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        EXPECT_EQ(bench.doc.Name, row.docName);
        // BUSI follows the first bank's size in KiB, so the expectation holds whatever size the
        // simulator is built with.
        const std::string busi = std::to_string(bench.device.Bank(1).Config().sizeKiB);
        // Patched by id: each row member overwrites the default of the same id, and an id outside
        // the twelve changes nothing.
        Members system = SystemMembers(busi, "1", "30");
        for (const auto& [id, value] : row.system)
            for (auto& member : system)
                if (member.first == id) member.second = value;
        EXPECT_EQ(MembersOf(bench.doc, {"SYSCFG"}), system);
        // COMMSET holds exactly one member, the ALARM subgroup, whose own value is empty.
        EXPECT_EQ(MembersOf(bench.doc, {"COMMSET"}), (Members{{"ALARM", ""}}));
        if (!row.alarm.empty()) {
            EXPECT_EQ(MembersOf(bench.doc, {"COMMSET", "ALARM"}), row.alarm);
        }
        // The read leaves exactly these two top-level groups, in this order.
        EXPECT_EQ(ParameterIds(bench.doc), (std::vector<std::string>{"SYSCFG", "COMMSET"}));
    }
}

// A member already in the list keeps its place, and the read appends SYSCFG and COMMSET after it.
TEST(Zel717SystemRecords, GroupsGoAfterWhatTheListHeld) {
    Family2Bench bench;
    ASSERT_TRUE(bench.Connect());
    // Identifying first, then reading, with a member added in between so the read meets a list
    // that is not empty.
    ASSERT_TRUE(IdentifyDevice717(bench.doc, bench.Link()));
    Member(bench.doc, {}, "KEEP").Value = "1";
    ASSERT_TRUE(ReadConfiguration717(bench.doc, ProgramXml, bench.Link())) << bench.doc.LastError;
    EXPECT_EQ(ParameterIds(bench.doc), (std::vector<std::string>{"KEEP", "SYSCFG", "COMMSET"}));
}

// A device error on TEPR stops the read after SYSCFG is complete but before anything of ALARM is
// stored.
TEST(Zel717SystemRecords, FailedReadKeepsWhatCameAndTheDeviceAnswer) {
    Family2Bench bench;
    bench.device.AddFault("TEPR", Fault::ErrorAnswer, -1);
    EXPECT_FALSE(bench.Read());
    // The record whose answer stopped the read is named, then the device's error answer.
    EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_GET_FAILED") + "\n" +
                                       UnreadableAnswer717("TEPR 1") + "\rTEPR 1\rError");
    // All twelve SYSCFG members are already in the document when the failure comes.
    EXPECT_EQ(MembersOf(bench.doc, {"SYSCFG"}).size(), 12u);
    EXPECT_EQ(MembersOf(bench.doc, {"COMMSET"}), (Members{{"ALARM", ""}}));
    // ALARM exists as a group but holds no members.
    EXPECT_EQ(MembersOf(bench.doc, {"COMMSET", "ALARM"}), Members{});
    EXPECT_TRUE(bench.log.Has("SYSCFG data processed"));
    EXPECT_FALSE(bench.log.Has("COMMSET data processed"));
    // The read stops at the failed record: TEPR 1 is the last line sent, and no TENU request
    // follows it.
    EXPECT_EQ(bench.Sent().back(), "TEPR 1");

    Family2Bench first;
    first.device.AddFault("SYTE", Fault::ErrorAnswer, -1);
    EXPECT_FALSE(first.Read());
    EXPECT_EQ(first.doc.Parameters, nullptr);  // a failed "SYTE" makes nothing
}

// Each row reads the default device, edits the document and writes it. It then compares the record
// lines sent between ENSY and SYSI with the row's lines.
TEST(Zel717SystemRecords, WriteTable) {
    using Edit = std::function<void(TZelConfigXml&)>;
    // The thirteen lines a write of the unedited document sends. Index 0 is SYTE, 8 SYTI, 9 TEIN,
    // and 10 to 12 the switch and alarm numbers.
    const Lines defaults = {"SYTE \"Simulated station\",12",
                            "SYIN P,0",
                            "SYIN Q,0",
                            "SYIN L,0",
                            "BURE P,0",
                            "BURE Q,0",
                            "BURE R,0",
                            "BURE S,0",
                            "SYTI 30",
                            "TEIN \"\"",
                            "TEPR 1,\"\"",
                            "TENU 1,\"\",2,4",
                            "TENU 2,\"\",0,4"};
    // A copy of the defaults with one line swapped: replaced(8, "SYTI 0") changes only the SYTI
    // line.
    const auto replaced = [&](std::size_t index, const std::string& line) {
        Lines lines = defaults;
        lines[index] = line;
        return lines;
    };
    // Drops a whole top-level group by id from the parameter list.
    const auto removeGroup = [](TZelConfigXml& doc, const std::string& id) {
        TZelXmlNode::RemoveById(id, doc.Parameters->Child);
    };
    struct Row {
        const char* name;
        Edit edit;
        Lines lines;  // what the write sends after "ENSY" and before "SYSI"
        // Whether the write succeeds; a false row also checks the partial-write text.
        bool ok = true;
    };
    const Row rows[] = {
        {"as read", [](TZelConfigXml&) {}, defaults},
        {"asleep writes SYTI 0 whatever SYTI holds",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "SLEEP").Value = "0"; },
         replaced(8, "SYTI 0")},
        {"empty SLEEP writes SYTI 0",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "SLEEP").Value = ""; },
         replaced(8, "SYTI 0")},
        {"a number goes with '.'",
         [](TZelConfigXml& d) { Member(d, {"SYSCFG"}, "SYTI").Value = "12,5"; },
         replaced(8, "SYTI 12.5")},
        {"name and texts as stored",
         [](TZelConfigXml& d) {
             d.Name = "Plant 7";
             Member(d, {"SYSCFG"}, "TEIN").Value = "x y";
             Member(d, {"COMMSET", "ALARM"}, "ALARMNBR2").Value = "0601";
         },
         [&] {
             // The name fills SYTE's first field, while the second stays 12, SYSID's default.
             Lines l = replaced(0, "SYTE \"Plant 7\",12");
             l[9] = "TEIN \"x y\"";
             // ALARMNBR2 fills the text of TENU 2; the 0,4 after it is what the write sends, not
             // the stored 1,9.
             l[12] = "TENU 2,\"0601\",0,4";
             return l;
         }()},
        {"no SYSCFG group", [&](TZelConfigXml& d) { removeGroup(d, "SYSCFG"); },
         Lines(defaults.begin() + 10, defaults.end())},
        {"SYSCFG without members",
         [&](TZelConfigXml& d) { Find(d.Parameters, "SYSCFG")->Parameters.reset(); },
         Lines(defaults.begin() + 10, defaults.end())},
        {"ALARM without members",
         [&](TZelConfigXml& d) {
             Find(Find(d.Parameters, "COMMSET")->Parameters, "ALARM")->Parameters.reset();
         },
         Lines(defaults.begin(), defaults.begin() + 10)},
        {"neither group",
         [&](TZelConfigXml& d) {
             removeGroup(d, "SYSCFG");
             removeGroup(d, "COMMSET");
             Member(d, {}, "OTHER").Value = "1";
         },
         Lines{}},
        // The device answers a record with an empty last field with one field less.
        {"missing SYINQ sends SYIN Q, with nothing after it",
         [](TZelConfigXml& d) {
             // Without SYINQ the line goes out with an empty last field. The simulator answers
             // with one field less, so the line is sent three times in all and the write fails.
             TZelXmlNode::RemoveById("SYINQ", Find(d.Parameters, "SYSCFG")->Parameters->Child);
         },
         Lines{defaults[0], defaults[1], "SYIN Q,", "SYIN Q,", "SYIN Q,"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        // The device's own tails of the alarm numbers are not written back.
        bench.device.Store().Set("TENU 2", "2,\"\",1,9");
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        // Every edit starts from the same freshly read document.
        row.edit(bench.doc);
        EXPECT_EQ(bench.Write(), row.ok) << bench.doc.LastError;
        // Leaves out the log-in before the records and whatever follows SYSI.
        EXPECT_EQ(bench.SentBetween("ENSY", "SYSI"), row.lines);
        if (row.ok) {
            EXPECT_TRUE(bench.log.Has("SYSCFG data written"));
            EXPECT_TRUE(bench.log.Has("COMMSET data written"));
            // A successful write leaves no error text behind.
            EXPECT_EQ(bench.doc.LastError, "");
        } else {
            // The records before the refused one are on the device.
            EXPECT_EQ(bench.doc.LastError,
                      Text("SYS_CONFIG_UPDATE_FAILED") + "\n" + Text("WRITE_PARTIAL"));
        }
    }
}

// Texts decoded from Windows-1252 on read are encoded back on write. 0xB0 reads as the UTF-8 pair
// C2 B0 and goes out again as the single byte 0xB0.
TEST(Zel717SystemRecords, DeviceTextsRoundTripAsWindows1252) {
    Family2Bench bench;
    bench.device.Store().Set("SYTE", "\"D\xE9versoir\",12");
    bench.device.Store().Set("TEIN",
                             "\"\xB0"
                             "C\"");
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    // Index 11 is TEIN, the last of the twelve SYSCFG members.
    EXPECT_EQ(MembersOf(bench.doc, {"SYSCFG"})[11], (std::pair<std::string, std::string>{"TEIN",
                                                                                         "\xC2\xB0"
                                                                                         "C"}));
    // The UTF-8 pair C3 9C must reach the device as the single byte 0xDC.
    bench.doc.Name =
        "\xC3\x9C"
        "berlauf";  // "Ü"
    ASSERT_TRUE(bench.Write()) << bench.doc.LastError;
    EXPECT_EQ(bench.device.Store().Find("SYTE")->front(),
              "\"\xDC"
              "berlauf\"");
    // TEIN, untouched in the document, is written back as the byte it was read from.
    EXPECT_EQ(bench.device.Store().Find("TEIN")->front(),
              "\"\xB0"
              "C\"");
}

}  // namespace
}  // namespace zel::test
