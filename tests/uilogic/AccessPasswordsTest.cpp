/*
 * Exercises AccessPasswords: setting and checking two password levels by exact match, storing them
 * as salted Argon2id hashes, and saving them to a file that gets mode 0644, is never written
 * through a symbolic link and appears whole even if a signal ends the program. Loading trusts a
 * file only when the file and every folder from "/" down to it pass the ownership, mode, link and
 * nosuid checks. Search goes on to the next file after a refusal and names each refused file. A
 * trusted file is also refused for an unsound entry. Owners lets a case mark paths as another
 * user's, as on a nosuid mount, or as the program's folder, and its Trust() goes into every Load
 * and Search.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/DataPaths.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/AccessFileOwners.h"
#include "ui/logic/AccessPasswords.h"

namespace {

using zel::AccessPasswords;
using zel::test::Owners;
using zel::test::Plant;
using zel::test::TwoLevels;
using State = AccessPasswords::FileState;

// Limits for every Set here. StoredHashCosts shows that a hash made with them still passes the
// interactive limits, so files written by TwoLevels are within the program's own costs.
const zel::HashLimits kCheap = zel::test::CheapHashes();

// `result` of reading into `read`: the file used (its level 2 granted) when `reason` is
// empty, else refused for `reason` with nothing set up.
void ExpectUsedOrRefused(const AccessPasswords& read, const AccessPasswords::FileResult& result,
                         const std::string& reason) {
    // An empty reason means the case expects the file to be used, so the level-2 password must
    // then be granted.
    if (reason.empty()) {
        EXPECT_EQ(result.State, State::Loaded) << result.Reason;
        EXPECT_EQ(read.Check("Admin-Two"), 2);
        return;
    }
    EXPECT_EQ(result.State, State::Refused);
    // Reasons are matched as substrings, so a case names only the telling part of a longer
    // message.
    EXPECT_NE(result.Reason.find(reason), std::string::npos) << result.Reason;
    // A refused file must leave no level configured and no source: a refusal never applies part of
    // a file.
    EXPECT_FALSE(read.Configured(1));
    EXPECT_FALSE(read.Configured(2));
    EXPECT_EQ(read.Source(), "");
}

// A copy of `hash` with its memory or time cost replaced.
std::string WithCost(std::string hash, const std::string& name, const std::string& value) {
    // For a hash like "$argon2id$v=19$m=...,t=2,p=1$salt$hash" and name "t", `at` finds "t=" and
    // `end` finds the ',' after its value. Only the digits between them are replaced. The
    // parameters come before the salt, so the first "name=" is the one meant.
    const std::size_t at = hash.find(name + "=");
    const std::size_t end = hash.find_first_of(",$", at);
    // The replacement starts just past "name=" (at + name.size() + 1) and covers end - at -
    // name.size() - 1 characters, which is only the old value.
    return hash.replace(at + name.size() + 1, end - at - name.size() - 1, value);
}

// A copy of `hash` with its `index`th '$'-separated part replaced (4: the salt, 5: the hash).
std::string WithPart(const std::string& hash, std::size_t index, const std::string& value) {
    std::size_t begin = 0;
    // Each step moves past one more '$'. The leading '$' ends an empty part 0, so index 4 lands
    // after the fourth '$' on the salt, as in $argon2id$v=19$m=..$salt$hash.
    for (std::size_t i = 0; i < index; ++i) begin = hash.find('$', begin) + 1;
    const std::size_t end = hash.find('$', begin);
    // The last part has no '$' after it, so nothing follows the new value there.
    return hash.substr(0, begin) + value + (end == std::string::npos ? "" : hash.substr(end));
}

// Wraps entries in the root element the loader expects; another root is refused as "not a
// zelaccess file".
std::string AccessXml(const std::string& entries) {
    return "<zelaccess>" + entries + "</zelaccess>";
}
std::string Entry(const std::string& level, const std::string& hash) {
    return "<access level=\"" + level + "\" hash=\"" + hash + "\"/>";
}

// `ascii` as UTF-7 writes it: '+' starts an encoded run there, and "+-" stands for itself.
std::string Utf7(const std::string& ascii) {
    std::string out;
    // The base64 in a hash may hold '+', so each one is written "+-". That way the hash reads back
    // unchanged once the declared UTF-7 is converted.
    for (const char c : ascii) out += c == '+' ? std::string("+-") : std::string(1, c);
    return out;
}

// Only the exact password grants its level: case, a trailing blank and a prefix all give 0, and so
// does an empty string.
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

// An empty or arbitrary input must never match a level with no hash. Setting level 2 leaves level
// 1 unset.
TEST(AccessPasswordsTest, AnUnconfiguredLevelIsNeverGranted) {
    AccessPasswords passwords;
    EXPECT_FALSE(passwords.Configured(1));
    EXPECT_EQ(passwords.Check(""), 0);
    EXPECT_EQ(passwords.Check("anything"), 0);
    // Set returns an empty string on success and a message otherwise, which is why each call is
    // compared with "".
    ASSERT_EQ(passwords.Set(2, "only-two", kCheap), "");
    EXPECT_FALSE(passwords.Configured(1));
    EXPECT_EQ(passwords.Check(""), 0);
    EXPECT_EQ(passwords.Check("only-two"), 2);
}

TEST(AccessPasswordsTest, SettingRefusesAnEmptyPasswordAndOneEqualToTheOtherLevel) {
    AccessPasswords passwords;
    // An empty password is refused and nothing is stored for the level.
    EXPECT_NE(passwords.Set(1, "", kCheap), "");
    EXPECT_FALSE(passwords.Configured(1));
    ASSERT_EQ(passwords.Set(1, "same", kCheap), "");
    // A password equal to the other level's is refused, so one password can never grant both
    // levels.
    EXPECT_NE(passwords.Set(2, "same", kCheap), "");
    EXPECT_FALSE(passwords.Configured(2));
    ASSERT_EQ(passwords.Set(2, "other", kCheap), "");
    // Either order: the level-1 password may not become the level-2 one either.
    const std::string before = passwords.Hash(1);
    EXPECT_NE(passwords.Set(1, "other", kCheap), "");
    // A refused Set keeps the hash the level had before.
    EXPECT_EQ(passwords.Hash(1), before);
    // Only levels 1 and 2 exist; level 3 is refused.
    EXPECT_NE(passwords.Set(3, "x", kCheap), "");
}

TEST(AccessPasswordsTest, TwoHashesOfOnePasswordDifferAndHoldNoClearText) {
    AccessPasswords first;
    AccessPasswords second;
    ASSERT_EQ(first.Set(1, "maint-One", kCheap), "");
    ASSERT_EQ(second.Set(1, "maint-One", kCheap), "");
    // Each Set draws its own salt, so equal passwords still give different hashes.
    EXPECT_NE(first.Hash(1), second.Hash(1));
    // rfind at position 0 checks for the "$argon2id$" prefix.
    EXPECT_EQ(first.Hash(1).rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(first.Hash(1).find("maint-One"), std::string::npos);
}

TEST(AccessPasswordsTest, SavedFileIsForEveryReaderAndReadsBack) {
    zel::test::TempFolder folder;
    const AccessPasswords passwords = TwoLevels();
    const std::string file = folder.File("zelaccess.xml");
    // A file others could change before is replaced by one they cannot.
    folder.Write("zelaccess.xml", "old");
    // The old file is first made writable by all. This proves Save sets the mode itself and does
    // not keep the existing file's mode.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(passwords.Save(file), "");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the permission bits are compared: the file must be owner-writable and readable by all.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // The saved file holds hashes only, never the clear password.
    EXPECT_EQ(zel::test::ReadWholeFile(file).find("Admin-Two"), std::string::npos);
    AccessPasswords read;
    const Owners owners;
    // The saved file must pass the same trust checks as an installed one.
    ASSERT_EQ(read.Load(file, owners.Trust()).State, State::Loaded);
    EXPECT_EQ(read.Source(), file);
    EXPECT_EQ(read.Check("maint-One"), 1);
    EXPECT_EQ(read.Check("Admin-Two"), 2);
    // A folder that is gone says why.
    const std::string failed = passwords.Save(folder.File("gone/zelaccess.xml"));
    // Save reports the system's error text for a missing parent folder instead of failing
    // silently.
    EXPECT_NE(failed.find("No such file or directory"), std::string::npos) << failed;
    // A link at the name is not followed: what it points to stays as it was.
    folder.Write("elsewhere", "someone's file");
    ASSERT_EQ(::symlink(folder.File("elsewhere").c_str(), folder.File("link.xml").c_str()), 0);
    const std::string linked = passwords.Save(folder.File("link.xml"));
    // Save refuses a symbolic link at the target name. The next line checks that the file it
    // points to is untouched.
    EXPECT_NE(linked.find("it is a symbolic link"), std::string::npos) << linked;
    EXPECT_EQ(folder.Read("elsewhere"), "someone's file");
}

// Ctrl+C (or another signal that ends the program) while the file is saved ends the program
// only once the file is in place: no temporary file is left beside it. The signal comes just
// before the rename, in a child process that it ends.
TEST(AccessPasswordsTest, ASignalDuringTheSaveLeavesNoTemporaryFile) {
    // Each signal that ends a program by default gets a fresh folder and its own child process.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        zel::test::TempFolder folder;
        const std::string file = folder.File("zelaccess.xml");
        const AccessPasswords passwords = TwoLevels();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Only the child saves and is killed; the parent keeps running to inspect the folder.
        if (child == 0) {
            ::signal(signal, SIG_DFL);
            // SaveIn works relative to a descriptor of the folder, which is opened without
            // following links like Load's path walk.
            const zel::FolderOpening opening = zel::OpenFolderWithoutLinks(folder.Dir());
            // The callback gets the file's stat and returns an error text, empty for none. The
            // overview comment of this test places it just before the rename, where this one
            // raises the signal.
            const std::string error =
                passwords.SaveIn(opening.Fd.Get(), "zelaccess.xml", file, [signal](const struct stat*) {
                    ::raise(signal);
                    return std::string();
                });
            ::_exit(error.empty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died of this very signal, so the signal was held off rather than
        // ignored.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names += entry.path().filename().string() + " ";
        // Exactly one entry may remain, the final name. A leftover temporary file would add a
        // second name.
        EXPECT_EQ(names, "zelaccess.xml ");
        AccessPasswords read;
        const Owners owners;
        // What is in place is a complete file that passes every trust check.
        EXPECT_EQ(read.Load(file, owners.Trust()).State, State::Loaded);
    }
}

// The path is walked from "/" one folder at a time, each judged from the descriptor the next
// is opened from: a link anywhere refuses the file, and so does a folder on the way that
// someone other than root may change (only a root folder above the last may be sticky, as
// /tmp is). The program folder counts only where the program really lives.
TEST(AccessPasswordsTest, EveryFolderOnThePathIsJudged) {
    using zel::test::TempFolder;
    // Sets mode bits on a path below the case's temporary root.
    const auto mode = [](const TempFolder& root, const char* name, mode_t bits) {
        ASSERT_EQ(::chmod(root.File(name).c_str(), bits), 0);
    };
    // `name` moves to `name`-real and a link to it takes its place.
    const auto linkAt = [](const TempFolder& root, const std::string& name) {
        // The real folder keeps its contents under the new name, so the file is still reachable
        // through the link.
        ASSERT_EQ(::rename(root.File(name).c_str(), root.File(name + "-real").c_str()), 0);
        ASSERT_EQ(::symlink(root.File(name + "-real").c_str(), root.File(name).c_str()), 0);
    };
    struct Case {
        const char* what;
        std::function<void(const TempFolder&, Owners&)> arrange;
        // Passed as Load's third argument: the file is meant to be in the program folder, which is
        // then also checked against where the program runs.
        bool programFolder;
        const char* reason;  // empty: trusted
    };
    const Case cases[] = {
        {"root's folders all the way", [](const TempFolder&, Owners&) {}, false, ""},
        {"a sticky root folder above, as /tmp",
         [&](const TempFolder& root, Owners&) { mode(root, "a", 01777); }, false, ""},
        {"a user's folder above root's",
         [](const TempFolder& root, Owners& owners) { owners.MakeForeign(root.File("a")); },
         false, "/a on its path is owned by user"},
        {"a folder above that group members may change",
         [&](const TempFolder& root, Owners&) { mode(root, "a", 0775); }, false,
         "group or others may change the folder "},
        {"a sticky folder above that is a user's",
         [&](const TempFolder& root, Owners& owners) {
             mode(root, "a", 01777);
             owners.MakeForeign(root.File("a"));
         },
         false, "/a on its path is owned by user"},
        {"a sticky folder that holds the file",
         [&](const TempFolder& root, Owners&) { mode(root, "a/b", 01777); }, false,
         "/a/b (mode 1777)"},
        {"a link at the folder", [&](const TempFolder& root, Owners&) { linkAt(root, "a/b"); },
         false, "/a/b is a symbolic link"},
        {"a link at a folder above", [&](const TempFolder& root, Owners&) { linkAt(root, "a"); },
         false, "/a is a symbolic link"},
        {"a folder above on a file system mounted nosuid",
         [](const TempFolder& root, Owners& owners) { owners.MountNoSuid(root.File("a")); },
         false, "/a on its path lies on a file system mounted nosuid"},
        {"the folder of the file on a file system mounted nosuid",
         [](const TempFolder& root, Owners& owners) { owners.MountNoSuid(root.File("a/b")); },
         false, "/a/b lies on a file system mounted nosuid"},
        {"the file on a file system mounted nosuid",
         [](const TempFolder& root, Owners& owners) {
             owners.MountNoSuid(root.File("a/b/zelaccess.xml"));
         },
         false, "it lies on a file system mounted nosuid"},
        {"the program folder, where the program lives",
         [](const TempFolder& root, Owners& owners) { owners.RunFrom(root.File("a/b")); }, true,
         ""},
        {"the program folder, the program living elsewhere",
         [](const TempFolder& root, Owners& owners) { owners.RunFrom(root.File("a")); }, true,
         "/a/b is not the one the program runs from"},
        {"the program folder, the program's own folder unknown",
         [](const TempFolder&, Owners&) {}, true, "is not the one the program runs from"},
        {"the program folder, a link to where the program lives",
         [&](const TempFolder& root, Owners& owners) {
             linkAt(root, "a/b");
             owners.RunFrom(root.File("a/b-real"));
         },
         true, "/a/b is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh root/a/b tree holding a file saved with the two test passwords,
        // so no arrangement carries over.
        TempFolder root;
        ASSERT_EQ(::mkdir(root.File("a").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(root.File("a/b").c_str(), 0755), 0);
        const std::string file = root.File("a/b/zelaccess.xml");
        ASSERT_EQ(TwoLevels().Save(file), "");
        Owners owners;
        c.arrange(root, owners);

        AccessPasswords read;
        // ExpectUsedOrRefused checks both the result and that a refusal left nothing set up.
        ExpectUsedOrRefused(read, read.Load(file, owners.Trust(), c.programFolder), c.reason);
    }
    // A folder that would be refused but holds no file is not worth a word.
    TempFolder root;
    Owners owners;
    // The folder is another user's, which would refuse a file in it; with no file there the result
    // must be Missing, not Refused.
    owners.MakeForeign(root.Path().string());
    AccessPasswords read;
    const AccessPasswords::FileResult nothing =
        read.Load(root.File("zelaccess.xml"), owners.Trust(), true);
    EXPECT_EQ(nothing.State, State::Missing) << nothing.Reason;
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
    // Both the file's and the folder's modes count. Mode 0444 in a 0555 folder is trusted, since
    // no one but root can change it.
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
        // The mode is set after Save, which always writes 0644.
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        // The folder's mode is set last, because a 0555 folder would block writing the file.
        ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
        Owners owners;
        if (c.foreignFile) owners.MakeForeign(file);
        if (c.foreignFolder) owners.MakeForeign(dir);

        AccessPasswords read;
        const AccessPasswords::FileResult result = read.Load(file, owners.Trust());
        ::chmod(dir.c_str(), 0700);  // so that the folder can go
        ExpectUsedOrRefused(read, result, c.reason);
    }
}

TEST(AccessPasswordsTest, ALinkOrSomethingElseThanAFileIsRefusedAndNothingIsMissing) {
    zel::test::TempFolder folder;
    const Owners owners;
    ASSERT_EQ(TwoLevels().Save(folder.File("real.xml")), "");
    ASSERT_EQ(::symlink(folder.File("real.xml").c_str(), folder.File("link.xml").c_str()), 0);
    ASSERT_EQ(::mkdir(folder.File("folder.xml").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(folder.File("fifo.xml").c_str(), 0644), 0);
    // A link is refused and so are a folder and a FIFO, while a missing name, even one below a
    // regular file, counts as Missing.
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
        // No case may leave a level configured, whether it was refused or missing.
        EXPECT_FALSE(read.Configured(2));
    }
}

TEST(AccessPasswordsTest, TheSearchGoesOnPastARefusedFileAndNamesIt) {
    zel::test::TempFolder program;
    zel::test::TempFolder system;
    Owners owners;
    owners.RunFrom(program.Dir());
    // Plant puts a file in the program folder whose password "planted" grants level 2. Mode 0666
    // makes it refused here.
    Plant(program, 0666);
    ASSERT_EQ(TwoLevels().Save(system.File("zelaccess.xml")), "");
    // The program folder is listed before the system folder; the last part of this test shows a
    // sound program-folder file wins.
    const auto files = AccessPasswords::SearchFiles(program.Dir(), system.Dir());

    AccessPasswords read;
    // The refused program file is passed over and the system file is used.
    read.Search(files, owners.Trust());
    EXPECT_EQ(read.Source(), system.Dir() + "zelaccess.xml");
    EXPECT_EQ(read.Check("planted"), 0);
    EXPECT_EQ(read.Check("Admin-Two"), 2);
    ASSERT_EQ(read.Refusals().size(), 1u);
    EXPECT_EQ(read.Refusals()[0].File, program.Dir() + "zelaccess.xml");
    // The refusal keeps the full path of the file and the exact reason.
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
    EXPECT_EQ(read.Source(), program.Dir() + "zelaccess.xml");
    EXPECT_EQ(read.Check("planted"), 2);
    // Once the program-folder file is used the search stops there, and the refusals of the earlier
    // search are gone.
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
    // TwoLevels sets different passwords, so these hashes differ; cases pair or repeat them to
    // make duplicates.
    const std::string one = two.Hash(1);
    const std::string other = two.Hash(2);
    AccessPasswords interactive;
    // A hash at exactly the interactive limits must be accepted: the limit is inclusive.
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
        // Hashes that could never match.
        {"no memory", AccessXml(Entry("1", WithCost(one, "m", "0"))),
         "the entry of level 1 asks for 0 KiB of memory (at least 8 KiB)"},
        {"less memory than the library's least", AccessXml(Entry("2", WithCost(other, "m", "7"))),
         "asks for 7 KiB of memory (at least 8 KiB)"},
        {"no pass", AccessXml(Entry("1", WithCost(one, "t", "0"))),
         "the entry of level 1 asks for 0 passes (at least 1)"},
        {"a one-byte salt", AccessXml(Entry("1", WithPart(one, 4, "AA"))),
         "the entry of level 1 is not a hash the password library can check"},
        {"hash bytes that are not base64",
         AccessXml(Entry("2", WithPart(other, 5, std::string(43, '!')))),
         "the entry of level 2 is not a hash the password library can check"},
        {"a trailing blank", AccessXml(Entry("1", one + " ")),
         "the entry of level 1 has blanks around its hash"},
        {"a leading blank", AccessXml(Entry("2", " " + other)),
         "the entry of level 2 has blanks around its hash"},
        {"level 3", AccessXml(Entry("3", one)), "an entry has the level \"3\""},
        // The parser stops at a NUL byte, or keeps the first of two attributes: what a reader
        // of the file sees is not what would be used.
        {"a NUL byte after the root element",
         AccessXml(Entry("1", one)) + std::string(1, '\0') + AccessXml(Entry("2", other)),
         "it holds a NUL byte"},
        // A NUL written as a character reference ends the value just as well.
        {"&#0; in a level", AccessXml(Entry("2&#0;1", other)),
         "it holds a NUL written as a character reference"},
        {"&#x0; in a level", AccessXml(Entry("2&#x0;1", other)),
         "it holds a NUL written as a character reference"},
        {"&#x00000; after a hash", AccessXml(Entry("1", one + "&#x00000;tail")),
         "it holds a NUL written as a character reference"},
        {"a number the parser takes modulo 2^32 as 0", AccessXml(Entry("2&#4294967296;1", other)),
         "it holds a character reference past the last Unicode character"},
        {"a reference to an ordinary character", AccessXml(Entry("&#50;", other)), ""},
        // Judged again in the text the declared encoding converts to.
        {"&#x0; in a level written in UTF-7",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" +
             AccessXml(Entry("2+ACYAIw-x0+ADs-1", Utf7(other))),
         "it holds a NUL written as a character reference"},
        {"a NUL byte in a level written in UTF-7",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + AccessXml(Entry("2+AAA-1", Utf7(other))),
         "it holds a NUL byte"},
        {"a level written in UTF-7",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + AccessXml(Entry("+ADI-", Utf7(other))), ""},
        {"a level written in windows-1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + AccessXml(Entry("2", other)), ""},
        {"a level given twice in one entry",
         AccessXml("<access level=\"1\" level=\"2\" hash=\"" + one + "\"/>"),
         "an entry gives the attribute \"level\" twice"},
        {"a hash given twice in one entry",
         AccessXml("<access level=\"2\" hash=\"" + other + "\" hash=\"" + one + "\"/>"),
         "an entry gives the attribute \"hash\" twice"},
        {"another root", "<other/>", "it is not a zelaccess file"},
        {"not XML", "not xml <", "it is not an XML file"},
    };
    const Owners owners;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zel::test::TempFolder folder;
        // The mode is fixed to 0644 so that only the content decides each case.
        folder.Write("zelaccess.xml", c.content);
        ASSERT_EQ(::chmod(folder.File("zelaccess.xml").c_str(), 0644), 0);
        AccessPasswords read;
        const AccessPasswords::FileResult result =
            read.Load(folder.File("zelaccess.xml"), owners.Trust());
        // The reason is a const char*, so it is turned into a string to test for emptiness.
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(result.State, State::Loaded) << result.Reason;
        } else {
            EXPECT_EQ(result.State, State::Refused);
            EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
            // A refused file leaves no level set, even when some entries in it were sound.
            EXPECT_FALSE(read.Configured(1));
            EXPECT_FALSE(read.Configured(2));
        }
    }
}

// StoredHashProblem checks one hash against limits and returns a reason without the "the entry of
// level N" prefix that Load adds.
TEST(AccessPasswordsTest, StoredHashCosts) {
    AccessPasswords cheap;
    ASSERT_EQ(cheap.Set(1, "x", kCheap), "");
    const std::string hash = cheap.Hash(1);
    const zel::HashLimits limits = zel::InteractiveHashLimits();
    EXPECT_EQ(zel::StoredHashProblem(hash, limits), "");
    // 65536 KiB is exactly 64 MiB, which passes; one KiB more is refused with the value given in
    // KiB.
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "m", "65536"), limits), "");
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "m", "65537"), limits),
              "asks for 65537 KiB of memory (at most 64 MiB)");
    // A memory value too large for any integer type is reported as not a hash rather than as too
    // much memory.
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "m", "99999999999999999999"), limits),
              "is not an argon2id password hash");
    // Only the version the library writes is accepted; v=16 makes the text not an argon2id hash.
    EXPECT_EQ(zel::StoredHashProblem(WithCost(hash, "v", "16"), limits),
              "is not an argon2id password hash");
    // The text is cut just after the last '$', so the hash part is empty.
    EXPECT_EQ(zel::StoredHashProblem(hash.substr(0, hash.rfind('$') + 1), limits),
              "is not an argon2id password hash");
}

}  // namespace
