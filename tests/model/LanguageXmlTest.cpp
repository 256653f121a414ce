/*
 * Tests TZelLanguageXml on a fixture language file copied into a temporary data folder. The
 * language list loads apart from the texts, and the current language comes from the installed
 * settings and is completed from English. Unknown keys are added on lookup, and the file is saved
 * only when it gains something. The fixture points the data paths at the folder, guards the
 * globals and sets SettingsXml to its own settings, whose Language each test chooses before
 * loading. What was saved is read back through the XML DOM by Children.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/ZelLanguage.h"
#include "model/ZelLanguageXml.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStation.h"
#include "model/ZelText.h"
#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "platform/XmlDom.h"
#include "platform/XmlHelpers.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/TempFolder.h"

namespace {

// Tests compare the saved file with this text to show that a load wrote nothing.
std::string Fixture(const std::string& name) {
    return zel::test::ReadWholeFile(zel::sim::FixturesDir() + name);
}

// A rewrite replaces the file (atomic save), so its inode tells whether it was saved.
ino_t Inode(const std::string& path) {
    // A failed stat gives 0, so a missing file reads as inode 0 rather than as an uninitialised
    // value.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Follows Next from head in file order; a null head gives an empty list.
std::vector<std::string> Ids(TZelXmlNode* head) {
    std::vector<std::string> ids;
    for (TZelXmlNode* n = head; n; n = n->Next.get()) ids.push_back(n->Id);
    return ids;
}

// The children of the "text" element with the key, as name=text pairs, read from the file.
std::vector<std::string> Children(const std::string& path, const std::string& key) {
    // A load failure is a test failure and leaves the list empty. Only element children count, so
    // comments and whitespace are skipped. Two children for one language both appear, as the
    // BOTH_EMPTY test expects.
    zel::XmlDocument document;
    EXPECT_TRUE(document.Load(path));
    std::vector<std::string> out;
    for (const zel::XmlNode& text : document.GetElementsByTagName("text")) {
        if (zel::GetAttribute(text, "id") != key) continue;
        for (const zel::XmlNode& child : text.ChildNodes())
            if (child.IsElement()) out.push_back(child.BaseName() + "=" + child.Text());
    }
    return out;
}

class LanguageXmlTest : public ::testing::Test {
protected:
    // Each test starts from an untouched copy of the fixture. A null SettingsXml would mean
    // English, as the shipped-file test shows.
    void SetUp() override {
        folder.Write("zellanguage.xml", Fixture("language/zellanguage.xml"));
        settings.Settings = std::make_unique<TZelSettings>();
        SettingsXml = &settings;
    }
    void UseLanguage(const std::string& code) { settings.Settings->Language = code; }
    std::string File() const { return folder.File("zellanguage.xml"); }

    // Declaration order builds the folder before the data paths point at it. Teardown restores the
    // paths and globals before the folder is destroyed.
    zel::test::TempFolder folder;
    zel::ScopedDataPaths paths{folder.Dir()};
    zel::sim::GlobalsGuard globals;
    TZelSettingsXml settings;
};

// Invalid codes in the fixture are dropped and the valid ones keep file order. A list load leaves
// Texts null.
TEST_F(LanguageXmlTest, LanguageListLoadSkipsInvalidCodesAndLeavesTextsAlone) {
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(true)) << language.LastError;
    ASSERT_TRUE(language.Languages);
    EXPECT_EQ(Ids(language.Languages->Child.get()),
              (std::vector<std::string>{"ENG", "SLO", "DEU"}));
    EXPECT_EQ(language.Languages->Child->Next->Name, "Slovenščina");
    EXPECT_FALSE(language.Texts);

    // The pointer proves that the next list load keeps the same Texts object.
    ASSERT_TRUE(language.LoadFromFile(false));
    TZelTexts* texts = language.Texts.get();
    ASSERT_TRUE(texts);
    // Each kind of load leaves the other part as it was.
    ASSERT_TRUE(language.LoadFromFile(true));
    EXPECT_EQ(language.Texts.get(), texts);
    ASSERT_TRUE(language.LoadFromFile(false));
    EXPECT_NE(language.Languages.get(), nullptr);
    EXPECT_EQ(Ids(language.Languages->Child.get()).size(), 3u);
}

// "1ENG" and "-x" fail on their first character, while "_x" passes. Empty, spaced, path-like,
// dotted and non-ASCII codes fail.
TEST(LanguageCode, OnlyLettersDigitsUnderscoreAndDash) {
    for (const char* good : {"ENG", "SLO", "en_GB", "pt-BR", "_x"})
        EXPECT_TRUE(TZelLanguage::IsValidCode(good)) << good;
    for (const char* bad : {"", "BAD CODE", "../x", "a/b", "1ENG", "-x", "DE.U", "Ä"})
        EXPECT_FALSE(TZelLanguage::IsValidCode(bad)) << bad;
}

TEST_F(LanguageXmlTest, TextsLoadGivesTheCurrentLanguageAndCompletesFromEnglish) {
    UseLanguage("SLO");
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(false)) << language.LastError;
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"OK_BTN", "V redu"},          // trimmed
        {"ok_btn", "mala črka"},       // keys differing in case are different keys
        {"ONLY_ENG", "English only"},  // completed from English
    };
    for (const auto& c : cases) EXPECT_EQ(language.Texts->GetText(c.key), c.text) << c.key;
    // Completion reaches the file: ONLY_ENG gains a SLO child holding the English text.
    EXPECT_EQ(Children(File(), "ONLY_ENG"),
              (std::vector<std::string>{"ENG=English only", "SLO=English only"}));
    // Every layer's message text goes through the loaded language.
    EXPECT_EQ(zel::Text("OK_BTN"), "V redu");
}

// In English the load has nothing to complete. An unknown key comes back as itself and is written
// to the file once, with the key as its English text.
TEST_F(LanguageXmlTest, MissingKeyIsAddedOnceAndNotRewrittenAfterwards) {
    UseLanguage("ENG");
    ino_t before = Inode(File());
    {
        TZelLanguageXml language;
        ASSERT_TRUE(language.LoadFromFile(false));
        EXPECT_EQ(Inode(File()), before) << "nothing to complete in English";
        EXPECT_EQ(language.Texts->GetText("NEW_KEY"), "NEW_KEY");
        EXPECT_EQ(Children(File(), "NEW_KEY"), (std::vector<std::string>{"ENG=NEW_KEY"}));
        ino_t saved = Inode(File());
        EXPECT_NE(saved, before);
        EXPECT_EQ(language.Texts->GetText("NEW_KEY"), "NEW_KEY");
        EXPECT_EQ(Inode(File()), saved) << "second lookup must not save";
    }
    // A fresh object reads the file that already holds NEW_KEY.
    ino_t saved = Inode(File());
    TZelLanguageXml again;
    ASSERT_TRUE(again.LoadFromFile(false));
    EXPECT_EQ(again.Texts->GetText("NEW_KEY"), "NEW_KEY");
    EXPECT_EQ(Inode(File()), saved) << "second load adds nothing";
    EXPECT_EQ(Children(File(), "NEW_KEY").size(), 1u);
}

// DEU is valid but absent from the fixture, so the load copies each English text into a new DEU
// child and saves.
TEST_F(LanguageXmlTest, MissingLanguageIsAddedFromEnglishOnceWithoutEmptyTexts) {
    UseLanguage("DEU");
    ino_t before = Inode(File());
    {
        TZelLanguageXml language;
        ASSERT_TRUE(language.LoadFromFile(false));
        EXPECT_NE(Inode(File()), before);
        EXPECT_EQ(language.Texts->GetText("OK_BTN"), "OK");
    }
    struct Case {
        const char* key;
        std::vector<std::string> children;
    } cases[] = {
        {"OK_BTN", {"ENG= OK ", "SLO= V redu ", "DEU=OK"}},
        {"ONLY_ENG", {"ENG=English only", "DEU=English only"}},
        {"BOTH_EMPTY", {"ENG=", "SLO="}},  // nothing to copy: not recorded at load
    };
    // Existing children keep their spacing, while the DEU copy is the trimmed English text: " OK "
    // becomes "OK".
    for (const auto& c : cases) EXPECT_EQ(Children(File(), c.key), c.children) << c.key;

    ino_t saved = Inode(File());
    TZelLanguageXml again;
    ASSERT_TRUE(again.LoadFromFile(false));
    EXPECT_EQ(Inode(File()), saved) << "a complete file is not rewritten";
}

// The load leaves BOTH_EMPTY alone. The lookup falls back to the key and appends a SLO child
// holding it after the empty one, and later loads accept that child.
TEST_F(LanguageXmlTest, TextEmptyInBothLanguagesIsTheKeyRecordedOnce) {
    UseLanguage("SLO");
    {
        TZelLanguageXml language;
        ASSERT_TRUE(language.LoadFromFile(false));
        EXPECT_EQ(language.Texts->GetText("BOTH_EMPTY"), "BOTH_EMPTY");
        EXPECT_EQ(Children(File(), "BOTH_EMPTY"),
                  (std::vector<std::string>{"ENG=", "SLO=", "SLO=BOTH_EMPTY"}));
    }
    ino_t saved = Inode(File());
    TZelLanguageXml again;
    ASSERT_TRUE(again.LoadFromFile(false));
    EXPECT_EQ(again.Texts->GetText("BOTH_EMPTY"), "BOTH_EMPTY");
    EXPECT_EQ(Inode(File()), saved);
}

// The chain follows the file's order and holds just these four text elements, so the comment
// between them was not read as one.
TEST_F(LanguageXmlTest, CommentInsideTextsIsKeptAndNeverAText) {
    UseLanguage("SLO");
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(false));  // completes ONLY_ENG, so the file is saved
    EXPECT_EQ(Ids(language.Texts->Child.get()),
              (std::vector<std::string>{"OK_BTN", "ONLY_ENG", "BOTH_EMPTY", "ok_btn"}));
    std::string saved = folder.Read("zellanguage.xml");
    EXPECT_NE(saved.find("<!-- translators: keys below are checked by hand -->"), std::string::npos)
        << saved;
}

// The load uses English, and the file stays byte for byte the fixture: no language with that code
// is added.
TEST_F(LanguageXmlTest, InvalidCurrentLanguageFallsBackToEnglish) {
    UseLanguage("../x");
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(false));
    EXPECT_EQ(language.Texts->GetText("OK_BTN"), "OK");
    EXPECT_EQ(folder.Read("zellanguage.xml"), Fixture("language/zellanguage.xml"));
}

// The reload sees a file with another root element. It fails, names the full path in LastError and
// keeps the first load's Texts object answering lookups.
TEST_F(LanguageXmlTest, FailedLoadReportsThePathAndKeepsWhatWasLoaded) {
    UseLanguage("ENG");
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(false));
    TZelTexts* texts = language.Texts.get();
    folder.Write("zellanguage.xml", "<zelsettings/>");
    EXPECT_FALSE(language.LoadFromFile(false));
    EXPECT_EQ(language.LastError,
              "File " + folder.File("zellanguage.xml") + " is not a valid zellanguage file!");
    EXPECT_EQ(language.Texts.get(), texts);
    EXPECT_EQ(language.Texts->GetText("OK_BTN"), "OK");
}

// Once the language object is destroyed, zel::Text answers with the key itself.
TEST_F(LanguageXmlTest, DestroyedLanguageNoLongerAnswersMessageTexts) {
    UseLanguage("SLO");
    {
        TZelLanguageXml language;
        ASSERT_TRUE(language.LoadFromFile(false));
        EXPECT_EQ(zel::Text("OK_BTN"), "V redu");
    }
    EXPECT_EQ(zel::Text("OK_BTN"), "OK_BTN");
}

// LATE_KEY is looked up only after the list reload, so finding it in the file shows that lookups
// still save.
TEST_F(LanguageXmlTest, KeyAddedAfterALanguageListReloadStillReachesTheFile) {
    UseLanguage("ENG");
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(false));
    ASSERT_TRUE(language.LoadFromFile(true));  // must not cut the texts off their document
    EXPECT_EQ(language.Texts->GetText("LATE_KEY"), "LATE_KEY");
    EXPECT_EQ(Children(File(), "LATE_KEY"), (std::vector<std::string>{"ENG=LATE_KEY"}));
    EXPECT_EQ(Ids(language.Languages->Child.get()).size(), 3u);
}

// TZelSubStation::Read resolves its nameid attribute through the loaded texts, giving the SLO
// name.
TEST_F(LanguageXmlTest, NameKeysOfOtherFilesResolveThroughTheLoadedTexts) {
    UseLanguage("SLO");
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(false));
    zel::XmlDocument document;
    ASSERT_TRUE(document.LoadFromString("<substation id=\"1\" nameid=\"OK_BTN\" portnbr=\"5\"/>"));
    TZelSubStation station;
    station.Read(document.DocumentElement());
    EXPECT_EQ(station.Name, "V redu");
}

// With separate prog, cfg and state folders, the completed file goes to cfg and prog stays the
// fixture. The key added while DEU is current gets only a DEU child.
TEST(LanguageXmlFolders, CompletedFileIsWrittenToTheWritableFolderAndReadFromThere) {
    zel::test::TempFolder folder;
    folder.Write("prog/zellanguage.xml", Fixture("language/zellanguage.xml"));
    zel::ScopedDataPaths paths(
        zel::DataFolders{folder.Dir() + "prog", folder.Dir() + "cfg", folder.Dir() + "state"});
    zel::sim::GlobalsGuard globals;
    TZelSettingsXml settings;
    settings.Settings = std::make_unique<TZelSettings>();
    settings.Settings->Language = "DEU";
    SettingsXml = &settings;
    {
        TZelLanguageXml language;
        ASSERT_TRUE(language.LoadFromFile(false)) << language.LastError;
        EXPECT_EQ(language.Texts->GetText("NEW_KEY"), "NEW_KEY");
    }
    EXPECT_EQ(folder.Read("prog/zellanguage.xml"), Fixture("language/zellanguage.xml"));
    EXPECT_EQ(Children(folder.File("cfg/zellanguage.xml"), "NEW_KEY"),
              (std::vector<std::string>{"DEU=NEW_KEY"}));
    // The second load reads the cfg copy, where NEW_KEY already exists, so its lookup leaves the
    // cfg file's inode unchanged.
    TZelLanguageXml again;
    ASSERT_TRUE(again.LoadFromFile(false));
    EXPECT_EQ(again.Texts->GetText("ONLY_ENG"), "English only");
    ino_t saved = Inode(folder.File("cfg/zellanguage.xml"));
    EXPECT_EQ(again.Texts->GetText("NEW_KEY"), "NEW_KEY");
    EXPECT_EQ(Inode(folder.File("cfg/zellanguage.xml")), saved);
}

// Uses the copied shipped files with the temporary folder as the writable and state folder, so any
// save would show up there.
TEST(ShippedLanguageFile, LoadsWithEnglishTextsForEveryKeyAndNeedsNoSave) {
    // The build copies the shipped files next to the test program.
    const std::string program = zel::DataPaths::ProgramDir();
    zel::test::TempFolder folder;
    zel::ScopedDataPaths paths(zel::DataFolders{program, folder.Dir(), folder.Dir()});
    zel::sim::GlobalsGuard globals;
    SettingsXml = nullptr;  // no settings: English
    TZelLanguageXml language;
    ASSERT_TRUE(language.LoadFromFile(true)) << language.LastError;
    ASSERT_TRUE(language.Languages && language.Languages->Child);
    EXPECT_EQ(language.Languages->Child->Id, "ENG");
    ASSERT_TRUE(language.LoadFromFile(false)) << language.LastError;
    int count = 0;
    // Every text needs a non-empty English value, and the count guards against a file that loaded
    // nearly empty.
    for (TZelText& text : zel::Chain<TZelText>(language.Texts->Child)) {
        EXPECT_FALSE(text.Value.empty()) << text.Id;
        ++count;
    }
    EXPECT_GT(count, 100);
    EXPECT_EQ(language.Texts->GetText("INVALID_XML_FILE"), "File %s is not a valid %s file!");
    EXPECT_FALSE(folder.Exists("zellanguage.xml"));
}

}  // namespace
