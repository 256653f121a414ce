#pragma once
// `zelprogrammer --set-access-password 1|2 [--access-file PATH]`: sets one access password
// from a terminal, before any window or display exists (over SSH too). The password is asked
// twice without echo (a signal meanwhile puts the echo back and drops what was typed before it
// ends the program; Ctrl+Z does so until the program goes on in the foreground, with the prompt
// again; in the background the program stops until it is brought back); from a pipe it is one
// line each.

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/LockHolders.h"
#include "platform/UniqueFd.h"
#include "ui/logic/AccessPasswords.h"

namespace zel {

// Where the typed passwords come from.
class PasswordInput {
public:
    virtual ~PasswordInput() = default;
    // One line after showing `prompt`; nullopt at the end of the input.
    virtual std::optional<std::string> ReadPassword(std::string_view prompt) = 0;
};

// Standard input: without echo when it is a terminal (prompts on `prompts`), else one line each.
class StdinPasswordInput final : public PasswordInput {
public:
    explicit StdinPasswordInput(std::ostream& prompts) : prompts_(prompts) {}
    std::optional<std::string> ReadPassword(std::string_view prompt) override;

private:
    std::ostream& prompts_;
};

// What the choice of the file depends on.
struct AccessFileSetting {
    std::string ExplicitFile;  // --access-file; empty: chosen below
    std::string ProgramDir;
    std::string SystemDir = std::string(AccessPasswords::SystemDir);
    bool Root = false;      // runs as root
    AccessFileTrust Trust;  // who counts as root when files and folders are judged
    // Whose files count as those of the user who runs the command (when not root). The
    // system's answer is the effective user id; tests name their own files.
    std::function<bool(const struct stat&)> OwnedByUser = [](const struct stat& info) {
        return info.st_uid == ::geteuid();
    };
    // What a process that holds the folder's lock is (nullopt: it cannot be read), asked of
    // each holder /proc/locks names, with the names of the folder there. The system's answer is
    // /proc/<pid>; tests make a holder another user's, root's by one of its users only, or one
    // that no longer holds the lock.
    std::function<std::optional<LockHolder>(pid_t, std::span<const LockedFile>)> DescribeHolder =
        [](pid_t pid, std::span<const LockedFile> files) {
            return DescribeLockHolder(pid, files, ::geteuid());
        };
    // The change time the check before the save compares; the system's is the file's own.
    // Tests stand for a file system with whole seconds, where a hand edit in the second the
    // file was read leaves it as it was.
    std::function<timespec(const struct stat&)> ChangeTime = [](const struct stat& info) {
        return info.st_ctim;
    };
};

// The file the command reads and writes, and its folder, held open from the choice to the
// save: whatever happens to the path meanwhile, the file stays in the folder that was judged.
struct AccessFileChoice {
    std::string File;   // the path, absolute; empty: refused
    std::string Error;  // why, naming where it tried
    UniqueFd Folder;
    std::string Name;  // the file's name in Folder
};

// The explicit file; else, as root only, the program folder's when the program would use a
// file there (see AccessPasswords), else the system folder's (created 0755 when missing,
// refused when others may change it). A password file the program would not trust protects
// nothing, so a user who is not root is refused. No link is followed on the way. An explicit
// file written as root must lie in a folder only root may change; written by another user
// (for another machine), in a folder no one but that user and root may change.
AccessFileChoice ChooseAccessFile(const AccessFileSetting& setting);

// The whole command; returns the exit status. Messages go to `out` (success) and `err`. The
// folder's lock is held from reading the file to replacing it: a second run waits for it,
// naming the process on `err`, but only while the holder's four users are all the running
// user or all root and, where its descriptors can be read, it still holds the lock; a lock of
// anyone else (any user may lock a folder they can read, and keep it through a set-user-id
// program), or of a holder that cannot be named, ends the command with the reason and nothing
// written. A file that is no longer the one read (its status or its bytes) is not replaced.
// Ctrl+C (or a SIGTERM, SIGHUP, SIGQUIT) during the save acts once the command has said what it
// wrote.
int SetAccessPassword(int level, const AccessFileSetting& setting, PasswordInput& input,
                      std::ostream& out, std::ostream& err,
                      HashLimits limits = InteractiveHashLimits());

}  // namespace zel
