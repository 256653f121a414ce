// `--set-access-password`: which file it chooses, and that it writes that file only, in the
// folder it judged, never through a link, whatever is planted while the password is typed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/logic/workflows/AccessPasswordCommand.h"
#include "platform/UniqueFd.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/AccessFileOwners.h"

namespace zel::test {
namespace {

using State = AccessPasswords::FileState;

// Lines typed in order; the end of the input after the last. `meanwhile` runs once the last
// line is typed: between the prompt and the save.
class TypedLines final : public PasswordInput {
public:
    explicit TypedLines(std::deque<std::string> lines, std::function<void()> meanwhile = {})
        : lines_(std::move(lines)), meanwhile_(std::move(meanwhile)) {}
    std::optional<std::string> ReadPassword(std::string_view) override {
        if (lines_.empty()) return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        if (lines_.empty() && meanwhile_) std::exchange(meanwhile_, {})();
        return line;
    }

private:
    std::deque<std::string> lines_;
    std::function<void()> meanwhile_;
};

// As root, with the test's folders standing for root's and the program living in `program`.
AccessFileSetting RootSetting(const TempFolder& program, const TempFolder& system,
                              Owners& owners) {
    owners.RunFrom(program.Dir());
    AccessFileSetting setting = owners.Setting(true);
    setting.ProgramDir = program.Dir();
    setting.SystemDir = system.File("zelprogrammer/");
    return setting;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// What a run writes, readable from another thread while it runs.
class SharedText final : public std::streambuf {
public:
    // Whether `part` was written within a few seconds.
    bool WaitFor(const std::string& part) {
        std::unique_lock lock(mutex_);
        return seen_.wait_for(lock, std::chrono::seconds(10),
                              [&] { return text_.find(part) != std::string::npos; });
    }
    std::string Text() {
        const std::lock_guard lock(mutex_);
        return text_;
    }

protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) {
            const char one = traits_type::to_char_type(c);
            xsputn(&one, 1);
        }
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::lock_guard lock(mutex_);
        text_.append(text, static_cast<std::size_t>(count));
        seen_.notify_all();
        return count;
    }

private:
    std::mutex mutex_;
    std::condition_variable seen_;
    std::string text_;
};

TEST(AccessPasswordCommandTest, SetsOneLevelAndKeepsTheOther) {
    TempFolder folder;
    TempFolder system;
    Owners owners;
    const AccessFileSetting setting = RootSetting(folder, system, owners);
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
        EXPECT_EQ(SetAccessPassword(c.level, setting, input, out, err, CheapHashes()), c.status);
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
    TempFolder folder;
    TempFolder system;
    Owners owners;
    Plant(folder, 0664);
    const std::string before = folder.Read("zelaccess.xml");
    TypedLines input({"first", "first"});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(SetAccessPassword(1, RootSetting(folder, system, owners), input, out, err,
                                CheapHashes()),
              1);
    EXPECT_NE(err.str().find("(mode 0664)"), std::string::npos) << err.str();
    EXPECT_EQ(folder.Read("zelaccess.xml"), before);
}

TEST(AccessPasswordCommandTest, ChoosesTheFileOrSaysWhy) {
    TempFolder program;
    TempFolder system;
    Owners owners;
    AccessFileSetting setting = RootSetting(program, system, owners);

    // As root: the program folder when the program would use a file there.
    EXPECT_EQ(ChooseAccessFile(setting).File, program.Dir() + "zelaccess.xml");
    // Else the system folder, made for every user to read.
    ASSERT_EQ(::chmod(program.Path().c_str(), 0775), 0);
    const AccessFileChoice system1 = ChooseAccessFile(setting);
    ::chmod(program.Path().c_str(), 0700);
    EXPECT_EQ(system1.File, system.File("zelprogrammer/zelaccess.xml")) << system1.Error;
    EXPECT_EQ(ModeOf(system.File("zelprogrammer")) & 07777, 0755u);
    // A program folder the program does not run from is not chosen either.
    Owners elsewhere;
    elsewhere.RunFrom(system.Dir());
    setting.Trust = elsewhere.Trust();
    EXPECT_EQ(ChooseAccessFile(setting).File, system.File("zelprogrammer/zelaccess.xml"));
    owners.MakeForeign(program.Path().string());
    setting.Trust = owners.Trust();
    EXPECT_EQ(ChooseAccessFile(setting).File, system.File("zelprogrammer/zelaccess.xml"));
    // A system folder others may change is refused, with the reason.
    ASSERT_EQ(::chmod(system.File("zelprogrammer").c_str(), 0777), 0);
    const AccessFileChoice open = ChooseAccessFile(setting);
    EXPECT_EQ(open.File, "");
    EXPECT_NE(open.Error.find("(mode 0777)"), std::string::npos) << open.Error;

    // Not root: refused, and told to use sudo.
    TempFolder own;
    Owners user;
    setting = user.Setting(false);
    setting.ProgramDir = program.Dir();
    setting.SystemDir = system.File("zelprogrammer/");
    const AccessFileChoice refused = ChooseAccessFile(setting);
    EXPECT_EQ(refused.File, "");
    EXPECT_NE(refused.Error.find("sudo"), std::string::npos);
    // A file named by hand is written in the user's own folder; the command says when the
    // program will not use it.
    setting.ExplicitFile = own.File("elsewhere.xml");
    EXPECT_EQ(ChooseAccessFile(setting).File, own.File("elsewhere.xml"));
    TypedLines input({"first", "first"});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(SetAccessPassword(1, setting, input, out, err, CheapHashes()), 0) << err.str();
    EXPECT_NE(out.str().find("The program does not use this file"), std::string::npos);
    // The user's own file is read back for the other level.
    TypedLines second({"second", "second"});
    EXPECT_EQ(SetAccessPassword(2, setting, second, out, err, CheapHashes()), 0) << err.str();
    AccessPasswords read;
    ASSERT_EQ(read.Load(own.File("elsewhere.xml"), user.Trust()).State, State::Loaded);
    EXPECT_EQ(read.Check("first"), 1);
    EXPECT_EQ(read.Check("second"), 2);
}

// The file named by hand, as root and as another user: the folder must be one that no one else
// may change, the name a regular file of the one who runs the command, and what is planted
// while the password is typed refuses the save. Nothing is written then, a link's target stays
// as it was, and the reason is given.
TEST(AccessPasswordCommandTest, TheWriterNeverFollowsALinkNorWritesWhereOthersMay) {
    struct World {
        TempFolder base;
        Owners owners;
        std::string Out(const std::string& name = "") const {
            return base.File(name.empty() ? "out" : "out/" + name);
        }
        std::string File() const { return Out("zelaccess.xml"); }
        std::string Victim() const { return base.File("victim"); }
        void PlantLink() const {
            ::unlink(File().c_str());
            ASSERT_EQ(::symlink(Victim().c_str(), File().c_str()), 0);
        }
        void Mode(mode_t mode) const { ASSERT_EQ(::chmod(Out().c_str(), mode), 0); }
    };
    using Step = std::function<void(World&)>;
    const Step nothing = [](World&) {};
    const Step existing = [](World& w) { ASSERT_EQ(TwoLevels().Save(w.File()), ""); };
    const Step plantLink = [](World& w) { w.PlantLink(); };
    struct Case {
        const char* what;
        bool root;
        Step arrange;    // before the command
        Step meanwhile;  // while the password is typed
        const char* reason;  // empty: written
    };
    const Case cases[] = {
        {"root, a root-only folder", true, nothing, nothing, ""},
        {"root, a link planted at the name", true, nothing, plantLink, "it is a symbolic link"},
        {"root, the file swapped for a link", true, existing, plantLink,
         "it is a symbolic link"},
        {"root, a folder anyone may write", true, [](World& w) { w.Mode(0777); }, nothing,
         "(mode 0777)"},
        {"root, a sticky folder anyone may write", true, [](World& w) { w.Mode(01777); },
         nothing, "(mode 1777)"},
        {"root, another user's folder", true,
         [](World& w) { w.owners.MakeForeign(w.Out()); }, nothing, "is owned by user"},
        {"root, a link at the folder", true,
         [](World& w) {
             ASSERT_EQ(::rename(w.Out().c_str(), w.base.File("out-real").c_str()), 0);
             ASSERT_EQ(::symlink(w.base.File("out-real").c_str(), w.Out().c_str()), 0);
         },
         nothing, "/out is a symbolic link"},
        {"root, another user's file at the name", true,
         [](World& w) {
             ASSERT_EQ(TwoLevels().Save(w.File()), "");
             w.owners.MakeForeign(w.File());
         },
         nothing, "it is owned by user"},
        {"root, another user's file put at the name", true, nothing,
         [](World& w) {
             ASSERT_EQ(TwoLevels().Save(w.File()), "");
             w.owners.MakeForeign(w.File());
         },
         "it is owned by user"},
        {"a user, the user's own folder", false, existing, nothing, ""},
        {"a user, a folder anyone may write", false, [](World& w) { w.Mode(0777); }, nothing,
         "(mode 0777)"},
        {"a user, another user's folder", false,
         [](World& w) { w.owners.MakeForeign(w.Out()); }, nothing,
         "neither by you nor by root"},
        {"a user, a link planted at the name", false, nothing, plantLink,
         "it is a symbolic link"},
        {"a user, another user's file at the name", false,
         [](World& w) {
             ASSERT_EQ(TwoLevels().Save(w.File()), "");
             w.owners.MakeForeign(w.File());
         },
         nothing, "it is owned by user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        ASSERT_EQ(::mkdir(world.Out().c_str(), 0755), 0);
        world.base.Write("victim", "root's secret");
        ASSERT_EQ(::chmod(world.Victim().c_str(), 0600), 0);
        c.arrange(world);

        AccessFileSetting setting = world.owners.Setting(c.root);
        setting.ExplicitFile = world.File();
        setting.ProgramDir = world.base.File("program/");
        setting.SystemDir = world.base.File("system/");
        TypedLines input({"first", "first"}, [&] { c.meanwhile(world); });
        std::ostringstream out;
        std::ostringstream err;
        const int status = SetAccessPassword(1, setting, input, out, err, CheapHashes());
        world.Mode(0755);  // so that the folder can go

        EXPECT_EQ(world.base.Read("victim"), "root's secret");
        EXPECT_EQ(ModeOf(world.Victim()) & 07777, 0600u);
        std::string leftovers;
        for (const auto& entry : std::filesystem::directory_iterator(world.Out())) {
            if (entry.path().filename().string().starts_with(".zeltmp-"))
                leftovers += entry.path().filename().string() + " ";
        }
        EXPECT_EQ(leftovers, "");
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_TRUE(S_ISREG(ModeOf(world.File())));
            EXPECT_EQ(ModeOf(world.File()) & 07777, 0644u);
            AccessPasswords read;
            ASSERT_EQ(read.Load(world.File(), world.owners.Trust()).State, State::Loaded);
            EXPECT_EQ(read.Check("first"), 1);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
            EXPECT_EQ(out.str(), "");
            AccessPasswords read;
            EXPECT_NE(read.Load(world.File(), world.owners.Trust()).State, State::Loaded);
            EXPECT_EQ(read.Check("first"), 0);
        }
    }
}

// Root sets a level in the program folder while a user swaps that folder (inside a folder the
// user may change) for a link to the system folder: the file is read from and written into the
// program folder that was judged, and the system folder's file keeps its level 2.
TEST(AccessPasswordCommandTest, ASwappedProgramFolderChangesNothingElsewhere) {
    TempFolder home;
    TempFolder system;
    ASSERT_EQ(::mkdir(home.File("program").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(system.File("zelprogrammer").c_str(), 0755), 0);
    const std::string systemFile = system.File("zelprogrammer/zelaccess.xml");
    ASSERT_EQ(TwoLevels().Save(systemFile), "");
    const std::string systemBefore = system.Read("zelprogrammer/zelaccess.xml");
    AccessPasswords onlyTwo;
    ASSERT_EQ(onlyTwo.Set(2, "program-two", CheapHashes()), "");
    ASSERT_EQ(onlyTwo.Save(home.File("program/zelaccess.xml")), "");

    Owners owners;
    owners.RunFrom(home.File("program"));
    AccessFileSetting setting = owners.Setting(true);
    setting.ProgramDir = home.File("program/");
    setting.SystemDir = system.File("zelprogrammer/");
    TypedLines input({"new-one", "new-one"}, [&] {
        ASSERT_EQ(::rename(home.File("program").c_str(), home.File("moved").c_str()), 0);
        ASSERT_EQ(::symlink(system.File("zelprogrammer").c_str(), home.File("program").c_str()),
                  0);
    });
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(SetAccessPassword(1, setting, input, out, err, CheapHashes()), 0) << err.str();

    EXPECT_EQ(system.Read("zelprogrammer/zelaccess.xml"), systemBefore);
    AccessPasswords moved;
    owners.RunFrom(home.File("moved"));
    ASSERT_EQ(moved.Load(home.File("moved/zelaccess.xml"), owners.Trust()).State, State::Loaded)
        << err.str();
    EXPECT_EQ(moved.Check("new-one"), 1);
    EXPECT_EQ(moved.Check("program-two"), 2);
}

// Another run (or a hand edit, which takes no lock) changes the file between the prompt and the
// save: nothing is written, the reason is given, and the other change is kept.
TEST(AccessPasswordCommandTest, AFileChangedMeanwhileIsNotReplaced) {
    using Step = std::function<void(const std::string& file)>;
    const Step nothing = [](const std::string&) {};
    const Step twoLevels = [](const std::string& file) { ASSERT_EQ(TwoLevels().Save(file), ""); };
    // Level 2 set to "other-run" over what the file holds, as another run would.
    const Step anotherRun = [](const std::string& file) {
        AccessPasswords other = TwoLevels();
        ASSERT_EQ(other.Set(2, "other-run", CheapHashes()), "");
        ASSERT_EQ(other.Save(file), "");
    };
    const Step removed = [](const std::string& file) { ASSERT_EQ(::unlink(file.c_str()), 0); };
    // Written over in place, the same file of the same size: the two levels' hashes swapped by
    // hand, or the same bytes again.
    const auto inPlace = [](bool swapLevels) {
        return [swapLevels](const std::string& file) {
            std::string text = ReadWholeFile(file);
            const std::size_t one = text.find("level=\"1\"");
            const std::size_t two = text.find("level=\"2\"");
            ASSERT_NE(one, std::string::npos);
            ASSERT_NE(two, std::string::npos);
            if (swapLevels) std::swap(text[one + 7], text[two + 7]);
            const UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC));
            ASSERT_TRUE(fd);
            ASSERT_EQ(::pwrite(fd.Get(), text.data(), text.size(), 0),
                      static_cast<ssize_t>(text.size()));
        };
    };
    struct Case {
        const char* what;
        Step before;     // before the command
        Step meanwhile;  // between the prompt and the save
        bool written;
        // The change time is the same however the file changes, as on a file system with whole
        // seconds where the change comes in the second of the read.
        bool sameSecond = false;
    };
    const Case cases[] = {
        {"nothing changes", twoLevels, nothing, true},
        {"nothing there, nothing changes", nothing, nothing, true},
        {"another run rewrites the file", twoLevels, anotherRun, false},
        {"another run makes the file", nothing, anotherRun, false},
        {"the file is removed", twoLevels, removed, false},
        {"a hand edit of the same size in the same second", twoLevels, inPlace(true), false,
         true},
        {"the same bytes written again in the same second", twoLevels, inPlace(false), true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder program;
        TempFolder system;
        Owners owners;
        AccessFileSetting setting = RootSetting(program, system, owners);
        if (c.sameSecond) setting.ChangeTime = [](const struct stat&) { return timespec{}; };
        const std::string file = program.File("zelaccess.xml");
        c.before(file);
        std::string between;
        TypedLines input({"first", "first"}, [&] {
            c.meanwhile(file);
            between = program.Read("zelaccess.xml");
        });
        std::ostringstream out;
        std::ostringstream err;
        const int status = SetAccessPassword(1, setting, input, out, err, CheapHashes());
        AccessPasswords read;
        const State state = read.Load(file, owners.Trust(), true).State;
        if (c.written) {
            EXPECT_EQ(status, 0) << err.str();
            ASSERT_EQ(state, State::Loaded);
            EXPECT_EQ(read.Check("first"), 1);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.str().find("it changed meanwhile"), std::string::npos) << err.str();
            EXPECT_EQ(program.Read("zelaccess.xml"), between);
            EXPECT_EQ(read.Check("first"), 0);
        }
    }
}

