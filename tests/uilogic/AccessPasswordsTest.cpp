#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "app/logic/AccessPasswordCommand.h"
#include "platform/DataPaths.h"
#include "tests/sim/TempFolder.h"
#include "ui/logic/AccessPasswords.h"

namespace {

using zel::AccessPasswords;
using State = AccessPasswords::FileState;

// Every hash here costs the least work the library allows.
const zel::HashLimits kCheap = zel::MinimumHashLimits();

AccessPasswords TwoLevels() {
    AccessPasswords passwords;
    EXPECT_EQ(passwords.Set(1, "maint-One", kCheap), "");
    EXPECT_EQ(passwords.Set(2, "Admin-Two", kCheap), "");
    return passwords;
}

// The test's own files stand for root's, except those it names as another user's: the check
// is the one the program makes, without a second user on the machine.
class Owners {
public:
    void MakeForeign(const std::string& path) {
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
        foreign_.insert({info.st_dev, info.st_ino});
    }
    zel::AccessFileTrust Trust() const {
        return {[this](const struct stat& info) {
            return foreign_.count({info.st_dev, info.st_ino}) == 0;
        }};
    }

private:
    std::set<std::pair<dev_t, ino_t>> foreign_;
};

// A file others may change (by `mode`) in `folder`, whose level-2 password is "planted".
void Plant(const zel::test::TempFolder& folder, mode_t mode) {
    AccessPasswords planted;
    ASSERT_EQ(planted.Set(2, "planted", kCheap), "");
    ASSERT_EQ(planted.Save(folder.File("zelaccess.xml")), "");
    ASSERT_EQ(::chmod(folder.File("zelaccess.xml").c_str(), mode), 0);
}

// A copy of `hash` with its memory or time cost replaced.
std::string WithCost(std::string hash, const std::string& name, const std::string& value) {
    const std::size_t at = hash.find(name + "=");
    const std::size_t end = hash.find_first_of(",$", at);
    return hash.replace(at + name.size() + 1, end - at - name.size() - 1, value);
}

std::string AccessXml(const std::string& entries) {
    return "<zelaccess>" + entries + "</zelaccess>";
}
std::string Entry(const std::string& level, const std::string& hash) {
    return "<access level=\"" + level + "\" hash=\"" + hash + "\"/>";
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

TEST(AccessPasswordsTest, SavedFileIsForEveryReaderAndReadsBack) {
    zel::test::TempFolder folder;
    const AccessPasswords passwords = TwoLevels();
    const std::string file = folder.File("zelaccess.xml");
    // A file others could change before is replaced by one they cannot.
    folder.Write("zelaccess.xml", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(passwords.Save(file), "");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(zel::test::ReadWholeFile(file).find("Admin-Two"), std::string::npos);
    AccessPasswords read;
    const Owners owners;
    ASSERT_EQ(read.Load(file, owners.Trust()).State, State::Loaded);
    EXPECT_EQ(read.Source(), file);
    EXPECT_EQ(read.Check("maint-One"), 1);
    EXPECT_EQ(read.Check("Admin-Two"), 2);
    // A folder that is gone says why.
    const std::string failed = passwords.Save(folder.File("gone/zelaccess.xml"));
    EXPECT_NE(failed.find("No such file or directory"), std::string::npos) << failed;
}

// Who may change the file and its folder decides whether it is used at all.
TEST(AccessPasswordsTest, OnlyAFileRootAloneCanChangeIsTrusted) {
    struct Case {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
        bool foreignFile;
        bool foreignFolder;
        const char* reason;  // empty: trusted
    };
    const Case cases[] = {
        {"root's 0644 in root's 0755", 0644, 0755, false, false, ""},
        {"root's 0600 in root's 0700", 0600, 0700, false, false, ""},
        {"read-only for all in a sticky-free 0555", 0444, 0555, false, false, ""},
        {"another user's file", 0644, 0755, true, false, "it is owned by user"},
        {"group may write the file", 0664, 0755, false, false,
         "group or others may change it (mode 0664)"},
        {"others may write the file", 0646, 0755, false, false,
         "group or others may change it (mode 0646)"},
        {"another user's folder", 0644, 0755, false, true, "is owned by user"},
        {"group may write the folder", 0644, 0775, false, false, "(mode 0775)"},
        {"anyone may write the folder, sticky", 0644, 01777, false, false, "(mode 1777)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zel::test::TempFolder root;
        const std::string dir = root.File("program");
        const std::string file = dir + "/zelaccess.xml";
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(TwoLevels().Save(file), "");
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
        Owners owners;
        if (c.foreignFile) owners.MakeForeign(file);
        if (c.foreignFolder) owners.MakeForeign(dir);

        AccessPasswords read;
        const AccessPasswords::FileResult result = read.Load(file, owners.Trust());
        ::chmod(dir.c_str(), 0700);  // so that the folder can go
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(result.State, State::Loaded) << result.Reason;
            EXPECT_EQ(read.Check("Admin-Two"), 2);
        } else {
            EXPECT_EQ(result.State, State::Refused);
            EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
            EXPECT_FALSE(read.Configured(1));
            EXPECT_FALSE(read.Configured(2));
            EXPECT_EQ(read.Source(), "");
        }
    }
}

TEST(AccessPasswordsTest, ALinkOrSomethingElseThanAFileIsRefusedAndNothingIsMissing) {
    zel::test::TempFolder folder;
    const Owners owners;
    ASSERT_EQ(TwoLevels().Save(folder.File("real.xml")), "");
    ASSERT_EQ(::symlink(folder.File("real.xml").c_str(), folder.File("link.xml").c_str()), 0);
    ASSERT_EQ(::mkdir(folder.File("folder.xml").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(folder.File("fifo.xml").c_str(), 0644), 0);
    const struct {
        const char* name;
        State state;
        const char* reason;
    } cases[] = {{"link.xml", State::Refused, "symbolic link"},
                 {"folder.xml", State::Refused, "not a regular file"},
                 {"fifo.xml", State::Refused, "not a regular file"},
                 {"absent.xml", State::Missing, ""},
                 {"real.xml/below.xml", State::Missing, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccessPasswords read;
        const AccessPasswords::FileResult result = read.Load(folder.File(c.name), owners.Trust());
        EXPECT_EQ(result.State, c.state);
        EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
        EXPECT_FALSE(read.Configured(2));
    }
}

TEST(AccessPasswordsTest, TheSearchGoesOnPastARefusedFileAndNamesIt) {
    zel::test::TempFolder program;
    zel::test::TempFolder system;
    const Owners owners;
    Plant(program, 0666);
    ASSERT_EQ(TwoLevels().Save(system.File("zelaccess.xml")), "");
    const auto files = AccessPasswords::SearchFiles(program.Dir(), system.Dir());

    AccessPasswords read;
    read.Search(files, owners.Trust());
    EXPECT_EQ(read.Source(), system.File("zelaccess.xml"));
    EXPECT_EQ(read.Check("planted"), 0);
    EXPECT_EQ(read.Check("Admin-Two"), 2);
    ASSERT_EQ(read.Refusals().size(), 1u);
    EXPECT_EQ(read.Refusals()[0].File, program.File("zelaccess.xml"));
    EXPECT_EQ(read.Refusals()[0].Reason, "group or others may change it (mode 0666)");

    // Neither usable: both levels are not set up, and both files are named.
    ASSERT_EQ(::chmod(system.Path().c_str(), 0777), 0);
    read.Search(files, owners.Trust());
    ::chmod(system.Path().c_str(), 0700);
    EXPECT_FALSE(read.Configured(1));
    EXPECT_FALSE(read.Configured(2));
    EXPECT_EQ(read.Source(), "");
    EXPECT_EQ(read.Refusals().size(), 2u);

    // A sound file in the program folder comes first.
    ASSERT_EQ(::chmod(program.File("zelaccess.xml").c_str(), 0644), 0);
    read.Search(files, owners.Trust());
    EXPECT_EQ(read.Source(), program.File("zelaccess.xml"));
    EXPECT_EQ(read.Check("planted"), 2);
    EXPECT_TRUE(read.Refusals().empty());
}

TEST(AccessPasswordsTest, NeverThePerUserFolder) {
    zel::test::TempFolder program;
    zel::test::TempFolder user;
    ASSERT_EQ(TwoLevels().Save(user.File("zelaccess.xml")), "");
    // The per-user folder is where the settings go; an access file there is not read.
    zel::ScopedDataPaths paths(zel::DataFolders{program.Dir(), user.Dir(), user.Dir()});
    const AccessPasswords installed = AccessPasswords::Installed();
    EXPECT_NE(installed.Source(), user.File("zelaccess.xml"));
    EXPECT_NE(installed.Check("maint-One"), 1);
}

// What a trusted file may hold: one Argon2id hash per level, different ones, at costs no
// higher than the program's own.
TEST(AccessPasswordsTest, OnlySoundEntriesAreUsed) {
    const AccessPasswords two = TwoLevels();
    const std::string one = two.Hash(1);
    const std::string other = two.Hash(2);
    AccessPasswords interactive;
    ASSERT_EQ(interactive.Set(1, "interactive", zel::InteractiveHashLimits()), "");
    const struct {
        const char* what;
        std::string content;
        const char* reason;  // empty: used
    } cases[] = {
        {"lower costs than the program's", AccessXml(Entry("1", one) + Entry("2", other)), ""},
        {"the program's own costs", AccessXml(Entry("1", interactive.Hash(1))), ""},
        {"one level only", AccessXml(Entry("2", other)), ""},
        {"4 GiB of memory",
         AccessXml(Entry("1", one) + Entry("2", WithCost(other, "m", "4194304"))),
         "the entry of level 2 asks for 4 GiB of memory (at most 64 MiB)"},
        {"65 MiB of memory", AccessXml(Entry("1", WithCost(one, "m", "66560"))),
         "asks for 65 MiB of memory"},
        {"three passes", AccessXml(Entry("1", WithCost(one, "t", "3"))),
         "the entry of level 1 asks for 3 passes (at most 2)"},
        {"four lanes", AccessXml(Entry("1", WithCost(one, "p", "4"))), "asks for 4 lanes"},
        {"level given twice", AccessXml(Entry("1", one) + Entry("1", other)),
         "level 1 is given twice"},
        {"the same hash on both levels", AccessXml(Entry("1", one) + Entry("2", one)),
         "both levels have the same hash"},
        {"an argon2i hash", AccessXml(Entry("1", "$argon2i" + one.substr(9))),
         "is not an argon2id password hash"},
        {"a bcrypt hash",
         AccessXml(Entry("2", "$2y$10$abcdefghijklmnopqrstuuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01")),
         "the entry of level 2 is not an argon2id password hash"},
        {"a cost that is no number", AccessXml(Entry("1", WithCost(one, "m", "lots"))),
         "is not an argon2id password hash"},
        {"no hash", AccessXml(Entry("1", "")), "the entry of level 1 has no hash"},
        {"level 3", AccessXml(Entry("3", one)), "an entry has the level \"3\""},
        {"another root", "<other/>", "it is not a zelaccess file"},
        {"not XML", "not xml <", "it is not an XML file"},
    };
    const Owners owners;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zel::test::TempFolder folder;
        folder.Write("zelaccess.xml", c.content);
        ASSERT_EQ(::chmod(folder.File("zelaccess.xml").c_str(), 0644), 0);
        AccessPasswords read;
        const AccessPasswords::FileResult result =
            read.Load(folder.File("zelaccess.xml"), owners.Trust());
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(result.State, State::Loaded) << result.Reason;
        } else {
            EXPECT_EQ(result.State, State::Refused);
            EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
            EXPECT_FALSE(read.Configured(1));
            EXPECT_FALSE(read.Configured(2));
        }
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

// As root, with the test's folders standing for root's.
zel::AccessFileSetting RootSetting(const zel::test::TempFolder& program,
                                   const zel::test::TempFolder& system, const Owners& owners) {
    zel::AccessFileSetting setting;
    setting.ProgramDir = program.Dir();
    setting.SystemDir = system.File("zelprogrammer/");
    setting.Root = true;
    setting.Trust = owners.Trust();
    return setting;
}

TEST(AccessPasswordCommandTest, SetsOneLevelAndKeepsTheOther) {
    zel::test::TempFolder folder;
    zel::test::TempFolder system;
    const Owners owners;
    const zel::AccessFileSetting setting = RootSetting(folder, system, owners);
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
        // Written where the program reads it: no note that it is not used.
        EXPECT_EQ(out.str().find("does not use"), std::string::npos) << out.str();
    }
    AccessPasswords read;
    ASSERT_EQ(read.Load(folder.File("zelaccess.xml"), owners.Trust()).State, State::Loaded);
    EXPECT_EQ(read.Check("first"), 1);
    EXPECT_EQ(read.Check("second"), 2);
}

TEST(AccessPasswordCommandTest, AFileOthersCouldChangeIsNeitherKeptNorReplaced) {
    zel::test::TempFolder folder;
    zel::test::TempFolder system;
    const Owners owners;
    Plant(folder, 0664);
    const std::string before = folder.Read("zelaccess.xml");
    TypedLines input({"first", "first"});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        zel::SetAccessPassword(1, RootSetting(folder, system, owners), input, out, err, kCheap), 1);
    EXPECT_NE(err.str().find("(mode 0664)"), std::string::npos) << err.str();
    EXPECT_EQ(folder.Read("zelaccess.xml"), before);
}

TEST(AccessPasswordCommandTest, ChoosesTheFileOrSaysWhy) {
    zel::test::TempFolder program;
    zel::test::TempFolder system;
    Owners owners;
    zel::AccessFileSetting setting = RootSetting(program, system, owners);

    // As root: the program folder when only root can change it.
    EXPECT_EQ(zel::ChooseAccessFile(setting).File, program.File("zelaccess.xml"));
    // Else the system folder, made for every user to read.
    ASSERT_EQ(::chmod(program.Path().c_str(), 0775), 0);
    const zel::AccessFileChoice system1 = zel::ChooseAccessFile(setting);
    ::chmod(program.Path().c_str(), 0700);
    EXPECT_EQ(system1.File, system.File("zelprogrammer/zelaccess.xml")) << system1.Error;
    struct stat info {};
    ASSERT_EQ(::stat(system.File("zelprogrammer").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    owners.MakeForeign(program.Path().string());
    setting.Trust = owners.Trust();
    EXPECT_EQ(zel::ChooseAccessFile(setting).File, system.File("zelprogrammer/zelaccess.xml"));
    // A system folder others may change is refused, with the reason.
    ASSERT_EQ(::chmod(system.File("zelprogrammer").c_str(), 0777), 0);
    const zel::AccessFileChoice open = zel::ChooseAccessFile(setting);
    EXPECT_EQ(open.File, "");
    EXPECT_NE(open.Error.find("(mode 0777)"), std::string::npos) << open.Error;

    // Not root: refused, and told to use sudo.
    setting.Root = false;
    const zel::AccessFileChoice refused = zel::ChooseAccessFile(setting);
    EXPECT_EQ(refused.File, "");
    EXPECT_NE(refused.Error.find("sudo"), std::string::npos);
    // A file named by hand is written wherever it is; the command says when the program will
    // not use it.
    setting.ExplicitFile = program.File("elsewhere.xml");
    EXPECT_EQ(zel::ChooseAccessFile(setting).File, program.File("elsewhere.xml"));
    TypedLines input({"first", "first"});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(zel::SetAccessPassword(1, setting, input, out, err, kCheap), 0) << err.str();
    EXPECT_NE(out.str().find("The program does not use this file"), std::string::npos);
}

TEST(AccessPasswordsTest, StoredHashCosts) {
    AccessPasswords cheap;
    ASSERT_EQ(cheap.Set(1, "x", kCheap), "");
    const std::string hash = cheap.Hash(1);
    const zel::HashLimits limits = zel::InteractiveHashLimits();
    EXPECT_EQ(zel::StoredHashProblem(hash, limits), "");
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "m", "65536"), limits), "");
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "m", "65537"), limits),
              "asks for 65537 KiB of memory (at most 64 MiB)");
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "m", "99999999999999999999"), limits),
              "is not an argon2id password hash");
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "v", "16"), limits),
              "is not an argon2id password hash");
    EXPECT_EQ(zel::StoredHashProblem(hash.substr(0, hash.rfind('$') + 1), limits),
              "is not an argon2id password hash");
}

}  // namespace
