// The holders of a flock as /proc/locks lists them, and what such a holder is.

#include "platform/LockHolders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/UniqueFd.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

// FlockHoldersIn reads text in /proc/locks form and returns, in order, the pid of each FLOCK line
// whose device and inode match a listed file. The device is written as hex major:minor, so
// makedev(0xfd, 0x01) is "fd:01". Waiters marked "->", POSIX and OFDLCK locks, other inodes and
// other majors such as "10fd" are left out. A listed pid of 0 is kept, and a last line counts
// without its newline.
TEST(LockHoldersTest, HoldersAreReadFromTheKernelsList) {
    const LockedFile file{makedev(0xfd, 0x01), 5678};
    struct Case {
        const char* what;
        const char* locks;
        std::vector<pid_t> holders;
    };
    const Case cases[] = {
        {"one holder", "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF\n", {1234}},
        {"a waiter is no holder",
         "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF\n"
         "1: -> FLOCK  ADVISORY  WRITE 1235 fd:01:5678 0 EOF\n",
         {1234}},
        {"two sharing it", "1: FLOCK  ADVISORY  READ 7 fd:01:5678 0 EOF\n"
                           "2: FLOCK  ADVISORY  READ 8 fd:01:5678 0 EOF",
         {7, 8}},
        {"another inode, another device, another kind of lock",
         "1: FLOCK  ADVISORY  WRITE 1 fd:01:5679 0 EOF\n"
         "2: FLOCK  ADVISORY  WRITE 2 fd:02:5678 0 EOF\n"
         "3: FLOCK  ADVISORY  WRITE 3 10fd:01:5678 0 EOF\n"
         "4: POSIX  ADVISORY  WRITE 4 fd:01:5678 0 EOF\n"
         "5: OFDLCK ADVISORY  WRITE -1 fd:01:5678 0 EOF\n",
         {}},
        {"a holder the kernel does not name", "1: FLOCK  ADVISORY  WRITE 0 fd:01:5678 0 EOF\n",
         {0}},
        {"lines cut short or garbled", "1: FLOCK\n1: FLOCK ADVISORY WRITE x fd:01:5678\n\n"
                                       "1: FLOCK ADVISORY WRITE 9 fd:01\n",
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // {&file, 1} passes the one LockedFile as a pointer and a count.
        EXPECT_EQ(FlockHoldersIn(c.locks, {&file, 1}), c.holders);
    }
}

// Works on the real kernel with two descriptors of one temporary folder: holder takes the lock,
// and asker only supplies the names the kernel knows the folder by.
TEST(LockHoldersTest, AFolderLockedHereNamesThisProcessItsUsersAndItsProgram) {
    TempFolder folder;
    const UniqueFd holder(::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd asker(::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(holder && asker);
    const std::vector<LockedFile> names = LockNamesOf(asker.Get());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(FlockHolders(names), std::vector<pid_t>{});
    // Two descriptors of the folder, neither locked: where the kernel lists locks in fdinfo,
    // that is seen; elsewhere a descriptor of the folder counts.
    const std::optional<LockHolder> before = DescribeLockHolder(::getpid(), names, ::geteuid());
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Lock, KernelListsLocksInFdinfo() ? LockHolder::Holding::DoesNotHold
                                                       : LockHolder::Holding::Holds);

    // After the exclusive flock, the kernel's list names this process as the one holder.
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX), 0);
    EXPECT_EQ(FlockHolders(names), std::vector<pid_t>{::getpid()});
    const std::optional<LockHolder> self = DescribeLockHolder(::getpid(), names, ::geteuid());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->Pid, ::getpid());
    EXPECT_TRUE(self->Users.AllAre(::geteuid()));
    EXPECT_FALSE(self->Command.empty());
    EXPECT_EQ(self->Lock, LockHolder::Holding::Holds);
    EXPECT_TRUE(self->RunsThisProgram);
    // Pid 0 gets no description at all.
    EXPECT_EQ(DescribeLockHolder(0, names, ::geteuid()), std::nullopt);
}