// A second run waits for the first one's lock, says so, and reads the file only once the first
// has replaced it: both changes are kept.
TEST(AccessPasswordCommandTest, ASecondRunWaitsForTheFirst) {
    TempFolder program;
    TempFolder system;
    Owners owners;
    const AccessFileSetting setting = RootSetting(program, system, owners);
    const std::string file = program.File("zelaccess.xml");
    // The first run: its own descriptor of the folder, locked.
    const int first = ::open(program.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_EX), 0);

    SharedText errText;
    std::ostream err(&errText);
    std::ostringstream out;
    int status = -1;
    std::thread second([&] {
        TypedLines input({"first", "first"});
        status = SetAccessPassword(1, setting, input, out, err, CheapHashes());
    });
    const bool waited = errText.WaitFor("Waiting for another --set-access-password run (process " +
                                        std::to_string(::getpid()) + ") to finish.");
    // The first run saves its level 2 and ends.
    AccessPasswords firstRun;
    EXPECT_EQ(firstRun.Set(2, "Admin-Two", CheapHashes()), "");
    EXPECT_EQ(firstRun.Save(file), "");
    ::close(first);
    second.join();

    EXPECT_TRUE(waited) << errText.Text();
    EXPECT_EQ(status, 0) << errText.Text();
    AccessPasswords read;
    ASSERT_EQ(read.Load(file, owners.Trust(), true).State, State::Loaded);
    EXPECT_EQ(read.Check("first"), 1);
    EXPECT_EQ(read.Check("Admin-Two"), 2);
}

