/*
 * Tests how an external tool's path is found. IsAcceptableTool accepts only an absolute path to an
 * executable regular file, following links. FindTool uses a configured path alone when one is set,
 * else it walks a colon-separated search path. The fixture writes small shell scripts with chosen
 * permission bits into a TempFolder owned by the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/logic/rules/ToolPaths.h"
#include "tests/sim/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class ToolPathsTest : public ::testing::Test {
protected:
    // A file in the temporary folder with the given permission bits.
    std::string MakeFile(const std::string& name, fs::perms perms) {
        folder.Write(name, "#!/bin/sh\n");
        // Setting the permissions after the write replaces the file's mode, so owner_read alone
        // leaves it without an execute bit.
        fs::permissions(folder.File(name), perms);
        return folder.File(name);
    }

    zel::test::TempFolder folder;
};

TEST_F(ToolPathsTest, OnlyAnAbsolutePathToAnExecutableRegularFileIsAccepted) {
    const std::string tool = MakeFile("zel-093", fs::perms::owner_all);
    const std::string plain = MakeFile("plain", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(folder.File("folder"));
    // The link's target is executable, so the check must follow the link to accept it.
    fs::create_symlink(tool, folder.File("link"));
    struct Case {
        const char* what;
        std::string path;
        bool accepted;
    };
    const Case cases[] = {
        {"executable file", tool, true},
        {"link to an executable file", folder.File("link"), true},
        {"relative path", fs::relative(tool, fs::current_path()).string(), false},
        {"bare name", "zel-093", false},
        {"empty", "", false},
        {"missing file", folder.File("missing"), false},
        {"directory", folder.File("folder"), false},
        {"file without execute bit", plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zel::IsAcceptableTool(c.path), c.accepted) << c.path;
    }
}

TEST_F(ToolPathsTest, SearchPathIsWalkedInOrderSkippingRelativeAndEmptyEntries) {
    fs::create_directories(folder.File("a"));
    fs::create_directories(folder.File("b"));
    fs::create_directories(folder.File("c"));
    MakeFile("a/zeleditor", fs::perms::owner_read);  // not executable: passed over
    const std::string second = MakeFile("b/zeleditor", fs::perms::owner_all);
    MakeFile("c/zeleditor", fs::perms::owner_all);
    // The entries are "", "", "relative/bin", a, b with a trailing slash, and c. The empty and
    // relative entries are skipped, and a's file is not executable. The search stops at b's file,
    // so c's is never reached.
    const std::string path =
        "::relative/bin:" + folder.File("a") + ":" + folder.File("b") + "/:" + folder.File("c");
    EXPECT_EQ(zel::FindTool("", "zeleditor", path), second);
    // An empty search path finds nothing.
    EXPECT_EQ(zel::FindTool("", "zeleditor", ""), "");
    EXPECT_EQ(zel::FindTool("", "zel-093", path), "");
    // A program name is never a path of its own.
    EXPECT_EQ(zel::FindTool("", "b/zeleditor", folder.Dir()), "");
}

TEST_F(ToolPathsTest, AConfiguredPathDecidesAlone) {
    fs::create_directories(folder.File("bin"));
    const std::string onPath = MakeFile("bin/zel-093", fs::perms::owner_all);
    const std::string configured = MakeFile("my tool", fs::perms::owner_all);
    const std::string search = folder.File("bin");
    // Spaces around the configured path are trimmed, and a space inside the file name is kept.
    EXPECT_EQ(zel::FindTool(" " + configured + " ", "zel-093", search), configured);
    // Set but unusable: not found, and the tool on PATH is not started in its place.
    EXPECT_EQ(zel::FindTool("relative/zel-093", "zel-093", search), "");
    EXPECT_EQ(zel::FindTool(folder.File("gone"), "zel-093", search), "");
    // Only when nothing is configured does the search path decide.
    EXPECT_EQ(zel::FindTool("", "zel-093", search), onPath);
}

TEST(ToolNames, AreTheProgramNamesOnPath) {
    // These are the names FindTool looks for on the search path.
    EXPECT_EQ(zel::ToolProgramName(zel::ExternalTool::Zel093), "zel-093");
    EXPECT_EQ(zel::ToolProgramName(zel::ExternalTool::ZelEditor), "zeleditor");
}

}  // namespace
