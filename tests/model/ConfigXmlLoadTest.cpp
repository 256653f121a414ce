// Loading configuration files and snapshots against the test catalogue: type
// codes, versions, the nested root, list chains, failed loads and snapshot
// restores.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "tests/model/ConfigTestUtil.h"
#include "tests/sim/GlobalsGuard.h"

namespace {

using zel::test::CanonicalFile;
using zel::test::FixturePath;

// Fixture that loads the test catalogue, points the global documents at its members, and checks
// through save-and-compare whether a failed load changed the configuration.
class ConfigXmlLoadTest : public ::testing::Test {
protected:
    // Without the catalogue no later expectation means anything, so setup stops here with the
    // catalogue's error text.
    void SetUp() override {
        ASSERT_TRUE(catalogue_.LoadFromFile(FixturePath("zelprogrammer.xml")))
            << catalogue_.LastError;
        // Loads read the catalogue through this global; tests that install their own catalogue
        // must point it back at catalogue_ before theirs is destroyed.
        ProgramXml = &catalogue_;
        ConfigXml = &config_;
    }

    // Saves to a unique private temp file, reduces it to canonical text and deletes the file;
    // EXPECT lets the caller still compare.
    std::string SaveAndCanonical(TZelConfigXml& config) {
        const std::string path = zel::PrivateTempDir::UniqueName("saved", ".xml");
        EXPECT_TRUE(config.SaveToFile(path)) << config.LastError;
        std::string canonical = CanonicalFile(path);
        std::filesystem::remove(path);
        return canonical;
    }

    // A document with recognisable content to see whether a failed load touched
    // it.
    void LoadKnownContent() {
        ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_full.xml"))) << config_.LastError;
        // Taken through a real save, so ExpectUnchanged compares what the document would write,
        // not only a few fields.
        before_ = SaveAndCanonical(config_);
    }
    void ExpectUnchanged() {
        EXPECT_EQ(SaveAndCanonical(config_), before_);
        EXPECT_EQ(config_.DeviceFamily, 2);
        EXPECT_EQ(config_.SystemIdSize, 6);
    }

