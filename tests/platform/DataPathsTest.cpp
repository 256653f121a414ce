/*
 * Checks how DataPaths finds its folders and file names. Resolve is tested as a pure function from
 * a DataEnvironment to the program, config and state folders. ProgramDir is checked against the
 * running test executable. The file functions are checked under a ScopedDataPaths guard, which
 * points them at a test folder for as long as it lives and gives the earlier folders back when it
 * ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/DataPaths.h"
#include "tests/sim/TempFolder.h"

namespace zel {
namespace {

// Every folder Resolve returns ends in '/', added when missing, and an XDG base gets
// "zelprogrammer/" appended: "/st/" and "/st" both give "/st/zelprogrammer/". Relative XDG values
// count as unset.
TEST(DataPaths, ResolveChoosesFoldersByWritabilityAndXdg) {
    struct Case {
        const char* what;
        DataEnvironment env;
        DataFolders want;
    } cases[] = {
        {"writable program folder holds everything",
         {"/opt/zel", true, "/cfg", "/st", "/home/u"},
         {"/opt/zel/", "/opt/zel/", "/opt/zel/"}},
        {"read-only program folder uses XDG folders",
         {"/opt/zel/", false, "/cfg", "/st/", "/home/u"},
         {"/opt/zel/", "/cfg/zelprogrammer/", "/st/zelprogrammer/"}},
        {"unset XDG folders default under home",
         {"/opt/zel", false, "", "", "/home/u"},
         {"/opt/zel/", "/home/u/.config/zelprogrammer/", "/home/u/.local/state/zelprogrammer/"}},
        {"relative XDG folders are ignored",
         {"/opt/zel", false, "cfg", "st", "/home/u/"},
         {"/opt/zel/", "/home/u/.config/zelprogrammer/", "/home/u/.local/state/zelprogrammer/"}},
        {"no home and no XDG: program folder",
         {"/opt/zel", false, "", "", ""},
         {"/opt/zel/", "/opt/zel/", "/opt/zel/"}},
    };
    // c.what is streamed into each failure message so a failing case names itself.
    for (const auto& c : cases) {
        DataFolders got = DataPaths::Resolve(c.env);
        EXPECT_EQ(got.Program, c.want.Program) << c.what;
        EXPECT_EQ(got.Config, c.want.Config) << c.what;
        EXPECT_EQ(got.State, c.want.State) << c.what;
    }
}

TEST(DataPaths, RealProgramFolderIsTheExecutablesFolder) {
    // The test program runs from the build folder, where data files are copied too.
    std::string dir = DataPaths::ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    struct stat st {};
    // Assumes the test executable is named test_platform; stat returning 0 means it sits in the
    // folder ProgramDir reports.
    EXPECT_EQ(stat((dir + "test_platform").c_str(), &st), 0) << dir;
}

TEST(DataPaths, OverridePointsEveryFileAtTheTestFolder) {
    test::TempFolder tmp;
    {
        ScopedDataPaths guard(tmp.Dir());
        EXPECT_EQ(DataPaths::CatalogueFile(), tmp.Dir() + "zelprogrammer.xml");
        EXPECT_EQ(DataPaths::LanguageReadFile(), tmp.Dir() + "zellanguage.xml");
        EXPECT_EQ(DataPaths::LanguageWriteFile(), tmp.Dir() + "zellanguage.xml");
        EXPECT_EQ(DataPaths::SettingsReadFile(), tmp.Dir() + "zelsettings.xml");
        EXPECT_EQ(DataPaths::SettingsWriteFile(), tmp.Dir() + "zelsettings.xml");
        EXPECT_EQ(DataPaths::LogFile(), tmp.Dir() + "zelprogrammer.log");
    }
    // The guard's scope has ended, so the override is gone and ProgramDir is the real folder
    // again.
    EXPECT_NE(DataPaths::ProgramDir(), tmp.Dir());
}

TEST(DataPaths, WrittenCopyIsPreferredOverTheShippedFile) {
    test::TempFolder tmp;
    // Folders are given without a trailing '/', and the config folder lies two levels below
    // anything that exists yet.
    ScopedDataPaths guard(DataFolders{tmp.Dir() + "prog", tmp.Dir() + "cfg/a/b", tmp.Dir() + "st"});
    tmp.Write("prog/zellanguage.xml", "<zellanguage/>");

    // Nothing written yet: the shipped file is read.
    EXPECT_EQ(DataPaths::LanguageReadFile(), tmp.Dir() + "prog/zellanguage.xml");
    // Writing creates the writable folder, private to the user.
    std::string write = DataPaths::LanguageWriteFile();
    EXPECT_EQ(write, tmp.Dir() + "cfg/a/b/zellanguage.xml");
    struct stat st {};
    ASSERT_EQ(stat((tmp.Dir() + "cfg/a/b").c_str(), &st), 0);
    // Only the permission bits are compared: the created folder is readable and writable by its
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Once written there, that copy wins.
    tmp.Write("cfg/a/b/zellanguage.xml", "<zellanguage/>");
    EXPECT_EQ(DataPaths::LanguageReadFile(), write);
    // The catalogue is never looked for elsewhere; the log goes to the state folder.
    EXPECT_EQ(DataPaths::CatalogueFile(), tmp.Dir() + "prog/zelprogrammer.xml");
    EXPECT_EQ(DataPaths::LogFile(), tmp.Dir() + "st/zelprogrammer.log");
    // Asking for the log file also creates the state folder.
    EXPECT_TRUE(tmp.Exists("st"));
}

}  // namespace
}  // namespace zel
