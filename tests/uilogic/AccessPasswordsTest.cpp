#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <optional>
#include <sstream>
#include <string>

#include "app/logic/AccessPasswordCommand.h"
#include "app/logic/AccessPasswords.h"
#include "platform/DataPaths.h"
#include "tests/sim/TempFolder.h"

namespace {

using zel::AccessPasswords;

// Every hash here costs the least work the library allows.
const zel::HashLimits kCheap = zel::MinimumHashLimits();

AccessPasswords TwoLevels() {
    AccessPasswords passwords;
    EXPECT_EQ(passwords.Set(1, "maint-One", kCheap), "");
    EXPECT_EQ(passwords.Set(2, "Admin-Two", kCheap), "");
    return passwords;
}

TEST(AccessPasswordsTest, EachLevelIsGrantedByItsOwnPasswordOnly) {
    const AccessPasswords passwords = TwoLevels();
    struct Case {
        const char* typed;
        int level;
    };
    const Case cases[] = {
        {"maint-One", 1}, {"Admin-Two", 2}, {"admin-two", 0},  {"ADMIN-TWO", 0},
        {"maint-one", 0}, {"", 0},          {"Admin-Two ", 0}, {"Admin-Tw", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(passwords.Check(c.typed), c.level);
    }
}

TEST(AccessPasswordsTest, AnUnconfiguredLevelIsNeverGranted) {
    AccessPasswords passwords;
    EXPECT_FALSE(passwords.Configured(1));
    EXPECT_EQ(passwords.Check(""), 0);
    EXPECT_EQ(passwords.Check("anything"), 0);
    ASSERT_EQ(passwords.Set(2, "only-two", kCheap), "");
    EXPECT_FALSE(passwords.Configured(1));
    EXPECT_EQ(passwords.Check(""), 0);
    EXPECT_EQ(passwords.Check("only-two"), 2);
}

TEST(AccessPasswordsTest, SettingRefusesAnEmptyPasswordAndOneEqualToTheOtherLevel) {
    AccessPasswords passwords;
    EXPECT_NE(passwords.Set(1, "", kCheap), "");
    EXPECT_FALSE(passwords.Configured(1));
    ASSERT_EQ(passwords.Set(1, "same", kCheap), "");
    EXPECT_NE(passwords.Set(2, "same", kCheap), "");
    EXPECT_FALSE(passwords.Configured(2));
    ASSERT_EQ(passwords.Set(2, "other", kCheap), "");
    // Either order: the level-1 password may not become the level-2 one either.
    const std::string before = passwords.Hash(1);
    EXPECT_NE(passwords.Set(1, "other", kCheap), "");
    EXPECT_EQ(passwords.Hash(1), before);
    EXPECT_NE(passwords.Set(3, "x", kCheap), "");
}

TEST(AccessPasswordsTest, TwoHashesOfOnePasswordDifferAndHoldNoClearText) {
    AccessPasswords first;
    AccessPasswords second;
    ASSERT_EQ(first.Set(1, "maint-One", kCheap), "");
    ASSERT_EQ(second.Set(1, "maint-One", kCheap), "");
    EXPECT_NE(first.Hash(1), second.Hash(1));
    EXPECT_EQ(first.Hash(1).rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(first.Hash(1).find("maint-One"), std::string::npos);
}

TEST(AccessPasswordsTest, SavedFileReadsBackWithModeForEveryReader) {
    zel::test::TempFolder folder;
    const AccessPasswords passwords = TwoLevels();
    const std::string file = folder.File("zelaccess.xml");
    ASSERT_EQ(passwords.Save(file), "");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(zel::test::ReadWholeFile(file).find("Admin-Two"), std::string::npos);
    AccessPasswords read;
    ASSERT_EQ(read.Load(file), "");
    EXPECT_EQ(read.Check("maint-One"), 1);
    EXPECT_EQ(read.Check("Admin-Two"), 2);
}

TEST(AccessPasswordsTest, ProgramFolderFirstThenSystemFolderNeverThePerUserFolder) {
    zel::test::TempFolder program;
    zel::test::TempFolder user;
    zel::test::TempFolder system;
    AccessPasswords one;
    ASSERT_EQ(one.Set(1, "from-user", kCheap), "");
    ASSERT_EQ(one.Save(user.File("zelaccess.xml")), "");
    {
        // The per-user folder is where the settings go; an access file there is not read.
        zel::ScopedDataPaths paths(zel::DataFolders{program.Dir(), user.Dir(), user.Dir()});
        EXPECT_FALSE(AccessPasswords::Installed().Configured(1));
    }
    const auto files = AccessPasswords::SearchFiles(program.Dir(), system.Dir());
    ASSERT_EQ(one.Save(system.File("zelaccess.xml")), "");
    AccessPasswords read;
    ASSERT_EQ(read.LoadFirst(files), "");
    EXPECT_EQ(read.Check("from-user"), 1);
    AccessPasswords two;
    ASSERT_EQ(two.Set(1, "from-program", kCheap), "");
    ASSERT_EQ(two.Save(program.File("zelaccess.xml")), "");
    ASSERT_EQ(read.LoadFirst(files), "");
    EXPECT_EQ(read.Check("from-program"), 1);
    EXPECT_EQ(read.Check("from-user"), 0);
}

TEST(AccessPasswordsTest, ADamagedFileGrantsNothing) {
    zel::test::TempFolder folder;
    for (const char* content : {"<zelaccess><access level=\"3\" hash=\"$argon2id$x\"/></zelaccess>",
                                "<other/>", "not xml <"}) {
        SCOPED_TRACE(content);
        folder.Write("zelaccess.xml", content);
        AccessPasswords read;
        EXPECT_NE(read.Load(folder.File("zelaccess.xml")), "");
        EXPECT_FALSE(read.Configured(1));
        EXPECT_FALSE(read.Configured(2));
    }
}

// Lines typed in order; the end of the input after the last.
class TypedLines final : public zel::PasswordInput {
public:
    explicit TypedLines(std::deque<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> ReadPassword(std::string_view) override {
        if (lines_.empty()) return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        return line;
    }

private:
    std::deque<std::string> lines_;
};

TEST(AccessPasswordCommandTest, SetsOneLevelAndKeepsTheOther) {
    zel::test::TempFolder folder;
    zel::AccessFileSetting setting;
    setting.ProgramDir = folder.Dir();
    setting.ProgramDirWritable = true;
    struct Case {
        const char* what;
        int level;
        std::deque<std::string> lines;
        int status;
    };
    const Case cases[] = {
        {"level 1", 1, {"first", "first"}, 0},
        {"the two typings differ", 2, {"second", "secnod"}, 1},
        {"input ends early", 2, {"second"}, 1},
        {"empty", 2, {"", ""}, 1},
        {"equal to level 1", 2, {"first", "first"}, 1},
        {"level 2", 2, {"second", "second"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypedLines input(c.lines);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(zel::SetAccessPassword(c.level, setting, input, out, err, kCheap), c.status);
        EXPECT_EQ(err.str().empty(), c.status == 0) << err.str();
    }
    AccessPasswords read;
    ASSERT_EQ(read.Load(folder.File("zelaccess.xml")), "");
    EXPECT_EQ(read.Check("first"), 1);
    EXPECT_EQ(read.Check("second"), 2);
}

TEST(AccessPasswordCommandTest, ChoosesTheFileOrSaysWhereItTried) {
    zel::AccessFileSetting setting;
    setting.ProgramDir = "/opt/zel/";
    setting.SystemDir = "/nonexistent-root-only/zelprogrammer/";
    setting.ProgramDirWritable = true;
    EXPECT_EQ(zel::ChooseAccessFile(setting).File, "/opt/zel/zelaccess.xml");
    setting.ExplicitFile = "/tmp/elsewhere.xml";
    EXPECT_EQ(zel::ChooseAccessFile(setting).File, "/tmp/elsewhere.xml");
    setting.ExplicitFile.clear();
    setting.ProgramDirWritable = false;
    setting.Root = false;
    const zel::AccessFileChoice refused = zel::ChooseAccessFile(setting);
    EXPECT_EQ(refused.File, "");
    EXPECT_NE(refused.Error.find("/opt/zel/"), std::string::npos);
    EXPECT_NE(refused.Error.find(setting.SystemDir), std::string::npos);
}

}  // namespace
