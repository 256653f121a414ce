// The configuration document without a catalogue: device type and family, the mask rule,
// saving, snapshot files and the link slot.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "tests/model/ConfigTestUtil.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/SmallDisk.h"
#include "tests/sim/TempFolder.h"

namespace {

using zel::test::CanonicalFile;

// Limits groups the five size limits so that one EXPECT_EQ compares them all. The defaulted ==
// compares the members one by one, in the order they are declared.
struct Limits {
    int systemId, systemName, tagName, code, unit;
    bool operator==(const Limits&) const = default;
};

// LimitsOf copies the size fields in the same order Limits declares them, so the brace
// initialisation lines each value up with its member.
Limits LimitsOf(const TZelConfigXml& config) {
    return {config.SystemIdSize, config.SystemNameSize, config.TagNameSize, config.CodeSize,
            config.UnitSize};
}

// Each known key must make SetDeviceType return true and store the key, major and minor as given.
// It must also set the family and all five limits, and zel::DeviceFamilyOf must report the same
// family for the key.
TEST(ConfigXmlDeviceTypeTest, FamilyAndLimitsByKey) {
    struct Case {
        const char* key;
        int family;
        Limits limits;
    };
    // The limits follow Limits order: system id, system name, tag name, code, unit. Every key of
    // one family has the same set.
    const Case cases[] = {
        {"ZEL93II", 1, {15, 20, 16, 5, 6}}, {"ZEL93III", 1, {15, 20, 16, 5, 6}},
        {"ZEL520", 1, {15, 20, 16, 5, 6}},  {"ZEL717", 2, {6, 26, 16, 5, 6}},
        {"ZEL8140", 2, {6, 26, 16, 5, 6}},  {"ZEL6912", 3, {3, 26, 0, 0, 0}},
        {"ZEL70", 4, {32, 32, 32, 8, 16}},  {"ZEL62", 4, {32, 32, 32, 8, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case gets a new document, so no limits carry over from the key before it.
        TZelConfigXml config;
        EXPECT_TRUE(config.SetDeviceType(c.key, 3, 7));
        EXPECT_EQ(config.DeviceType, c.key);
        EXPECT_EQ(config.Major, 3);
        EXPECT_EQ(config.Minor, 7);
        EXPECT_EQ(config.DeviceFamily, c.family);
        EXPECT_EQ(LimitsOf(config), c.limits);
        EXPECT_EQ(zel::DeviceFamilyOf(c.key), c.family);
    }
}

// Starting from a new document, family 3 gives {3, 26, 0, 0, 0}. After family 1, only the system
// id and system name change (15, 20 become 3, 26), and the tag, code and unit keep family 1's 16,
// 5 and 6.
TEST(ConfigXmlDeviceTypeTest, Family3KeepsTheOtherLimitsOfThePreviousFamily) {
    TZelConfigXml config;
    config.SetDeviceType("ZEL93II", 1, 0);
    EXPECT_TRUE(config.SetDeviceType("ZEL6912", 1, 0));
    EXPECT_EQ(LimitsOf(config), (Limits{3, 26, 16, 5, 6}));
}

// Keys match exactly, so other case, a leading space, empty text and unknown text all fail. The
// failed call still overwrites DeviceType, Major and Minor, but family 2 and its limits from the
// earlier ZEL717 call stay.
TEST(ConfigXmlDeviceTypeTest, UnknownKeyStoresTheValuesButKeepsFamilyAndLimits) {
    for (const char* key : {"ZEL999", "zel717", "", "93553", " ZEL717"}) {
        SCOPED_TRACE(key);
        TZelConfigXml config;
        config.SetDeviceType("ZEL717", 1, 2);
        EXPECT_FALSE(config.SetDeviceType(key, 4, 5));
        EXPECT_EQ(config.DeviceType, key);
        EXPECT_EQ(config.Major, 4);
        EXPECT_EQ(config.Minor, 5);
        EXPECT_EQ(config.DeviceFamily, 2);
        EXPECT_EQ(LimitsOf(config), (Limits{6, 26, 16, 5, 6}));
    }
}

// For non-family-4 keys, the mask must have the exact same type and the same major, and the
// document's minor must lie in minor..minormax inclusive. Against 4..5, minors 4 and 5 pass while
// 3 fails, and major 2 fails against major 1. ZEL70 and ZEL62 documents of major 2 or more accept
// any mask of their own type, whatever its version.
TEST(ConfigXmlDeviceMaskTest, MatchTable) {
    struct Case {
        const char* documentType;
        int documentMajor, documentMinor;
        const char* maskType;
        int major, minor, minormax;
        bool matches;
    };
    const Case cases[] = {
        {"ZEL93II", 1, 5, "ZEL93II", 1, 4, 5, true},
        {"ZEL93II", 1, 4, "ZEL93II", 1, 4, 5, true},
        {"ZEL93II", 1, 5, "ZEL93II", 1, 6, 9, false},
        {"ZEL93II", 1, 3, "ZEL93II", 1, 4, 5, false},
        {"ZEL93II", 2, 5, "ZEL93II", 1, 4, 5, false},
        {"ZEL93II", 1, 5, "ZEL93III", 1, 4, 5, false},
        {"ZEL93II", 1, 5, "zel93ii", 1, 4, 5, false},  // exact comparison
        {"ZEL70", 3, 0, "ZEL70", 1, 0, 3, true},       // major 2 or more: any ZEL70 mask
        {"ZEL70", 2, 99, "ZEL70", 5, 0, 0, true},
        {"ZEL62", 2, 0, "ZEL62", 1, 0, 0, true},
        {"ZEL62", 2, 0, "ZEL70", 2, 0, 9, false},
        {"ZEL70", 1, 2, "ZEL70", 1, 0, 3, true},  // below 2: the usual rule
        {"ZEL70", 1, 4, "ZEL70", 1, 0, 3, false},
        {"ZEL62", 1, 1, "ZEL62", 2, 0, 9, false},
        {"ZEL717", 3, 0, "ZEL717", 1, 0, 9, false},  // only the family 4 keys are relaxed
        {"", 0, 0, "", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        // The trace names the document's type and version and the mask's type, so a failing row
        // can be told apart in the output.
        SCOPED_TRACE(std::string(c.documentType) + " " + std::to_string(c.documentMajor) + "." +
                     std::to_string(c.documentMinor) + " against " + c.maskType);
        EXPECT_EQ(zel::DeviceMaskAccepts(c.documentType, c.documentMajor, c.documentMinor,
                                         c.maskType, c.major, c.minor, c.minormax),
                  c.matches);
    }
}

TEST(ConfigXmlSaveTest, EmptyDocumentWritesOnlyTheRoot) {
    // An empty document saves only its root with major and minor, and no XML declaration. After a
    // name and device type are set, they appear as attributes ahead of the version, and the second
    // save overwrites the same path.
    TZelConfigXml config;
    const std::string path = zel::PrivateTempDir::UniqueName("empty", ".xml");
    ASSERT_TRUE(config.SaveToFile(path));
    EXPECT_EQ(CanonicalFile(path), "zelconfig major=\"0\" minor=\"0\"\n");
    const std::string text = zel::test::ReadWholeFile(path);
    EXPECT_EQ(text.find("<?xml"), std::string::npos);

    config.Name = "Station";
    config.SetDeviceType("ZEL717", 1, 2);
    ASSERT_TRUE(config.SaveToFile(path));
    EXPECT_EQ(CanonicalFile(path),
              "zelconfig name=\"Station\" devicetype=\"ZEL717\" major=\"1\" minor=\"2\"\n");
    std::filesystem::remove(path);
}

TEST(ConfigXmlSaveTest, FailuresLeaveTheirText) {
    TZelConfigXml config;
    // This first failure runs under the default text lookup, which leaves the bare key in
    // LastError.
    EXPECT_FALSE(config.SaveToFile(""));
    EXPECT_EQ(config.LastError, "INVALID_XML_FILE");

    // Under this lookup, WRITE_XML_FAILED is filled with the root name and the path, then followed
    // by the system's reason and a full stop. INVALID_XML_FILE is filled with the empty path and
    // the root name, which is where the leading space comes from.
    zel::ScopedTextLookup texts([](std::string_view key) {
        if (key == "WRITE_XML_FAILED") return std::string("Could not write %s to %s");
        if (key == "INVALID_XML_FILE") return std::string("%s is no %s file");
        return std::string(key);
    });
    // The folders on this path do not exist, so the save's open fails with "No such file or
    // directory".
    const std::string path = zel::PrivateTempDir::Path() + "/no/such/folder/x.xml";
    EXPECT_FALSE(config.SaveToFile(path));
    // Which file, and the system's reason.
    EXPECT_EQ(config.LastError,
              "Could not write zelconfig to " + path + ": No such file or directory.");
    EXPECT_FALSE(config.SaveToFile(""));
    EXPECT_EQ(config.LastError, " is no zelconfig file");
}

// A configuration may hold device passwords: a new file is the user's alone. A save that the
// disk refuses names the file and the system's reason, and leaves the old file whole.
TEST(ConfigXmlSaveTest, NewFilesArePrivateAndARefusingDiskSaysWhy) {
    zel::ScopedTextLookup texts([](std::string_view key) {
        return key == "WRITE_XML_FAILED" ? std::string("Could not write %s to %s")
                                         : std::string(key);
    });
    zel::test::TempFolder folder;
    TZelConfigXml config;
    config.SetDeviceType("ZEL717", 1, 2);
    // umask(0) clears the process mask, so the 0600 checked below comes from the mode the save
    // asks for. The old mask is put back before the ASSERT, which could otherwise return with the
    // mask still cleared.
    const mode_t saved = ::umask(0);
    const bool written = config.SaveToFile(folder.File("station.xml"));
    ::umask(saved);
    ASSERT_TRUE(written) << config.LastError;
    EXPECT_EQ(std::filesystem::status(folder.File("station.xml")).permissions(),
              std::filesystem::perms(0600));

    const struct {
        zel::test::SmallDisk::Kind kind;
        const char* reason;
    } cases[] = {{zel::test::SmallDisk::Kind::Full, "No space left on device"},
                 {zel::test::SmallDisk::Kind::ReadOnly, "Read-only file system"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each SmallDisk sits in its own folder named after the case. Its file "kept" must still
        // read "kept" after the refused save.
        const zel::test::SmallDisk disk(folder.File(c.reason), c.kind);
        EXPECT_FALSE(config.SaveToFile(disk.File("kept")));
        EXPECT_EQ(config.LastError,
                  "Could not write zelconfig to " + disk.File("kept") + ": " + c.reason + ".");
        EXPECT_EQ(zel::test::ReadWholeFile(disk.File("kept")), "kept");
    }
}

TEST(ConfigXmlSnapshotTest, FileNamesArePrivateDistinctAndNotCreated) {
    // The five snapshot names and the data file name must be six distinct strings. The snapshot
    // names sit directly under the private temporary folder and end in .xml, and building the
    // document creates none of them. A second document gets different names.
    TZelConfigXml config;
    std::set<std::string> names(config.TempFileNames.begin(), config.TempFileNames.end());
    names.insert(config.DataFileName);
    EXPECT_EQ(names.size(), 6U);
    for (const std::string& name : config.TempFileNames) {
        // rfind with a start position of 0 tests whether the name begins with the prefix.
        EXPECT_EQ(name.rfind(zel::PrivateTempDir::Path() + "/", 0), 0U);
        EXPECT_TRUE(name.ends_with(".xml"));
        EXPECT_FALSE(std::filesystem::exists(name));
    }
    EXPECT_TRUE(config.DataFileName.ends_with(".txt"));
    TZelConfigXml second;
    EXPECT_NE(second.TempFileNames[0], config.TempFileNames[0]);
}

TEST(ConfigXmlSnapshotTest, IndexOutsideOneToFourMeansSnapshotZero) {
    // TempFileName maps 1 to 4 to their own slots and every other index, negatives included, to
    // slot 0. SaveToTempFile maps indexes the same way: 7 writes slot 0, 3 writes slot 3, and slot
    // 1 is left unwritten.
    TZelConfigXml config;
    for (int index : {-1, 0, 5, 7, 1000})
        EXPECT_EQ(config.TempFileName(index), config.TempFileNames[0]);
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(config.TempFileName(index),
                  config.TempFileNames[static_cast<std::size_t>(index)]);

    ASSERT_TRUE(config.SaveToTempFile(7));
    EXPECT_TRUE(std::filesystem::exists(config.TempFileNames[0]));
    ASSERT_TRUE(config.SaveToTempFile(3));
    EXPECT_TRUE(std::filesystem::exists(config.TempFileNames[3]));
    EXPECT_FALSE(std::filesystem::exists(config.TempFileNames[1]));
}

// A snapshot that could not be saved is not loaded: its load says why the save failed, until a
// save succeeds; without a private temporary folder, the folder's reason.
TEST(ConfigXmlSnapshotTest, ASnapshotThatCouldNotBeKeptSaysWhy) {
    zel::test::TempFolder folder;
    const std::string missing = folder.File("no-tmp");
    {
        // The scoped folder points at a path that does not exist, which leaves the private
        // temporary folder unusable inside this block. PrivateTempDir::Failure then holds the
        // reason, and the failed save copies it into LastError.
        const zel::ScopedPrivateTempDir broken(missing);
        TZelConfigXml config;
        config.Name = "North";
        EXPECT_FALSE(config.SaveToTempFile(3));
        const std::string reason = zel::PrivateTempDir::Failure();
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(config.LastError, reason);
        // Clearing LastError before the load shows that the load states the save's reason again
        // itself. The unchanged Name shows that the refused load leaves the document as it was.
        config.LastError.clear();
        EXPECT_FALSE(config.LoadFromTempFile(3));
        EXPECT_EQ(config.LastError, reason);
        EXPECT_EQ(config.Name, "North");
        // After a device read or write: no error is left for it, and the undo still says why.
        config.LastError.clear();
        // KeepDeviceSnapshot also fails without a usable folder, yet leaves LastError empty.
        EXPECT_FALSE(config.KeepDeviceSnapshot());
        EXPECT_EQ(config.LastError, "");
        EXPECT_FALSE(config.LoadFromTempFile(3));
        EXPECT_EQ(config.LastError, reason);
        // Another snapshot never saved loads as a missing file does, in the load's words.
        EXPECT_FALSE(config.LoadFromTempFile(2));
        EXPECT_NE(config.LastError, reason);
    }
    // A save that fails for another reason, and then succeeds.
    TZelConfigXml config;
    const std::string kept = config.TempFileNames[1];
    // Pointing slot 1 into the missing folder makes the write itself fail while the private folder
    // works, so the remembered reason is the write's own.
    config.TempFileNames[1] = missing + "/snapshot.xml";
    EXPECT_FALSE(config.SaveToTempFile(1));
    const std::string reason = config.LastError;
    EXPECT_FALSE(reason.empty());
    config.LastError.clear();
    EXPECT_FALSE(config.LoadFromTempFile(1));
    EXPECT_EQ(config.LastError, reason);
    // Once slot 1 is restored, a successful save drops the remembered failure for it.
    config.TempFileNames[1] = kept;
    ASSERT_TRUE(config.SaveToTempFile(1)) << config.LastError;
    EXPECT_TRUE(std::filesystem::exists(kept));
    // The load reads the file again (this document has no device type, so the file's version
    // is refused), no longer the old save's reason.
    config.LastError.clear();
    // The result is ignored on purpose. Only the changed LastError matters here.
    config.LoadFromTempFile(1);
    EXPECT_NE(config.LastError, reason);
}

TEST(ConfigXmlSnapshotTest, FilesAreGoneWhenTheDocumentIsDestroyed) {
    std::array<std::string, 5> names;
    std::string dataFile;
    {
        // Every slot is saved and the data file is written by the test, so the destructor must
        // remove files whichever side created them. The unique_ptr destroys the document at the
        // closing brace.
        auto config = std::make_unique<TZelConfigXml>();
        for (int index = 0; index < 5; ++index) ASSERT_TRUE(config->SaveToTempFile(index));
        zel::test::WriteWholeFile(config->DataFileName, "data");
        names = config->TempFileNames;
        dataFile = config->DataFileName;
        for (const std::string& name : names) ASSERT_TRUE(std::filesystem::exists(name));
    }
    for (const std::string& name : names) EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists(dataFile));
}

TEST(ConfigXmlLifetimeTest, DestroyingTheCurrentDocumentClearsTheGlobal) {
    // Setting the global to this document and then destroying it must leave the global null.
    zel::sim::GlobalsGuard globals;
    auto config = std::make_unique<TZelConfigXml>();
    ConfigXml = config.get();
    config.reset();
    EXPECT_EQ(ConfigXml, nullptr);
}

TEST(ConfigXmlLifetimeTest, CloseInterfaceWithoutALinkIsHarmless) {
    // CloseInterface is called twice with no link ever opened. Neither call may fail, and
    // DeviceInterface stays empty.
    TZelConfigXml config;
    config.CloseInterface();
    config.CloseInterface();
    EXPECT_FALSE(config.DeviceInterface);
}

TEST(ConfigXmlReadFailureTest, UnreadableFilesFailWithInvalidXmlFile) {
    // An empty path, a missing file, malformed XML and a root other than zelconfig all fill
    // INVALID_XML_FILE with the path and zelconfig. The brackets and bar in the template show both
    // arguments in the result.
    zel::ScopedTextLookup texts([](std::string_view key) {
        return key == "INVALID_XML_FILE" ? std::string("[%s|%s]") : std::string(key);
    });
    const std::string dir = zel::PrivateTempDir::Path();
    const std::string notXml = dir + "/not-xml.xml";
    zel::test::WriteWholeFile(notXml, "<zelconfig devicetype=\"ZEL717\"><sensors>");
    const std::string foreign = dir + "/foreign.xml";
    zel::test::WriteWholeFile(foreign, "<zelsettings><settings/></zelsettings>");

    for (const std::string& path : {std::string(), dir + "/missing.xml", notXml, foreign}) {
        SCOPED_TRACE(path);
        TZelConfigXml config;
        config.Name = "Kept";
        // A non-empty Sensors list lets the test see that a failed load keeps the document's lists
        // as well as its Name.
        config.Sensors = std::make_unique<TZelSensors>();
        EXPECT_FALSE(config.LoadFromFile(path));
        EXPECT_EQ(config.LastError, "[" + path + "|zelconfig]");
        EXPECT_EQ(config.Name, "Kept");
        EXPECT_TRUE(config.Sensors);
    }
}

}  // namespace