// The folder's lock is another's: any user who may read the folder may take it, and keep it
// through an exec of a set-user-id program. Only a process whose four users are all the
// running user or all root, and that still holds the lock, is waited for and named ("another
// run" only when it runs this program); any other holder, or one that cannot be named, ends the
// run with the reason and nothing written.
TEST(AccessPasswordCommandTest, OnlyALockOfTheUsersOwnOrRootsIsWaitedFor) {
    using Holding = LockHolder::Holding;
    const std::string self = std::to_string(::getpid());
    const auto holder = [](ProcessUsers users, const char* command, Holding lock,
                           bool runsThisProgram) {
        LockHolder described;
        described.Pid = ::getpid();
        described.Users = users;
        described.Command = command;
        described.Lock = lock;
        described.RunsThisProgram = runsThisProgram;
        return std::optional<LockHolder>(described);
    };
    const uid_t me = ::geteuid();
    const ProcessUsers root{0, 0, 0, 0};
    const ProcessUsers other{4321, 4321, 4321, 4321};
    const std::optional<LockHolder> rootRun = holder(root, "zelprogrammer", Holding::Holds, true);
    const std::string anotherRun =
        "Waiting for another --set-access-password run (process " + self + ") to finish.";
    struct Case {
        const char* what;
        // The holder at each look, the last one from then on; none: unreadable.
        std::vector<std::optional<LockHolder>> looks;
        bool waits;  // else refused, and nothing written
        std::string says;  // the waiting line, or the reason
    };
    const Case cases[] = {
        {"root's run of this command", {rootRun}, true, anotherRun},
        {"the running user's run of this command",
         {holder({me, me, me, me}, "zelprogrammer", Holding::Holds, true)}, true, anotherRun},
        {"root's tool that holds the lock",
         {holder(root, "flock", Holding::Holds, false)}, true,
         "Waiting for process " + self + " (flock) of root to let go of the folder's lock."},
        {"root's process whose descriptors cannot be read: its users decide",
         {holder(root, "flock", Holding::Unknown, false)}, true,
         "Waiting for process " + self + " (flock) of root to let go of the folder's lock."},
        {"another user's process", {holder(other, "flock", Holding::Holds, false)}, false,
         "the folder is locked by process " + self +
             " (flock) of user 4321, not by a run of this command"},
        {"a user's process, root by its effective user only (a set-user-id program)",
         {holder({4321, 0, 0, 0}, "su", Holding::Unknown, false)}, false,
         "the folder is locked by process " + self +
             " (su) of user 4321 (user ids 4321 0 0 0), not by a run of this command"},
        {"root's process but for its file system user",
         {holder({0, 0, 0, 4321}, "zelprogrammer", Holding::Holds, true)}, false,
         "the folder is locked by process " + self +
             " (zelprogrammer) of root (user ids 0 0 0 4321), not by a run of this command"},
        {"a process whose user cannot be read", {std::nullopt}, false,
         "the folder is locked by process " + self + ", whose user cannot be read"},
        {"root's process that does not hold the lock (a dead holder's pid reused)",
         {holder(root, "bash", Holding::DoesNotHold, false)}, false,
         "the folder is locked by a process that cannot be named (/proc/locks names process " +
             self + " (bash) of root, which does not hold the lock)"},
        {"root's run replaced by another user's while the run waits",
         {rootRun, holder(other, "flock", Holding::Holds, false)}, false,
         "of user 4321, not by a run of this command"},
        {"root's run replaced by a process that does not hold the lock while the run waits",
         {rootRun, holder(root, "bash", Holding::DoesNotHold, false)}, false,
         "(bash) of root, which does not hold the lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder program;
        TempFolder system;
        Owners owners;
        AccessFileSetting setting = RootSetting(program, system, owners);
        std::size_t looks = 0;
        setting.DescribeHolder = [&c, &looks](pid_t pid, std::span<const LockedFile> names) {
            EXPECT_EQ(pid, ::getpid());
            EXPECT_FALSE(names.empty());
            return c.looks[std::min(looks++, c.looks.size() - 1)];
        };
        const std::string file = program.File("zelaccess.xml");
        ASSERT_EQ(TwoLevels().Save(file), "");
        const std::string before = program.Read("zelaccess.xml");
        UniqueFd holderFd(::open(program.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(holderFd);
        ASSERT_EQ(::flock(holderFd.Get(), LOCK_EX), 0);

        SharedText errText;
        std::ostream err(&errText);
        std::ostringstream out;
        std::atomic<int> status = -1;
        std::thread run([&] {
            TypedLines input({"first", "first"});
            status = SetAccessPassword(1, setting, input, out, err, CheapHashes());
        });
        EXPECT_TRUE(errText.WaitFor(c.says)) << errText.Text();
        if (c.waits) {
            EXPECT_EQ(status.load(), -1);
        }
        holderFd.Reset();
        run.join();

        if (c.waits) {
            EXPECT_EQ(status.load(), 0) << errText.Text();
            // "Another run" only for a holder that runs this program.
            EXPECT_EQ(errText.Text().find("another") != std::string::npos,
                      c.looks.front()->RunsThisProgram)
                << errText.Text();
            AccessPasswords read;
            ASSERT_EQ(read.Load(file, owners.Trust(), true).State, State::Loaded);
            EXPECT_EQ(read.Check("first"), 1);
        } else {
            EXPECT_EQ(status.load(), 1);
            EXPECT_NE(errText.Text().find("The access password file " + file +
                                          " cannot be written: the folder is locked by "),
                      std::string::npos)
                << errText.Text();
            EXPECT_NE(errText.Text().find("nothing was written."), std::string::npos);
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(program.Read("zelaccess.xml"), before);
        }
    }
}

// The file written by hand where the program looks, but on a file system mounted nosuid: the
// command says that this is why the program will not use it.
TEST(AccessPasswordCommandTest, AFileOnANosuidFileSystemIsSaidToBeUnused) {
    struct Case {
        const char* what;
        const char* noSuid;  // under the system folder's parent: "" for the parent itself
        const char* says;
    };
    const Case cases[] = {
        {"its folder", "zelprogrammer", "its folder "},
        {"a folder on its path", "", "on its path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder program;
        TempFolder system;
        Owners owners;
        AccessFileSetting setting = RootSetting(program, system, owners);
        ASSERT_EQ(::mkdir(system.File("zelprogrammer").c_str(), 0755), 0);
        owners.MountNoSuid(std::string(c.noSuid).empty() ? system.Path().string()
                                                         : system.File(c.noSuid));
        setting.ExplicitFile = system.File("zelprogrammer/zelaccess.xml");
        TypedLines input({"first", "first"});
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(SetAccessPassword(1, setting, input, out, err, CheapHashes()), 0) << err.str();
        EXPECT_NE(out.str().find("The program does not use this file: "), std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(" lies on a file system mounted nosuid"), std::string::npos)
            << out.str();
    }
}

// Ctrl+C (or a SIGTERM, SIGHUP, SIGQUIT) during the save is held back until the command has
// said what it wrote, and then ends it as it would have; the password is written.
TEST(AccessPasswordCommandTest, ASignalDuringTheSaveEndsTheRunOnceItSaidWhatItWrote) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(::strsignal(signal));
        TempFolder program;
        TempFolder system;
        Owners owners;
        AccessFileSetting setting = RootSetting(program, system, owners);
        const std::string file = program.File("zelaccess.xml");
        ASSERT_EQ(TwoLevels().Save(file), "");
        // The signal comes while the file is judged just before the rename.
        bool typed = false;
        const auto trust = setting.Trust.OwnedByRoot;
        setting.Trust.OwnedByRoot = [&typed, trust, signal](const struct stat& info) {
            if (std::exchange(typed, false)) ::raise(signal);
            return trust(info);
        };
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::signal(signal, SIG_DFL);
            std::ofstream said(program.File("said"));
            TypedLines input({"first", "first"}, [&typed] { typed = true; });
            ::_exit(SetAccessPassword(1, setting, input, said, said, CheapHashes()) + 10);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(program.Read("said"),
                  "The access password of level 1 is set in " + file + ".\n");
        AccessPasswords read;
        ASSERT_EQ(read.Load(file, owners.Trust(), true).State, State::Loaded);
        EXPECT_EQ(read.Check("first"), 1);
    }
}

// Written into one of the two places while the other holds a trusted file with other
// passwords: the message names that file, which the program still reads where it finds it
// first.
TEST(AccessPasswordCommandTest, TheOtherPlaceWithOtherPasswordsIsNamed) {
    struct Case {
        const char* what;
        bool systemFile;    // the system folder holds a file before the command
        bool programFile;   // so does the program folder
        bool explicitSystem;  // the command writes the system folder's file by hand
        const char* named;    // "system", "program" or "" (nothing said)
        const char* says;
    };
    const Case cases[] = {
        {"the system folder holds other passwords", true, false, false, "system",
         "Copies of the program run from elsewhere still use "},
        {"the system folder holds none", false, false, false, "", ""},
        {"the program folder holds other passwords", false, true, true, "program",
         "This copy of the program still uses "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder program;
        TempFolder system;
        Owners owners;
        AccessFileSetting setting = RootSetting(program, system, owners);
        const std::string systemFile = system.File("zelprogrammer/zelaccess.xml");
        const std::string programFile = program.File("zelaccess.xml");
        ASSERT_EQ(::mkdir(system.File("zelprogrammer").c_str(), 0755), 0);
        if (c.systemFile) {
            ASSERT_EQ(TwoLevels().Save(systemFile), "");
        }
        if (c.programFile) {
            ASSERT_EQ(TwoLevels().Save(programFile), "");
        }
        if (c.explicitSystem) setting.ExplicitFile = systemFile;
        TypedLines input({"first", "first"});
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(SetAccessPassword(1, setting, input, out, err, CheapHashes()), 0) << err.str();

        const std::string named = std::string(c.named) == "system"    ? systemFile
                                  : std::string(c.named) == "program" ? programFile
                                                                      : "";
        if (named.empty()) {
            EXPECT_EQ(out.str().find("still use"), std::string::npos) << out.str();
        } else {
            EXPECT_NE(out.str().find(std::string(c.says) + named + ", which holds other access passwords"),
                      std::string::npos)
                << out.str();
        }
    }
}

}  // namespace
}  // namespace zel::test
