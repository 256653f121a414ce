#pragma once
// Who holds a flock(2) lock of a file, as the kernel lists the locks in /proc/locks, and
// whose a process is, from /proc/<pid>/status. A lock taken by anyone who may open the file
// for reading is no proof that a run of our own holds it: these let a program name the holder
// before it waits.

#include <sys/types.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zel {

// A file as /proc/locks names it: its file system's device and its inode.
struct LockedFile {
    dev_t Device = 0;
    ino_t Inode = 0;
};

// The processes that hold a flock of one of `files` (names of one file) in `locks`, the text
// of /proc/locks; those only waiting for it are not counted. 0 (or below) stands for a holder
// the kernel does not name, such as one in another process namespace.
std::vector<pid_t> FlockHoldersIn(std::string_view locks, std::span<const LockedFile> files);

// The holders of a flock of the file open at `fd`, from /proc/locks read now; nullopt when the
// file or the list cannot be read. The file is looked for under the device its status gives
// and under the device of its mount, which /proc/locks uses where the two differ (btrfs
// subvolumes).
std::optional<std::vector<pid_t>> FlockHolders(int fd);

// The effective user in `status`, the text of /proc/<pid>/status (its "Uid:" line: real,
// effective, saved, file system); nullopt when there is none.
std::optional<uid_t> EffectiveUserIn(std::string_view status);

// The effective user of the process `pid`; nullopt when it cannot be read (the process is gone
// or hidden).
std::optional<uid_t> EffectiveUserOf(pid_t pid);

}  // namespace zel
