/*
 * Checks the order of the family combo, the presets a protocol number selects, and how a help page
 * is found. HelpFolderOf builds the language folder, and HelpPageCandidates lists the files to try
 * in order. FindHelpPage returns the first of those candidates that exists as a regular file. The
 * last test fills a temporary folder one file at a time to watch the winner change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/logic/rules/HelpPages.h"
#include "app/logic/rules/LinkChoices.h"
#include "tests/sim/TempFolder.h"

namespace {

// The combo rows are not in family order: family 4 sits in row 1. FamilyChoiceIndex maps a family
// back to its row and returns -1 for a family that is not listed, such as 0.
TEST(FamilyChoices, FamilyOneThenFourTwoThree) {
    std::vector<int> families;
    for (const zel::FamilyChoice& choice : zel::FamilyChoices()) families.push_back(choice.Family);
    EXPECT_EQ(families, (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(zel::FamilyChoices()[1].Text, "ZEL-070 / ZEL-062");
    for (int family : {1, 2, 3, 4}) {
        EXPECT_EQ(zel::FamilyChoices()[zel::FamilyChoiceIndex(family)].Family, family);
    }
    EXPECT_EQ(zel::FamilyChoiceIndex(0), -1);
}

// Protocol 2 selects row 2 at 9600 and protocol 4 selects row 1 at 115200. Every other value,
// including 0 and negatives, selects row 0 at 19200.
TEST(PresetForProtocol, FamiliesTwoAndFourHaveTheirOwnEntry) {
    struct Case {
        int protocol;
        int familyIndex;
        const char* baud;
    };
    const Case cases[] = {
        {1, 0, "19200"},  {2, 2, "9600"},  {3, 0, "19200"},
        {4, 1, "115200"}, {0, 0, "19200"}, {-7, 0, "19200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        const zel::LinkPreset preset = zel::PresetForProtocol(c.protocol);
        EXPECT_EQ(preset.FamilyIndex, c.familyIndex);
        EXPECT_EQ(preset.BaudText, c.baud);
    }
}

// A language code that could leave the help folder, such as "../x", falls back to ENG, and a
// trailing slash on the install folder is not doubled. When the language already is ENG, the
// English duplicates are dropped and two candidates remain.
TEST(HelpPages, KeywordThenEnglishThenTheIndexes) {
    EXPECT_EQ(zel::HelpFolderOf("/opt/zel", "DEU"), "/opt/zel/help/DEU/");
    EXPECT_EQ(zel::HelpFolderOf("/opt/zel/", "../x"), "/opt/zel/help/ENG/");
    EXPECT_EQ(zel::HelpPageCandidates("/p/help/DEU/", "mainPage"),
              (std::vector<std::string>{"/p/help/DEU/mainPage.html", "/p/help/ENG/mainPage.html",
                                        "/p/help/DEU/index.html", "/p/help/ENG/index.html"}));
    EXPECT_EQ(zel::HelpPageCandidates("/p/help/ENG", "mainPage"),
              (std::vector<std::string>{"/p/help/ENG/mainPage.html", "/p/help/ENG/index.html"}));
    // A keyword that could leave the folder asks for the index pages only.
    for (const char* keyword : {"../secret", "a/b", "", "-x"}) {
        EXPECT_EQ(zel::HelpPageCandidates("/p/help/DEU/", keyword),
                  (std::vector<std::string>{"/p/help/DEU/index.html", "/p/help/ENG/index.html"}))
            << keyword;
    }
}

// Each file written outranks the previous result. The ENG index is used alone, then the DEU index
// beats it, then the ENG keyword page beats both indexes. With no file present the result is an
// empty string.
TEST(HelpPages, TheFirstFileThatIsThere) {
    const zel::test::TempFolder folder;
    namespace fs = std::filesystem;
    const fs::path root = folder.Path() / "help";
    fs::create_directories(root / "DEU");
    // Creating dir.html as a directory also creates the ENG folder, which the writes below rely
    // on.
    fs::create_directories(root / "ENG" / "dir.html");
    const std::string deu = (root / "DEU").string() + "/";
    EXPECT_EQ(zel::FindHelpPage(deu, "mainPage"), "");
    std::ofstream(root / "ENG" / "index.html") << "<p>index</p>";
    EXPECT_EQ(zel::FindHelpPage(deu, "mainPage"), (root / "ENG" / "index.html").string());
    std::ofstream(root / "DEU" / "index.html") << "<p>Index</p>";
    EXPECT_EQ(zel::FindHelpPage(deu, "mainPage"), (root / "DEU" / "index.html").string());
    std::ofstream(root / "ENG" / "mainPage.html") << "<p>main</p>";
    EXPECT_EQ(zel::FindHelpPage(deu, "mainPage"), (root / "ENG" / "mainPage.html").string());
    // A folder named like a page is no page.
    EXPECT_EQ(zel::FindHelpPage(deu, "dir"), (root / "DEU" / "index.html").string());
}

}  // namespace
