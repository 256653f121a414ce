// Asking for the access level: a level already granted asks nothing, and a password file the
// program does not use is told on the terminal and handed to the dialog.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "app/logic/rules/AccessLevelGrant.h"
#include "platform/DataPaths.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/AccessFileOwners.h"

namespace zel::test {
namespace {

TEST(AccessLevelGrant, ALevelAlreadyGrantedAsksNothing) {
    for (const int granted : {1, 2}) {
        SCOPED_TRACE(granted);
        int level = granted;
        std::ostringstream terminal;
        bool asked = false;
        EXPECT_TRUE(GrantAccessLevel(level, Owners().Trust(), terminal,
                                     [&asked](const AccessPasswords&) { asked = true; }));
        EXPECT_FALSE(asked);
        EXPECT_EQ(level, granted);
        EXPECT_EQ(terminal.str(), "");
    }
}

TEST(AccessLevelGrant, ARefusedFileIsToldAndTheDialogDecides) {
    TempFolder program;
    AccessPasswords planted;
    ASSERT_EQ(planted.Set(2, "planted", MinimumHashLimits()), "");
    const std::string file = program.File("zelaccess.xml");
    ASSERT_EQ(planted.Save(file), "");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ScopedDataPaths paths(program.Dir());
    // The test's own files stand for root's, and the program lives in its folder.
    Owners owners;
    owners.RunFrom(program.Dir());

    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        int level = 0;
        std::ostringstream terminal;
        std::string shown;
        const bool granted = GrantAccessLevel(level, owners.Trust(), terminal,
                                              [&](const AccessPasswords& passwords) {
                                                  ASSERT_FALSE(passwords.Refusals().empty());
                                                  shown = passwords.Refusals().front().File;
                                                  // The planted hash grants nothing.
                                                  EXPECT_EQ(passwords.Check("planted"), 0);
                                                  level = answer;
                                              });
        EXPECT_EQ(granted, answer > 0);
        EXPECT_EQ(shown, file);
        EXPECT_NE(terminal.str().find("zelprogrammer: the access password file " + file +
                                      " is not used: group or others may change it (mode "
                                      "0666).\n"),
                  std::string::npos)
            << terminal.str();
    }
}

}  // namespace
}  // namespace zel::test
