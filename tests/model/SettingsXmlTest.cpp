/*
 * Checks that settings are loaded from and saved to zelsettings.xml in a temporary data folder.
 * ScopedDataPaths points LoadFromFile and SaveToFile at that folder, and each test reads the saved
 * file back with XmlDocument to check the attributes it holds. The tests cover a round trip with
 * three substations, a missing file, an unreadable file kept as a numbered backup, two settings
 * elements, optional tool paths, and the list line a substation gives from Validate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ZelSettingsXml.h"
#include "model/ZelSubStation.h"
#include "platform/DataPaths.h"
#include "platform/XmlDom.h"
#include "platform/XmlHelpers.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/TempFolder.h"


namespace {

// Reads a file under the fixtures folder; name is a path relative to it, such as
// "settings/broken.xml".
std::string Fixture(const std::string& name) {
    return zel::test::ReadWholeFile(zel::sim::FixturesDir() + name);
}

// A substation reduced to the fields the tests compare; the defaulted == compares every field.
struct Station {
    std::string id, name;
    int protocol;
    std::string portNbr, lastDownload;
    bool operator==(const Station&) const = default;
};

// Walks the children of the substation list in order; with no list the result is empty.
std::vector<Station> Stations(const TZelSettingsXml& settings) {
    std::vector<Station> out;
    if (!settings.Substations) return out;
    for (const TZelSubStation& s : zel::Chain<TZelSubStation>(settings.Substations->Child))
        out.push_back({s.Id, s.Name, s.Protocol, s.PortNbr, s.LastDownload});
    return out;
}

// folder is declared before paths, so it exists when paths is built from folder.Dir(); each test
// then loads and saves only inside its own folder.
class SettingsXmlTest : public ::testing::Test {
protected:
    zel::test::TempFolder folder;
    zel::ScopedDataPaths paths{folder.Dir()};
};

// Station 2 is stored with the older "phonenbr" attribute, which loads into PortNbr.
TEST_F(SettingsXmlTest, RoundTripWithThreeSubstations) {
    folder.Write("zelsettings.xml", Fixture("settings/zelsettings.xml"));
    const std::vector<Station> expected = {
        {"1", "North", 1, "0123", ""},
        {"2", "Old river", 2, "+386 1 234 567", "2024-05-01 10:00"},  // legacy "phonenbr"
        {"3", "Dam", 4, "dam.example.net:5000", ""},
    };
    TZelSettingsXml first;
    ASSERT_TRUE(first.LoadFromFile()) << first.LastError;
    EXPECT_TRUE(first.Warning.empty());
    ASSERT_TRUE(first.Settings);
    EXPECT_EQ(first.Settings->Language, "SLO");
    EXPECT_EQ(first.Settings->ComPort, "/dev/ttyUSB0");
    EXPECT_EQ(first.Settings->Modem, "/dev/ttyACM0");
    EXPECT_EQ(first.Settings->Protocol, 2);
    EXPECT_EQ(Stations(first), expected);

    ASSERT_TRUE(first.SaveToFile()) << first.LastError;
    // The old address attribute is converted on save.
    zel::XmlDocument saved;
    ASSERT_TRUE(saved.Load(folder.File("zelsettings.xml")));
    ASSERT_EQ(saved.DocumentElement().BaseName(), "zelsettings");
    std::vector<zel::XmlNode> stations = saved.GetElementsByTagName("substation");
    ASSERT_EQ(stations.size(), 3u);
    // After the save the number is in "portnbr", "phonenbr" is gone, and an empty LastDownload is
    // not written.
    EXPECT_EQ(zel::GetAttribute(stations[1], "portnbr"), "+386 1 234 567");
    EXPECT_FALSE(stations[1].GetAttribute("phonenbr").has_value());
    EXPECT_FALSE(stations[0].GetAttribute("lastdownload").has_value());

    // A second load of the saved file gives the same stations and settings.
    TZelSettingsXml second;
    ASSERT_TRUE(second.LoadFromFile());
    EXPECT_EQ(Stations(second), expected);
    EXPECT_EQ(second.Settings->Language, "SLO");
    EXPECT_EQ(second.Settings->Protocol, 2);
}

// A missing file is not an error: loading gives empty settings and substation lists with protocol
// 0, and saving then creates the file with one settings and one substations element.
TEST_F(SettingsXmlTest, MissingFileGivesEmptySettingsAndSaveCreatesIt) {
    TZelSettingsXml settings;
    ASSERT_TRUE(settings.LoadFromFile());
    EXPECT_TRUE(settings.Warning.empty());
    ASSERT_TRUE(settings.Settings && settings.Substations);
    EXPECT_EQ(settings.Settings->Protocol, 0);
    EXPECT_TRUE(settings.Settings->Language.empty());
    EXPECT_FALSE(settings.Substations->Child);

    ASSERT_TRUE(settings.SaveToFile()) << settings.LastError;
    zel::XmlDocument saved;
    ASSERT_TRUE(saved.Load(folder.File("zelsettings.xml")));
    std::vector<zel::XmlNode> list = saved.GetElementsByTagName("settings");
    ASSERT_EQ(list.size(), 1u);
    // "protocol" is always written, the empty texts never.
    EXPECT_EQ(list[0].GetAttribute("protocol"), std::optional<std::string>("0"));
    EXPECT_FALSE(list[0].GetAttribute("language").has_value());
    EXPECT_EQ(saved.GetElementsByTagName("substations").size(), 1u);
}

TEST_F(SettingsXmlTest, UnreadableFileIsKeptAsBackupAndSettingsStartEmpty) {
    // Each fixture gets its own folder and data paths, so the backup numbering starts over for
    // each name.
    for (const char* name : {"settings/broken.xml", "settings/foreign.xml"}) {
        SCOPED_TRACE(name);
        zel::test::TempFolder own;
        zel::ScopedDataPaths ownPaths(own.Dir());
        const std::string content = Fixture(name);
        own.Write("zelsettings.xml", content);
        // An existing .bak is not overwritten: the unreadable file is copied to .bak.1, and the
        // Warning names that copy.
        own.Write("zelsettings.xml.bak", "older backup");

        TZelSettingsXml settings;
        ASSERT_TRUE(settings.LoadFromFile());
        ASSERT_TRUE(settings.Settings && settings.Substations);
        EXPECT_FALSE(settings.Substations->Child);
        EXPECT_EQ(settings.KeptFile, own.File("zelsettings.xml.bak.1"));
        EXPECT_NE(settings.Warning.find(settings.KeptFile), std::string::npos) << settings.Warning;
        EXPECT_EQ(own.Read("zelsettings.xml.bak.1"), content);
        EXPECT_EQ(own.Read("zelsettings.xml.bak"), "older backup");

        // Saving writes a new zelsettings.xml and leaves .bak.1 as it was; loading that new file
        // gives no warning.
        ASSERT_TRUE(settings.SaveToFile());
        EXPECT_EQ(own.Read("zelsettings.xml.bak.1"), content);
        TZelSettingsXml reloaded;
        ASSERT_TRUE(reloaded.LoadFromFile());
        EXPECT_TRUE(reloaded.Warning.empty());
    }
}

// The first settings element is the one used. The second is kept as its Next sibling, with its
// unreadable protocol "x" read as 0 and written back as "0".
TEST_F(SettingsXmlTest, TwoSettingsElementsAreBothKeptAndTheFirstIsUsed) {
    folder.Write("zelsettings.xml",
                 "<zelsettings><settings language=\"ENG\"/><settings language=\"SLO\" "
                 "protocol=\"x\"/></zelsettings>");
    TZelSettingsXml settings;
    ASSERT_TRUE(settings.LoadFromFile());
    EXPECT_EQ(settings.Settings->Language, "ENG");
    ASSERT_TRUE(settings.Settings->Next);
    EXPECT_EQ(static_cast<TZelSettings&>(*settings.Settings->Next).Protocol, 0);
    ASSERT_TRUE(settings.SaveToFile());
    zel::XmlDocument saved;
    ASSERT_TRUE(saved.Load(folder.File("zelsettings.xml")));
    std::vector<zel::XmlNode> list = saved.GetElementsByTagName("settings");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(zel::GetAttribute(list[1], "language"), "SLO");
    EXPECT_EQ(zel::GetAttribute(list[1], "protocol"), "0");
}

// Spaces around a path are trimmed on load (" /opt/zel/zel-093 " gives "/opt/zel/zel-093"), while
// a space inside a path survives the round trip.
TEST_F(SettingsXmlTest, ToolPathsAreOptionalAndSurviveTheRoundTrip) {
    folder.Write("zelsettings.xml",
                 "<zelsettings><settings language=\"ENG\" zel093path=\" /opt/zel/zel-093 \"/>"
                 "</zelsettings>");
    TZelSettingsXml first;
    ASSERT_TRUE(first.LoadFromFile());
    EXPECT_EQ(first.Settings->Zel093Path, "/opt/zel/zel-093");
    EXPECT_TRUE(first.Settings->ZelEditorPath.empty());
    first.Settings->ZelEditorPath = "/usr/local/bin/zel editor";
    ASSERT_TRUE(first.SaveToFile()) << first.LastError;

    TZelSettingsXml second;
    ASSERT_TRUE(second.LoadFromFile());
    EXPECT_EQ(second.Settings->Zel093Path, "/opt/zel/zel-093");
    EXPECT_EQ(second.Settings->ZelEditorPath, "/usr/local/bin/zel editor");

    // Unset paths are not written at all.
    second.Settings->Zel093Path.clear();
    ASSERT_TRUE(second.SaveToFile());
    zel::XmlDocument saved;
    ASSERT_TRUE(saved.Load(folder.File("zelsettings.xml")));
    std::vector<zel::XmlNode> list = saved.GetElementsByTagName("settings");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].GetAttribute("zel093path").has_value());
    EXPECT_TRUE(list[0].GetAttribute("zeleditorpath").has_value());
}

// Without definitions, Validate returns nullptr, sets ok, clears fixed and gives the line
// "Name=PortNbr".
TEST(SubStation, ValidateGivesTheListLine) {
    TZelSubStation station;
    station.Name = "North";
    station.PortNbr = "0123";
    bool ok = false, fixed = true;
    std::string text;
    EXPECT_EQ(station.Validate(ok, text, &fixed, nullptr, false), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(fixed);
    EXPECT_EQ(text, "North=0123");
}

}  // namespace
