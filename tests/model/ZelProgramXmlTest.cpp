/*
 * Tests the loader of the programmer catalogue. LoadFromFile reads an XML file, fills linked lists
 * of providers, baud rates, protocols, device types and device masks, and accepts the file only
 * when the root element carries major 2 and minor 1. Each test loads text written to a temporary
 * file, or the fixture catalogue, into a TZelProgramXml, then checks the return value, LastError,
 * the numbers read and the chains. ScopedTextLookup supplies the message formats so LastError can
 * be compared word for word. Tests that set the globals ProgramXml and CurrentDeviceType first
 * create a sim::GlobalsGuard.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/ValidationPass.h"
#include "model/ZelProgramXml.h"
#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

// Message texts the loader formats; the "%d" shows a stray conversion is left as it stands.
TextLookup FileTexts() {
    // Unknown keys come back unchanged. The invalid-file format receives the path and the root
    // tag, keeps "%d" as it stands and gets an empty last "%s", so a missing file f reads "File f
    // has no <zelprogrammer> %d " with a trailing blank.
    return [](std::string_view key) -> std::string {
        if (key == "INVALID_XML_FILE") return "File %s has no <%s> %d %s";
        if (key == "INVALID_XML_FILE_VERSION") return "File %s is of another version";
        return std::string(key);
    };
}

// Collects the Id of each item in iteration order, so a comparison checks both membership and
// order of a chain.
std::vector<std::string> Ids(auto range) {
    std::vector<std::string> ids;
    for (auto& item : range) ids.push_back(item.Id);
    return ids;
}

// One row of the version table: the file text, whether loading succeeds, and the exact LastError
// expected.
struct VersionCase {
    const char* label;
    const char* content;  // null: no file at all
    bool loads;
    const char* error;  // with {path} standing for the file's path
};

TEST(ProgramXmlLoad, VersionGate) {
    ScopedTextLookup texts(FileTexts());
    // Only major 2 with minor 1 passes. Revision is optional, blanks around a number are allowed,
    // and the root may sit below another element. "2.0", minor 2 or a missing major give the
    // version message. Text that does not parse, another root, an empty file and a missing file
    // all give the invalid-file message instead.
    const VersionCase cases[] = {
        {"2.1 rev 7", "<zelprogrammer major='2' minor='1' revision='7'/>", true, ""},
        {"2.1 without revision", "<zelprogrammer major=' 2 ' minor='1'/>", true, ""},
        {"root below another element", "<x><zelprogrammer major='2' minor='1'/></x>", true, ""},
        {"minor 2", "<zelprogrammer major='2' minor='2' revision='7'/>", false,
         "File {path} is of another version"},
        {"no major", "<zelprogrammer minor='1'/>", false, "File {path} is of another version"},
        {"major 2.0", "<zelprogrammer major='2.0' minor='1'/>", false,
         "File {path} is of another version"},
        {"not XML", "this is not <xml", false, "File {path} has no <zelprogrammer> %d "},
        {"other root", "<zelconfig major='2' minor='1'/>", false,
         "File {path} has no <zelprogrammer> %d "},
        {"empty file", "", false, "File {path} has no <zelprogrammer> %d "},
        {"missing file", nullptr, false, "File {path} has no <zelprogrammer> %d "},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A null content row points at a path that does not exist, so the missing-file case runs
        // through the same checks as the others.
        const std::string path = c.content != nullptr ? sim::WriteTempFile(c.content)
                                                      : sim::FixturesDir() + "no-such-file.xml";
        TZelProgramXml catalogue;
        EXPECT_EQ(catalogue.LoadFromFile(path), c.loads);
        std::string expected = c.error;
        // Puts the real path in place of the six-character {path} token. Rows with an empty error
        // contain no token, so they require LastError to be empty after a successful load.
        if (auto at = expected.find("{path}"); at != std::string::npos)
            expected.replace(at, 6, path);
        EXPECT_EQ(catalogue.LastError, expected);
    }
}

// With no argument, LoadFromFile reads zelprogrammer.xml from the first of the data folders, the
// program folder.
TEST(ProgramXmlLoad, ReadsTheCatalogueFromTheProgramFolder) {
    ScopedTextLookup texts(FileTexts());
    TempFolder program;
    TempFolder config;
    ScopedDataPaths paths(DataFolders{program.Dir(), config.Dir(), config.Dir()});
    // A copy in the writable folder is never read: the catalogue is shipped, not written.
    config.Write("zelprogrammer.xml", "<zelprogrammer major='2' minor='1' revision='9'/>");
    TZelProgramXml missing;
    // Only the config folder holds a file so far, so the load fails and the error names the path
    // in the program folder.
    EXPECT_FALSE(missing.LoadFromFile());
    EXPECT_EQ(missing.LastError,
              "File " + program.Dir() + "zelprogrammer.xml has no <zelprogrammer> %d ");

    program.Write("zelprogrammer.xml", "<zelprogrammer major='2' minor='1' revision='3'/>");
    TZelProgramXml catalogue;
    EXPECT_TRUE(catalogue.LoadFromFile()) << catalogue.LastError;
    // Revision 3 comes from the program folder's copy, not the 9 in the config folder.
    EXPECT_EQ(catalogue.Revision, 3);
}

TEST(ProgramXmlLoad, RootAttributesAndDefaults) {
    TZelProgramXml fresh;
    EXPECT_EQ(fresh.Tag, "zelprogrammer");
    // Major and Minor start at -1, so a file that omits them fails the version check.
    EXPECT_EQ(fresh.Major, -1);
    EXPECT_EQ(fresh.Minor, -1);
    EXPECT_EQ(fresh.Revision, 0);
    EXPECT_EQ(fresh.LastError, "");
    // The root has no child kind of its own, so CreateNew yields null here; list items return a
    // new node of their tag.
    EXPECT_EQ(fresh.CreateNew(), nullptr);

    TZelProgramXml catalogue;
    // Non-numeric major and revision leave the defaults in place, and the missing minor keeps -1,
    // so the version check rejects the file.
    EXPECT_FALSE(
        catalogue.LoadFromFile(sim::WriteTempFile("<zelprogrammer major='x' revision='r'/>")));
    EXPECT_EQ(catalogue.Major, -1);
    EXPECT_EQ(catalogue.Minor, -1);
    EXPECT_EQ(catalogue.Revision, 0);
}

TEST(ProgramXmlLoad, VersionFailureKeepsTheListsRead) {
    TZelProgramXml catalogue;
    // Minor 0 fails the version check only after the lists have been read.
    EXPECT_FALSE(catalogue.LoadFromFile(sim::WriteTempFile(
        "<zelprogrammer major='2' minor='0'><protocols><protocol id='P'/></protocols>"
        "</zelprogrammer>")));
    // The protocol read before the failure is still there; the lookup "p" finds "P" because
    // FindProtocol ignores case.
    ASSERT_NE(catalogue.FindProtocol("p"), nullptr);
}

TEST(ProgramXmlLoad, SuccessClearsTheLastErrorAndAReloadReplacesTheLists) {
    TZelProgramXml catalogue;
    EXPECT_FALSE(catalogue.LoadFromFile(sim::FixturesDir() + "no-such-file.xml"));
    EXPECT_NE(catalogue.LastError, "");
    // A successful load empties LastError left by the earlier failure.
    ASSERT_TRUE(catalogue.LoadFromFile(sim::FixtureCataloguePath())) << catalogue.LastError;
    EXPECT_EQ(catalogue.LastError, "");
    // A reload replaces every list: the fixture's masks and protocols do not survive next to the
    // new baud rate.
    ASSERT_TRUE(catalogue.LoadFromFile(sim::WriteTempFile(
        "<zelprogrammer major='2' minor='1'><baudrates><baudrate id='B1'/></baudrates>"
        "</zelprogrammer>")));
    EXPECT_EQ(Ids(catalogue.BaudRateItems()), std::vector<std::string>{"B1"});
    EXPECT_EQ(catalogue.DeviceMasks, nullptr);
    EXPECT_EQ(catalogue.Protocols, nullptr);
}

// Absent lists stay null pointers. Items() on them gives an empty range and Find* gives null, so
// callers need no separate null checks.
TEST(ProgramXmlLoad, MissingListsAreNotErrors) {
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(sim::WriteTempFile(
        "<zelprogrammer major='2' minor='1'><devicemasks><devicemask devicetype='Z'/>"
        "</devicemasks></zelprogrammer>")));
    EXPECT_EQ(catalogue.Providers, nullptr);
    EXPECT_EQ(catalogue.BaudRates, nullptr);
    EXPECT_EQ(catalogue.Protocols, nullptr);
    EXPECT_EQ(catalogue.DeviceTypes, nullptr);
    EXPECT_TRUE(catalogue.ProtocolItems().empty());
    EXPECT_EQ(catalogue.FindBaudRate("x"), nullptr);
    TZelDeviceMask* mask = catalogue.DeviceMasks->First();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Parameters, nullptr);
    EXPECT_EQ(mask->Hardware, nullptr);
    EXPECT_EQ(mask->SensorDrivers, nullptr);
    EXPECT_EQ(mask->FindTerminalType("AI"), nullptr);
    EXPECT_EQ(mask->FindSensorDriver("A"), nullptr);
    catalogue.ClearUsed();  // harmless on empty lists
}

TEST(ProgramXmlLoad, MalformedContentLoadsWithoutHarm) {
    // Wrong kinds of values, items outside their lists, lists inside the wrong parents, odd
    // attributes: read as defaults or skipped, never a crash.
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(sim::WriteTempFile(
        "<zelprogrammer major='2' minor='1'>"
        "<protocol id='stray'/>"
        "<protocols>text<protocol id='P' minaddr='99999999999' maxaddr='-'/><baudrate id='x'/>"
        "</protocols>"
        "<devicemasks><devicemask major='a' minor='' minormax='1e3'>"
        "<hardware><terminals><terminal id='T'/></terminals></hardware>"
        "<sensordrivers><sensordriver normalinterval='1e999' alarminterval='-1e999'>"
        "<inputs><input minrange='nan' maxrange='inf'/></inputs></sensordriver></sensordrivers>"
        "</devicemask></devicemasks></zelprogrammer>")));
    EXPECT_EQ(Ids(catalogue.ProtocolItems()), std::vector<std::string>{"P"});
    // A minaddr too large for an int and a maxaddr of "-" both leave the default -1.
    EXPECT_EQ(catalogue.FindProtocol("P")->MinAddr, -1);
    EXPECT_EQ(catalogue.FindProtocol("P")->MaxAddr, -1);
    TZelDeviceMask* mask = catalogue.DeviceMasks->First();
    // On a device mask, 'a', an empty value and '1e3' all read as 0, the mask's default, unlike
    // the root's -1.
    EXPECT_EQ(mask->Major, 0);
    EXPECT_EQ(mask->Minor, 0);
    EXPECT_EQ(mask->MinorMax, 0);
    ASSERT_NE(mask->FirstHardware(), nullptr);
    // A terminals list placed under hardware is not read as the hardware's TerminalTypes.
    EXPECT_EQ(mask->FirstHardware()->TerminalTypes, nullptr);
    TZelSensorDriver* driver = mask->FirstSensorDriver();
    ASSERT_NE(driver, nullptr);
    // 1e999 is beyond float range, so the intervals come out beyond ±1e38 rather than as 0.
    EXPECT_GT(driver->NormalInterval, 1e38f);
    EXPECT_LT(driver->AlarmInterval, -1e38f);
    // "nan" and "inf" are not taken as numbers; both ranges keep 0.
    EXPECT_EQ(driver->FirstInput()->MinRange, 0.0f);
    EXPECT_EQ(driver->FirstInput()->MaxRange, 0.0f);
}

TEST(ProgramXmlLoad, ExcessiveNestingFailsAsAnInvalidFile) {
    ScopedTextLookup texts(FileTexts());
    std::string text = "<zelprogrammer major='2' minor='1'><devicemasks><devicemask>";
    // 300 nested group parameters go past the loader's depth limit, and the load fails with the
    // same message as text that does not parse.
    for (int i = 0; i < 300; ++i) text += "<parameters><parameter id='G' type='group'>";
    for (int i = 0; i < 300; ++i) text += "</parameter></parameters>";
    text += "</devicemask></devicemasks></zelprogrammer>";
    const std::string path = sim::WriteTempFile(text);
    TZelProgramXml catalogue;
    EXPECT_FALSE(catalogue.LoadFromFile(path));
    EXPECT_EQ(catalogue.LastError, "File " + path + " has no <zelprogrammer> %d ");
}

TEST(ProgramXmlLists, FixtureTopLevelLists) {
    std::string error;
    auto catalogue = sim::LoadFixtureCatalogue(&error);
    ASSERT_NE(catalogue, nullptr) << error;
    EXPECT_EQ(catalogue->Revision, 7);
    // The fixture's lists keep the order of the file.
    EXPECT_EQ(Ids(catalogue->ProviderItems()), (std::vector<std::string>{"VODA", "TMOB"}));
    EXPECT_EQ(Ids(catalogue->BaudRateItems()),
              (std::vector<std::string>{"B1200", "B9600", "B19200", "B38400"}));
    // Lookups ignore case: "b9600" finds B9600.
    EXPECT_EQ(catalogue->FindBaudRate("b9600")->Name, "9600");
    EXPECT_EQ(Ids(catalogue->DeviceTypeItems()),
              (std::vector<std::string>{"ZEL717", "ZEL70", "ZEL93II"}));
    EXPECT_EQ(Ids(catalogue->DeviceMaskItems()),
              (std::vector<std::string>{"M717", "M717R", "M717S", "M717N", "M8140", "M70", "M93",
                                        "M6912"}));

    TZelProvider* voda = catalogue->FindProvider("voda");
    ASSERT_NE(voda, nullptr);
    EXPECT_EQ(voda->Name, "Vodafone");
    // A provider carries its own parameter tree; the group's members are found with FindMember,
    // also case-insensitively.
    TZelDeviceParameter* gprs = voda->FirstParameter();
    ASSERT_NE(gprs, nullptr);
    EXPECT_EQ(gprs->Type, "group");
    EXPECT_EQ(gprs->FindMember("apn")->Default, "web.vodafone.net");

    // Every entry names its mask.
    for (TZelDeviceType& entry : catalogue->DeviceTypeItems()) {
        SCOPED_TRACE(entry.Id);
        // DeviceMaskFor matches the entry's Id against a mask's DeviceType and its Major against
        // the mask's Major.
        TZelDeviceMask* mask = catalogue->DeviceMaskFor(entry);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->DeviceType, entry.Id);
        EXPECT_EQ(mask->Major, entry.Major);
    }
    TZelDeviceMask* m70 = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL70"));
    EXPECT_EQ(m70->Minor, 0);
    // The ZEL70 mask covers minor 0 through 99.
    EXPECT_EQ(m70->MinorMax, 99);
}

// Addressable is true for "1" and "2" but false for "yes", so only a non-zero number counts. A
// blank-padded ' 0 ' reads as 0, and 'x' leaves MinAddr and MaxAddr at -1.
TEST(ProgramXmlLists, ProtocolDefaults) {
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(
        sim::WriteTempFile("<zelprogrammer major='2' minor='1'><protocols>"
                           "<protocol id='RANGE' addressable='1' minaddr='1' maxaddr='247'/>"
                           "<protocol id='OPEN' addressable='1'/>"
                           "<protocol id='YES' addressable='yes'/>"
                           "<protocol id='NONE'/>"
                           "<protocol id='TWO' addressable='2' minaddr=' 0 ' maxaddr='x'/>"
                           "</protocols></zelprogrammer>")));
    struct Row {
        const char* id;
        bool addressable;
        int min, max;
    } rows[] = {{"RANGE", true, 1, 247},
                {"OPEN", true, -1, -1},
                {"YES", false, -1, -1},
                {"NONE", false, -1, -1},
                {"TWO", true, 0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        TZelProtocol* protocol = catalogue.FindProtocol(row.id);
        ASSERT_NE(protocol, nullptr);
        EXPECT_EQ(protocol->Addressable, row.addressable);
        EXPECT_EQ(protocol->MinAddr, row.min);
        EXPECT_EQ(protocol->MaxAddr, row.max);
    }
    TZelProtocol fresh;
    EXPECT_EQ(fresh.MinAddr, -1);
    // CreateNew on a protocol makes another protocol node, tagged "protocol", for the loader to
    // fill.
    EXPECT_EQ(fresh.CreateNew()->Tag, "protocol");
}

// After reading, MinorMax is raised to Minor when it is smaller, for both device types and masks.
// Example: minor 5 with minormax 3 gives 5,5. Minor 'x' reads 0, so minormax -4 rises to 0. Minor
// -3 with minormax -5 gives -3,-3.
TEST(ProgramXmlLists, MinorMaxRaisedToMinor) {
    struct Row {
        const char* attributes;
        int major, minor, minorMax;
    } rows[] = {
        {"major='1' minor='5' minormax='3'", 1, 5, 5}, {"minor='2'", 0, 2, 2},
        {"minor='2' minormax='7'", 0, 2, 7},           {"", 0, 0, 0},
        {"minor='x' minormax='-4'", 0, 0, 0},          {"minor='-3' minormax='-5'", 0, -3, -3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        TZelProgramXml catalogue;
        const std::string a = row.attributes;
        ASSERT_TRUE(catalogue.LoadFromFile(sim::WriteTempFile(
            "<zelprogrammer major='2' minor='1'><devicetypes><devicetype id='T' " + a +
            "/></devicetypes><devicemasks><devicemask devicetype='T' " + a +
            "/></devicemasks></zelprogrammer>")));
        TZelDeviceType* entry = catalogue.FindDeviceType("T");
        TZelDeviceMask* mask = catalogue.DeviceMasks->First();
        for (auto [major, minor, minorMax] :
             {std::tuple{entry->Major, entry->Minor, entry->MinorMax},
              std::tuple{mask->Major, mask->Minor, mask->MinorMax}}) {
            EXPECT_EQ(major, row.major);
            EXPECT_EQ(minor, row.minor);
            EXPECT_EQ(minorMax, row.minorMax);
        }
        // Entry and mask share id, major and minor, so the lookup pairs them.
        EXPECT_EQ(catalogue.DeviceMaskFor(*entry), mask);
    }
}

// Two devicemasks lists, a device type B whose mask sits only in the second list, and a second A
// entry with major 2 that no mask matches.
constexpr const char* TwoMaskLists =
    "<zelprogrammer major='2' minor='1'>"
    "<devicetypes><devicetype id='A' major='1'/><devicetype id='B' major='1'/>"
    "<devicetype id='A' major='2'/></devicetypes>"
    "<devicemasks><devicemask id='first' devicetype='A' major='1'/></devicemasks>"
    "<devicemasks><devicemask id='second' devicetype='B' major='1'/></devicemasks>"
    "</zelprogrammer>";

TEST(ProgramXmlLists, OnlyTheFirstOfSeveralListsIsConsulted) {
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(sim::WriteTempFile(TwoMaskLists)));
    ASSERT_NE(catalogue.DeviceMasks, nullptr);
    // Both lists stay in the chain as separate nodes linked through Next.
    ASSERT_NE(catalogue.DeviceMasks->Next, nullptr);
    EXPECT_EQ(catalogue.DeviceMasks->Next->Next, nullptr);
    // Only the first list's items are enumerated and searched.
    EXPECT_EQ(Ids(catalogue.DeviceMaskItems()), std::vector<std::string>{"first"});
    std::vector<TZelDeviceType*> entries;
    for (TZelDeviceType& entry : catalogue.DeviceTypeItems()) entries.push_back(&entry);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(catalogue.DeviceMaskFor(*entries[0])->Id, "first");
    // B's mask stands only in the second list.
    EXPECT_EQ(catalogue.DeviceMaskFor(*entries[1]), nullptr);
}

TEST(ProgramXmlLists, DeviceTypeEntryMatchingNoMaskLeavesTheCurrentMaskUnset) {
    sim::GlobalsGuard globals;
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(sim::WriteTempFile(TwoMaskLists)));
    ProgramXml = &catalogue;
    // The entry A 2.0 has the key of a mask but not its numbers.
    TZelDeviceType* entry = nullptr;
    for (TZelDeviceType& e : catalogue.DeviceTypeItems()) entry = &e;  // the last one
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Major, 2);
    // A with major 2 matches the key of mask "first" but not its major 1, so no mask is found.
    CurrentDeviceType = catalogue.DeviceMaskFor(*entry);
    EXPECT_EQ(CurrentDeviceType, nullptr);
    // With no current mask, the missing list reported is "devicemask".
    EXPECT_EQ(MissingCatalogueList(), "devicemask");
    // Keys compare exactly: a lower-case key names no mask either.
    TZelDeviceType lower;
    lower.Id = "a";
    lower.Major = 1;
    // Mask keys compare exactly, so "a" does not find the mask for "A" even though FindDeviceType
    // ignores case.
    EXPECT_EQ(catalogue.DeviceMaskFor(lower), nullptr);
}

TEST(ProgramXmlLists, CatalogueReadyNeedsDeviceTypesAndProtocols) {
    sim::GlobalsGuard globals;
    SetCatalogueCheck({});
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(sim::WriteTempFile(
        "<zelprogrammer major='2' minor='1'><devicemasks><devicemask/></devicemasks>"
        "</zelprogrammer>")));
    ProgramXml = &catalogue;
    CurrentDeviceType = catalogue.DeviceMasks->First();
    // The first missing list is reported by tag: this file has masks but no device types.
    EXPECT_EQ(MissingCatalogueList(), "devicetypes");

    auto full = sim::LoadFixtureCatalogue();
    ASSERT_NE(full, nullptr);
    ProgramXml = full.get();
    CurrentDeviceType = full->DeviceMaskFor(*full->FindDeviceType("ZEL717"));
    EXPECT_TRUE(CatalogueReady());
    // Dropping the protocols of an otherwise complete catalogue makes "protocols" the missing
    // list.
    full->Protocols.reset();
    EXPECT_EQ(MissingCatalogueList(), "protocols");
}

}  // namespace
}  // namespace zel::test