// UsersIn takes the first "Uid:" line and needs exactly four whole numbers that fit uid_t,
// separated by tabs or spaces; anything else gives nullopt. 4294967296 is 2^32, one past what a
// 32-bit uid holds. AllAre(0) is true only when all four are 0, so a process that is root by one
// of them alone is not root here.
TEST(LockHoldersTest, TheUsersAreTheFourOfTheUidLine) {
    struct Case {
        const char* what;
        const char* status;
        std::optional<std::array<uid_t, 4>> users;  // real, effective, saved, file system
        bool root;
    };
    using Ids = std::array<uid_t, 4>;
    const Case cases[] = {
        {"root", "Name:\tx\nUid:\t0\t0\t0\t0\nGid:\t0\t0\t0\t0\n", Ids{0, 0, 0, 0}, true},
        {"a user, not root (a set-user-id program it runs)", "Uid: 1001 0 0 0\n",
         Ids{1001, 0, 0, 0}, false},
        {"root by its file system user only", "Uid:\t1000\t1000\t1000\t0\n",
         Ids{1000, 1000, 1000, 0}, false},
        {"root, acting as a user", "Uid:\t0\t1001\t1001\t1001\n", Ids{0, 1001, 1001, 1001},
         false},
        {"the first Uid line counts", "Uid:\t5\t5\t5\t5\nUid:\t0\t0\t0\t0\n", Ids{5, 5, 5, 5},
         false},
        {"no Uid line", "Name:\tx\n", std::nullopt, false},
        {"one number", "Uid:\t0\n", std::nullopt, false},
        {"three numbers", "Uid:\t0\t0\t0\n", std::nullopt, false},
        {"five numbers", "Uid:\t0\t0\t0\t0\t0\n", std::nullopt, false},
        {"no number", "Uid:\t0\t0\tx\t0\n", std::nullopt, false},
        {"below zero", "Uid:\t-1\t0\t0\t0\n", std::nullopt, false},
        {"past the largest user", "Uid:\t4294967296\t0\t0\t0\n", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ProcessUsers> users = UsersIn(c.status);
        ASSERT_EQ(users.has_value(), c.users.has_value());
        if (!users) continue;
        EXPECT_EQ((Ids{users->Real, users->Effective, users->Saved, users->FileSystem}),
                  *c.users);
        EXPECT_EQ(users->AllAre(0), c.root);
    }
}

// "lock:\t1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF", as fdinfo lists a descriptor's lock.
std::string LockLine(const char* kind, const LockedFile& file) {
    char line[160];
    // The device is printed as two-digit hex major and minor and the inode in decimal, so
    // makedev(0xfd, 0x01) with inode 5678 gives "fd:01:5678", the form FlockListedIn matches.
    // snprintf cuts the text at 159 characters.
    std::snprintf(line, sizeof line, "lock:\t1: %s  ADVISORY  WRITE 1234 %02x:%02x:%lu 0 EOF\n",
                  kind, ::major(file.Device), ::minor(file.Device),
                  static_cast<unsigned long>(file.Inode));
    return line;
}

// FlockListedIn looks only at the "lock:" lines of fdinfo text and is true when any of them is a
// FLOCK of a listed file. Other fields such as ino do not count, and a plain /proc/locks line
// without "lock:" is not read.
TEST(LockHoldersTest, ADescriptorsLockIsReadFromItsFdinfo) {
    const LockedFile file{makedev(0xfd, 0x01), 5678};
    const std::string head = "pos:\t0\nflags:\t02100000\nmnt_id:\t27\nino:\t5678\n";
    struct Case {
        const char* what;
        std::string fdinfo;
        bool listed;
    };
    const Case cases[] = {
        {"its flock", head + LockLine("FLOCK", file), true},
        {"the second of its locks",
         head + LockLine("FLOCK", {file.Device, 5679}) + LockLine("FLOCK", file), true},
        {"no lock", head, false},
        {"another inode", head + LockLine("FLOCK", {file.Device, 5679}), false},
        {"another device", head + LockLine("FLOCK", {makedev(0xfd, 0x02), 5678}), false},
        {"another kind of lock", head + LockLine("POSIX", file), false},
        {"a line of /proc/locks, not of fdinfo", "1: FLOCK  ADVISORY  WRITE 1 fd:01:5678 0 EOF\n",
         false},
        {"a lock line cut short", head + "lock:\t1: FLOCK\nlock:\nlock:\t1: FLOCK A W 1 fd:01",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FlockListedIn(c.fdinfo, {&file, 1}), c.listed);
    }
}

// A holder read from a tree laid out like /proc: process 4242 with descriptor 3 (of the locked
// folder, or of another file) and its fdinfo, and "self" running the program file.
TEST(LockHoldersTest, AHolderIsDescribedFromItsProcFolder) {
    using Holding = LockHolder::Holding;
    // The defaults describe root's run of this program, holding the lock through descriptor 3.
    // Each case overrides only what differs, through designated initializers.
    struct Case {
        const char* what;
        std::string status = "Uid:\t0\t0\t0\t0\n";
        std::string comm = "zelprogrammer\n";
        bool descriptorOfTheFolder = true;
        bool lockListed = true;     // descriptor 3's fdinfo lists the folder's flock
        bool descriptorsReadable = true;
        bool sameProgram = true;
        bool kernelListsLocks = true;
        uid_t user = 1001;  // the running user
        bool described = true;
        Holding lock = Holding::Holds;
        bool runsThisProgram = true;
        std::string command = "zelprogrammer";
    };
    // As the cases show, a holder whose four users are all 0, or all the running user, is looked
    // at further: its exe is compared with self's and its descriptors are checked. Any other mix
    // leaves Lock Unknown and RunsThisProgram false. Command is comm without its newline, with
    // each control byte or byte above 0x7f replaced by '?': ESC, BEL and the two bytes of é give
    // the three '?'.
    const Case cases[] = {
        {.what = "root's run of this program, holding the lock"},
        {.what = "the running user's", .status = "Uid:\t1001\t1001\t1001\t1001\n"},
        {.what = "root's tool, holding the lock",
         .comm = "flock\n",
         .sameProgram = false,
         .runsThisProgram = false,
         .command = "flock"},
        {.what = "a descriptor of the folder that holds no lock (a pid reused)",
         .lockListed = false,
         .lock = Holding::DoesNotHold},
        {.what = "a kernel that lists no locks: a descriptor of the folder holds it",
         .lockListed = false,
         .kernelListsLocks = false},
        {.what = "a kernel that lists no locks, and no descriptor of the folder",
         .descriptorOfTheFolder = false,
         .lockListed = false,
         .kernelListsLocks = false,
         .lock = Holding::DoesNotHold},
        {.what = "descriptors that cannot be read: its users decide",
         .descriptorsReadable = false,
         .lock = Holding::Unknown},
        {.what = "root by its effective user only: not looked at further",
         .status = "Uid:\t1001\t0\t0\t0\n",
         .comm = "su\n",
         .lock = Holding::Unknown,
         .runsThisProgram = false,
         .command = "su"},
        {.what = "another user's: not looked at further",
         .status = "Uid:\t4321\t4321\t4321\t4321\n",
         .lock = Holding::Unknown,
         .runsThisProgram = false},
        {.what = "a command that would steer the terminal",
         .comm = "a\x1b]0;x\x07\xc3\xa9\n",
         .command = "a?]0;x???"},
        {.what = "no command", .comm = "", .command = ""},
        {.what = "users that cannot be read", .status = "Uid:\t0\t0\n", .described = false},
    };
    // Each case builds a fresh tree: proc/4242 with status, comm, fdinfo/3, exe and, when
    // readable, fd/3, plus proc/self/exe pointing at the program file. Whether exe names the same
    // file as self's exe decides RunsThisProgram.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tree;
        ASSERT_EQ(::mkdir(tree.File("locked").c_str(), 0700), 0);
        tree.Write("program", "this program");
        tree.Write("other", "another program");
        struct stat locked {};
        ASSERT_EQ(::stat(tree.File("locked").c_str(), &locked), 0);
        const LockedFile folder{locked.st_dev, locked.st_ino};
        const std::string pid = "proc/4242/";
        tree.Write(pid + "status", "Name:\tx\n" + c.status);
        tree.Write(pid + "comm", c.comm);
        tree.Write(pid + "fdinfo/3",
                   "pos:\t0\nflags:\t02100000\n" +
                       (c.lockListed ? LockLine("FLOCK", folder) : std::string()));
        ASSERT_EQ(::mkdir(tree.File("proc/self").c_str(), 0700), 0);
        ASSERT_EQ(::symlink(tree.File("program").c_str(), tree.File("proc/self/exe").c_str()), 0);
        ASSERT_EQ(::symlink(tree.File(c.sameProgram ? "program" : "other").c_str(),
                            tree.File(pid + "exe").c_str()),
                  0);
        // Without the fd folder the holder's descriptors cannot be read, which gives
        // Holding::Unknown.
        if (c.descriptorsReadable) {
            ASSERT_EQ(::mkdir(tree.File(pid + "fd").c_str(), 0700), 0);
            ASSERT_EQ(::symlink(tree.File(c.descriptorOfTheFolder ? "locked" : "other").c_str(),
                                tree.File(pid + "fd/3").c_str()),
                      0);
        }
        // ProcFiles sends DescribeLockHolder to this tree in place of /proc and says whether the
        // kernel lists locks in fdinfo. Without that listing, a descriptor of the folder counts as
        // holding the lock.
        const ProcFiles proc{tree.File("proc"), c.kernelListsLocks};
        const std::optional<LockHolder> holder =
            DescribeLockHolder(4242, {&folder, 1}, c.user, proc);
        ASSERT_EQ(holder.has_value(), c.described);
        if (!holder) continue;
        EXPECT_EQ(holder->Pid, 4242);
        EXPECT_EQ(holder->Lock, c.lock);
        EXPECT_EQ(holder->RunsThisProgram, c.runsThisProgram);
        EXPECT_EQ(holder->Command, c.command);
    }
}

}  // namespace
}  // namespace zel::test