    zel::sim::GlobalsGuard globals_;
    TZelProgramXml catalogue_;
    TZelConfigXml config_;
    std::string before_;
};

TEST_F(ConfigXmlLoadTest, FullFileLoadsAndSavesBackUnchanged) {
    ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_full.xml"))) << config_.LastError;
    EXPECT_EQ(config_.DeviceFamily, 2);
    EXPECT_EQ(config_.LastError, "");
    const std::string expected = CanonicalFile(FixturePath("config_full.xml"));
    // Without this, an unparseable fixture and a failed save would both give empty text and
    // compare equal.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(SaveAndCanonical(config_), expected);
}

TEST_F(ConfigXmlLoadTest, Family4FileLoadsAndSavesBackUnchanged) {
    ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_family4.xml"))) << config_.LastError;
    EXPECT_EQ(config_.DeviceFamily, 4);
    EXPECT_EQ(config_.CodeSize, 8);
    EXPECT_EQ(SaveAndCanonical(config_), CanonicalFile(FixturePath("config_family4.xml")));
}

// The fixture names its type by a numeric legacy code; it must load under the catalogue key, with
// that key's family and system id size, and be saved by key.
TEST_F(ConfigXmlLoadTest, LegacyTypeCodeLoadsAsItsKey) {
    ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_legacy_type.xml"))) << config_.LastError;
    EXPECT_EQ(config_.DeviceType, "ZEL93II");
    EXPECT_EQ(config_.DeviceFamily, 1);
    EXPECT_EQ(config_.SystemIdSize, 15);
    EXPECT_NE(SaveAndCanonical(config_).find("devicetype=\"ZEL93II\""), std::string::npos);
}

// Each pair is a legacy code and the key it must load as.
TEST_F(ConfigXmlLoadTest, EveryLegacyCodeMapsToItsKey) {
    const std::pair<const char*, const char*> codes[] = {
        {"93547", "ZEL520"}, {"93553", "ZEL93II"}, {"93559", "ZEL93III"}};
    for (const auto& [code, key] : codes) {
        SCOPED_TRACE(code);
        // A catalogue that has a mask for each key, version 1.0.
        const std::string catalogue = zel::PrivateTempDir::UniqueName("cat", ".xml");
        // A catalogue with one mask only, for the key at version 1.0, so the config below loads
        // only if its code maps to that key.
        zel::test::WriteWholeFile(
            catalogue,
            std::string(R"(<zelprogrammer major="2" minor="1"><protocols/><devicetypes/>)") +
                "<devicemasks><devicemask devicetype=\"" + key +
                "\" major=\"1\" minor=\"0\" "
                "minormax=\"0\"/></devicemasks></zelprogrammer>");
        TZelProgramXml program;
        ASSERT_TRUE(program.LoadFromFile(catalogue)) << program.LastError;
        ProgramXml = &program;
        const std::string file = zel::PrivateTempDir::UniqueName("legacy", ".xml");
        zel::test::WriteWholeFile(
            file, std::string("<zelconfig devicetype=\"") + code + "\" major=\"1\" minor=\"0\"/>");
        EXPECT_TRUE(config_.LoadFromFile(file)) << config_.LastError;
        EXPECT_EQ(config_.DeviceType, key);
        EXPECT_EQ(config_.DeviceFamily, 1);
        // program lives only for this iteration, so the global is pointed back before it is
        // destroyed.
        ProgramXml = &catalogue_;
    }
}

TEST_F(ConfigXmlLoadTest, RefusedVersionLeavesTheDocumentUnchanged) {
    // The version error key becomes a format whose %s receives the file path; other keys come back
    // unchanged.
    zel::ScopedTextLookup texts([](std::string_view key) {
        return key == "FILE_CONFIGURATION_VERSION_ERROR" ? std::string("Version of %s refused")
                                                         : std::string(key);
    });
    LoadKnownContent();
    const std::string path = FixturePath("config_refused_version.xml");
    EXPECT_FALSE(config_.LoadFromFile(path));
    EXPECT_EQ(config_.LastError, "Version of " + path + " refused");
    ExpectUnchanged();
}

TEST_F(ConfigXmlLoadTest, TypeWithoutAMaskIsRefused) {
    LoadKnownContent();
    const std::string path = zel::PrivateTempDir::UniqueName("unknown", ".xml");
    // With no text lookup in scope, the expected error is the bare message key.
    zel::test::WriteWholeFile(path, R"(<zelconfig devicetype="ZEL8140" major="1" minor="0"/>)");
    EXPECT_FALSE(config_.LoadFromFile(path));
    EXPECT_EQ(config_.LastError, "FILE_CONFIGURATION_VERSION_ERROR");
    ExpectUnchanged();
}

// A type the catalogue names in no version is not a version matter: the text says which.
TEST_F(ConfigXmlLoadTest, ATypeTheCatalogueDoesNotKnowIsReportedAsSuch) {
    zel::ScopedTextLookup texts([](std::string_view key) {
        return key == "FILE_DEVICE_TYPE_UNKNOWN" ? std::string("%s: no type %s") : std::string(key);
    });
    LoadKnownContent();
    const std::string path = zel::PrivateTempDir::UniqueName("unknown", ".xml");
    // A family's type the catalogue lacks, and a name that is no device type at all.
    for (const char* type : {"ZEL520", "TOASTER"}) {
        SCOPED_TRACE(type);
        // One path is rewritten for both types, and each refusal must leave the content from
        // LoadKnownContent in place.
        zel::test::WriteWholeFile(
            path, std::string("<zelconfig devicetype=\"") + type + "\" major=\"1\" minor=\"0\"/>");
        EXPECT_FALSE(config_.LoadFromFile(path));
        EXPECT_EQ(config_.LastError, path + ": no type " + type);
        ExpectUnchanged();
    }
}

// A mask for ZEL999 but an empty devicetypes list: the type has a version but no family, and the
// expected error is about the type, not the version.
TEST_F(ConfigXmlLoadTest, MaskForAKeyWithoutFamilyIsAFailedLoad) {
    const std::string catalogue = zel::PrivateTempDir::UniqueName("cat", ".xml");
    zel::test::WriteWholeFile(
        catalogue,
        R"(<zelprogrammer major="2" minor="1"><protocols/><devicetypes/><devicemasks>
                        <devicemask devicetype="ZEL999" major="1" minor="0" minormax="9"/>
                      </devicemasks></zelprogrammer>)");
    LoadKnownContent();
    TZelProgramXml program;
    ASSERT_TRUE(program.LoadFromFile(catalogue)) << program.LastError;
    ProgramXml = &program;
    const std::string path = zel::PrivateTempDir::UniqueName("nofamily", ".xml");
    zel::test::WriteWholeFile(path, R"(<zelconfig devicetype="ZEL999" major="1" minor="0"/>)");
    EXPECT_FALSE(config_.LoadFromFile(path));
    EXPECT_EQ(config_.LastError, "FILE_DEVICE_TYPE_UNKNOWN");
    ExpectUnchanged();
    ProgramXml = &catalogue_;
}

TEST_F(ConfigXmlLoadTest, NoCatalogueAcceptsNothing) {
    // With no catalogue even a good file fails as a version error, and config_, never loaded,
    // keeps a null Parameters.
    ProgramXml = nullptr;
    EXPECT_FALSE(config_.LoadFromFile(FixturePath("config_full.xml")));
    EXPECT_EQ(config_.LastError, "FILE_CONFIGURATION_VERSION_ERROR");
    EXPECT_FALSE(config_.Parameters);
}

TEST_F(ConfigXmlLoadTest, NestedRootIsFound) {
    ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_nested_root.xml"))) << config_.LastError;
    EXPECT_EQ(config_.Name, "Nested");
    ASSERT_TRUE(config_.Parameters);
    // SYSID is read from the entries under the parameter list's Child; the rfind at 0 below is a
    // prefix check that the save writes zelconfig as its root.
    EXPECT_EQ(TZelParameters::GetValue(config_.Parameters->Child.get(), "SYSID"), "0005");
    // Saved as a configuration file of its own.
    EXPECT_EQ(SaveAndCanonical(config_).rfind("zelconfig ", 0), 0U);
}

TEST_F(ConfigXmlLoadTest, TwoSensorListsAreKeptAndWrittenBack) {
    ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_two_sensor_lists.xml")))
        << config_.LastError;
    ASSERT_TRUE(config_.Sensors);
    ASSERT_TRUE(config_.Sensors->Next);
    // Sensor lists chain through Next, which holds a base pointer, so the second list is cast
    // back; ids 1, then 2 and 3, show which list each sensor landed in.
    auto* second = static_cast<TZelSensors*>(config_.Sensors->Next.get());
    EXPECT_EQ(config_.Sensors->First()->Id, "1");
    EXPECT_EQ(second->First()->Id, "2");
    EXPECT_EQ(static_cast<TZelSensor*>(second->First()->Next.get())->Id, "3");
    EXPECT_EQ(SaveAndCanonical(config_), CanonicalFile(FixturePath("config_two_sensor_lists.xml")));
}

TEST_F(ConfigXmlLoadTest, BrokenFilesLeaveThePreviousDocumentUnchanged) {
    LoadKnownContent();
    const std::string full = zel::test::ReadWholeFile(FixturePath("config_full.xml"));
    const std::string dir = zel::PrivateTempDir::Path();
    // Half the file, the file minus its last three characters, an unclosed sensors element, ten
    // bytes beginning with NUL (the length argument keeps the embedded NUL and what follows), and
    // an empty file.
    const std::string cases[] = {
        full.substr(0, full.size() / 2),  // cut in the middle
        full.substr(0, full.size() - 3),  // no closing root
        "<zelconfig devicetype=\"ZEL717\" major=\"1\" "
        "minor=\"0\"><sensors></zelconfig>",
        std::string("\0\1\2garbage", 10),
        "",
    };
    int n = 0;
    for (const std::string& content : cases) {
        SCOPED_TRACE(n);
        // Named by index, so the cases write broken0.xml to broken4.xml.
        const std::string path = dir + "/broken" + std::to_string(n++) + ".xml";
        zel::test::WriteWholeFile(path, content);
        EXPECT_FALSE(config_.LoadFromFile(path));
        EXPECT_EQ(config_.LastError, "INVALID_XML_FILE");
        ExpectUnchanged();
    }
}

// A character reference to NUL, to a surrogate or past the last character makes the file no
// XML file: the value is not cut at a NUL nor loaded as bytes that are not UTF-8, and the
// document stays as it was. One to an ordinary character loads.
TEST_F(ConfigXmlLoadTest, AReferenceToNoCharacterIsNoXmlFile) {
    const zel::ScopedTextLookup texts([](std::string_view key) {
        return key == "INVALID_XML_FILE" ? std::string("%s is not a %s file") : std::string(key);
    });
    LoadKnownContent();
    const std::string full = zel::test::ReadWholeFile(FixturePath("config_full.xml"));
    const std::string name = "name=\"Pump station North\"";
    ASSERT_NE(full.find(name), std::string::npos);
    // Refused: decimal and hex zero, 4294967296 (one past the largest 32-bit value), the surrogate
    // D800, and 110000, one past the last code point 10FFFF; accepted, 65 is A and 10FFFF becomes
    // the UTF-8 bytes F4 8F BF BF.
    const struct {
        const char* reference;
        const char* loadsAs;  // nullptr: refused
    } cases[] = {
        {"&#0;", nullptr},
        {"&#x0;", nullptr},
        {"&#4294967296;", nullptr},
        {"&#xD800;", nullptr},
        {"&#x110000;", nullptr},
        // Last: these replace the document.
        {"&#65;", "Every ATAIL"},
        {"&#x10FFFF;", "Every \xf4\x8f\xbf\xbfTAIL"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // Each case starts from the full fixture with the reference between "Every " and "TAIL",
        // so a value cut at the reference would lose TAIL.
        std::string content = full;
        content.replace(content.find(name), name.size(),
                        std::string("name=\"Every ") + c.reference + "TAIL\"");
        const std::string path =
            zel::PrivateTempDir::UniqueName("reference" + std::to_string(n++), ".xml");
        zel::test::WriteWholeFile(path, content);
        // Accepted cases replace the document, so ExpectUnchanged is checked only for the refused
        // cases before them.
        if (c.loadsAs != nullptr) {
            ASSERT_TRUE(config_.LoadFromFile(path)) << config_.LastError;
            EXPECT_EQ(config_.Name, c.loadsAs);
            continue;
        }
        EXPECT_FALSE(config_.LoadFromFile(path));
        EXPECT_EQ(config_.LastError, path + " is not a zelconfig file");
        ExpectUnchanged();
    }
}

TEST_F(ConfigXmlLoadTest, TooDeepNestingIsRefused) {
    LoadKnownContent();
    std::string deep = R"(<zelconfig devicetype="ZEL717" major="1" minor="0"><parameters>)";
    // 300 rounds of parameter and parameters inside the root and outer parameters give 602 levels
    // of elements.
    for (int i = 0; i < 300; ++i) deep += "<parameter id=\"g\"><parameters>";
    for (int i = 0; i < 300; ++i) deep += "</parameters></parameter>";
    deep += "</parameters></zelconfig>";
    const std::string path = zel::PrivateTempDir::UniqueName("deep", ".xml");
    zel::test::WriteWholeFile(path, deep);
    EXPECT_FALSE(config_.LoadFromFile(path));
    EXPECT_EQ(config_.LastError, "INVALID_XML_FILE");
    ExpectUnchanged();
}

// A successful load leaves LastError as it was, so LastError alone does not tell whether the last
// load failed.
TEST_F(ConfigXmlLoadTest, SuccessfulLoadKeepsTheLastError) {
    config_.LastError = "earlier";
    ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_full.xml")));
    EXPECT_EQ(config_.LastError, "earlier");
}

TEST_F(ConfigXmlLoadTest, SnapshotSaveAndRestore) {
    LoadKnownContent();
    // The name, sensors and device type are all changed after this, so ExpectUnchanged after the
    // restore passes only if snapshot 2 replaced them.
    ASSERT_TRUE(config_.SaveToTempFile(2));
    // Change the document, then restore the snapshot.
    config_.Sensors.reset();
    config_.Name = "Changed";
    ASSERT_TRUE(config_.SetDeviceType("ZEL70", 2, 0));
    ASSERT_TRUE(config_.LoadFromTempFile(2)) << config_.LastError;
    ExpectUnchanged();

    // Each index has its own file; a missing snapshot is a failed load that
    // changes nothing.
    EXPECT_FALSE(config_.LoadFromTempFile(4));
    // Nothing was saved under 4; the missing file reports the same key as a broken one.
    EXPECT_EQ(config_.LastError, "INVALID_XML_FILE");
    ExpectUnchanged();

    // Out-of-range indices use snapshot 0.
    config_.Name = "Snapshot zero";
    // -3 and 9 are both out of range, so the save with -3 and the loads with 0 and 9 all meet at
    // snapshot 0.
    ASSERT_TRUE(config_.SaveToTempFile(-3));
    config_.Name = "Other";
    ASSERT_TRUE(config_.LoadFromTempFile(0));
    EXPECT_EQ(config_.Name, "Snapshot zero");
    config_.Name = "Other";
    ASSERT_TRUE(config_.LoadFromTempFile(9));
    EXPECT_EQ(config_.Name, "Snapshot zero");
}

// ok starts false, so the true result shows ValidateAll sets it; a default document with every
// list null gives an empty report.
TEST_F(ConfigXmlLoadTest, AllNullListsValidate) {
    TZelConfigXml empty;
    bool ok = false;
    EXPECT_EQ(empty.ValidateAll(ok, CurrentDeviceType, ProgramXml), "");
    EXPECT_TRUE(ok);
}

TEST_F(ConfigXmlLoadTest, ValidateAllReportsTheFirstFailingList) {
    ASSERT_TRUE(config_.LoadFromFile(FixturePath("config_legacy_type.xml")));
    CurrentDeviceType = catalogue_.DeviceMaskFor(*catalogue_.FindDeviceType("ZEL93II"));
    ASSERT_NE(CurrentDeviceType, nullptr);
    bool ok = false;
    // The report names an entry even while ok stays true; only the unknown entry below turns ok
    // false.
    EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml), "PARAMETER: System id=12");
    EXPECT_TRUE(ok);

    TZelParameters* list = config_.Parameters.get();
    // NOPE is not a catalogue parameter; the report then names it, marked <DOESNT_EXIST>, in place
    // of the system id line.
    list->Add(std::make_unique<TZelParameter>("NOPE", "1"));
    EXPECT_EQ(config_.ValidateAll(ok, CurrentDeviceType, ProgramXml),
              "PARAMETER: NOPE=<DOESNT_EXIST>");
    EXPECT_FALSE(ok);
}

}  // namespace
