#pragma once
// Who holds a flock(2) lock of a file, as the kernel lists the locks in /proc/locks, and what
// such a holder is, from /proc/<pid>: its users, its command, whether it still holds the lock
// and whether it runs this program. A lock taken by anyone who may open the file for reading
// is no proof that a run of our own holds it: these let a program name the holder before it
// waits.

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// A file as /proc/locks names it: its file system's device and its inode.
struct LockedFile {
    dev_t Device = 0;
    ino_t Inode = 0;
};

// The names under which the kernel may list the locks of the file open at `fd`: the device its
// status gives and the device of its mount, which /proc/locks uses where the two differ (btrfs
// subvolumes). Empty when the file cannot be examined.
std::vector<LockedFile> LockNamesOf(int fd);

// The processes that hold a flock of one of `files` (names of one file) in `locks`, the text
// of /proc/locks; those only waiting for it are not counted. 0 (or below) stands for a holder
// the kernel does not name, such as one in another process namespace. The pid is the one that
// took the lock: the lock stays with the descriptor, which may since have passed through an
// exec or to another process.
std::vector<pid_t> FlockHoldersIn(std::string_view locks, std::span<const LockedFile> files);

// The holders of a flock of the file named `files`, from /proc/locks read now; nullopt when
// the list cannot be read.
std::optional<std::vector<pid_t>> FlockHolders(std::span<const LockedFile> files);

// The four users of a process, as the "Uid:" line of /proc/<pid>/status gives them.
struct ProcessUsers {
    uid_t Real = 0;
    uid_t Effective = 0;
    uid_t Saved = 0;
    uid_t FileSystem = 0;
    // Whether every one of them is `user`: a process that took another user's rights for one
    // of them (a set-user-id program) is not wholly that user's.
    bool AllAre(uid_t user) const {
        return Real == user && Effective == user && Saved == user && FileSystem == user;
    }
};

// The users in `status`, the text of /proc/<pid>/status; nullopt when its "Uid:" line is
// missing or does not hold four numbers.
std::optional<ProcessUsers> UsersIn(std::string_view status);

// Whether `fdinfo`, the text of /proc/<pid>/fdinfo/<n>, lists a flock held of one of `files`
// (its "lock:" lines, which kernels of the last years give).
bool FlockListedIn(std::string_view fdinfo, std::span<const LockedFile> files);

// Whether this kernel lists a descriptor's locks in its fdinfo; asked once, of a lock taken
// here on a file of no name.
bool KernelListsLocksInFdinfo();

// Where a holder's facts are read: the system's /proc, or (tests) a tree laid out like it,
// with "self" standing for the running program.
struct ProcFiles {
    std::string Root = "/proc";
    // Whether the kernel lists a descriptor's locks in its fdinfo (see KernelListsLocksInFdinfo).
    bool LocksInFdinfo = KernelListsLocksInFdinfo();
};

// What a process named as a lock's holder is.
struct LockHolder {
    enum class Holding {
        Holds,        // one of its descriptors holds the lock
        DoesNotHold,  // its descriptors can be read, and none holds the lock (a pid reused)
        Unknown,      // its descriptors cannot be read, or were not looked at
    };
    pid_t Pid = 0;
    ProcessUsers Users;
    // Its command (/proc/<pid>/comm), printable ASCII only (the process chooses it); empty
    // when unreadable.
    std::string Command;
    Holding Lock = Holding::Unknown;
    // Whether it runs the program this process runs (the same file, by device and inode).
    bool RunsThisProgram = false;
};

// The process `pid` as the holder of a lock of the file named `files`. Its users and command
// always; whether it holds the lock and runs this program only when its users are all root or
// all `user`: any other is refused on its users alone, and a look at its descriptors or its
// program could wait without end on a file system it serves. Where its descriptors can be
// read, one holds the lock when its fdinfo lists the lock; on a kernel that lists no locks
// there, when it is a descriptor of the file. Every fact comes from the one process, even when
// its pid is reused meanwhile. Nullopt when its users cannot be read (the process is gone or
// hidden).
std::optional<LockHolder> DescribeLockHolder(pid_t pid, std::span<const LockedFile> files,
                                             uid_t user, const ProcFiles& proc = {});

}  // namespace zel
