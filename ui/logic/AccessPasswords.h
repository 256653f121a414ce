#pragma once
// The two access passwords (level 1: maintenance; level 2: also the system information of a
// device). Only their libsodium password hashes are kept (Argon2id, random salt, the limits
// inside the one string), in "zelaccess.xml" in the program folder or, failing that, in
// /etc/zelprogrammer/; never in a per-user folder. No password is built in: a level without a
// stored hash is never granted, and an empty text never is.
//
// A file is trusted only when root alone can change it and no one can redirect its path: a
// regular file owned by root and writable by neither group nor others, reached from "/"
// without a symbolic link through folders of the same kind (a folder above the last one may
// instead be root's with the sticky bit, as /tmp is), each judged from the descriptor the
// next step is opened from. The program folder's file counts only when that folder is the
// one the running program lives in. Neither the file nor a folder on its path may lie on a
// file system mounted nosuid: its owners are whatever whoever made it wrote, and the kernel
// does not trust them either. Anyone who can change the file can give themself any level, so
// a file that fails grants nothing and the search goes on to the next place. A trusted file
// is used only when every entry is sound: one Argon2id hash per level that the password
// library can check, different hashes for the two levels, and costs no higher than the
// program's own (a hash asking for gigabytes would freeze the window at every check); a NUL
// byte (also one written as a character reference, "&#0;", in the file's bytes or in the text
// its declared encoding converts to) or an attribute given twice refuses it, as the XML parser
// would read only part of it.

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderWalk.h"

namespace zel {

// Work limits of a new hash.
struct HashLimits {
    unsigned long long OpsLimit;
    std::size_t MemLimit;
};
// What the program uses: the library's interactive limits, also the most a stored hash may ask.
HashLimits InteractiveHashLimits();
// The least work the library accepts; for tests only, where every hash would cost time.
HashLimits MinimumHashLimits();

// Initialises the library once; throws std::runtime_error when it cannot.
void InitSodium();

// A folder as the file system knows it, whatever path leads there.
struct FolderIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The folder the running program lives in, from /proc/self/exe read now (reached without a
// link); nullopt when it cannot be found.
std::optional<FolderIdentity> RunningProgramFolder();

// The mount flags (statvfs's f_flag: ST_NOSUID, ST_RDONLY, ...) of the file system an open
// descriptor lies on; nullopt when they cannot be read.
std::optional<unsigned long> MountFlagsOf(int fd);

// Who counts as root when a file and its folders are judged, where the program lives, and how
// the file systems on the way are mounted. The system's answers are the owner in the stat,
// RunningProgramFolder() and MountFlagsOf(); tests say which of their own files stand for
// root's, which folder stands for the program's and which file system is mounted nosuid.
struct AccessFileTrust {
    std::function<bool(const struct stat&)> OwnedByRoot = [](const struct stat& info) {
        return info.st_uid == 0;
    };
    std::function<std::optional<FolderIdentity>()> ProgramFolder = RunningProgramFolder;
    std::function<std::optional<unsigned long>(int fd)> MountFlags = MountFlagsOf;
};

// A file that was found and not used, and why (English: shown in the dialog after the
// language text "ACCESS_FILE_REFUSED" and written to the terminal).
struct AccessFileRefusal {
    std::string File;
    std::string Reason;
};

// Whether a file or folder only root can change; empty when so, else why not (for example
// "it is owned by user 1000, not by root" or "group or others may change it (mode 0664)").
// `what` names it in the text ("it", "its folder /opt/zel").
std::string RootOnlyReason(const struct stat& info, std::string_view what,
                           const AccessFileTrust& trust);
// The mode half of it: empty unless group or others may write.
std::string OthersMayChangeReason(const struct stat& info, std::string_view what);
// Whether the file system of `fd` is one whose owners the kernel itself trusts: a file system
// mounted nosuid (a USB stick, an image mounted by the desktop) may say its files are root's
// while anyone who had it in hand made them. Empty when trusted, else why not.
std::string ForeignFileSystemReason(int fd, std::string_view what, const AccessFileTrust& trust);

// Opens `folder` as a trusted access file's folder is reached (see the top of this file);
// refused with the reason otherwise. `programFolder`: it must also be the folder the running
// program lives in.
FolderOpening OpenTrustedFolder(const std::string& folder, const AccessFileTrust& trust,
                                bool programFolder);

// One place the passwords are looked for.
struct AccessFilePlace {
    std::string File;
    bool ProgramFolder = false;  // counts only as the folder of the running program
};

class AccessPasswords {
public:
    static constexpr std::string_view FileName = "zelaccess.xml";
    static constexpr std::string_view SystemDir = "/etc/zelprogrammer/";
    static constexpr int LevelCount = 2;

    // The files read, in order: the program folder's, then the system folder's.
    static std::vector<AccessFilePlace> SearchFiles(
        const std::string& programDir, const std::string& systemDir = std::string(SystemDir));
    // The passwords of the running program (program folder of zel::DataPaths, then the
    // system folder), with the files refused on the way.
    static AccessPasswords Installed(const AccessFileTrust& trust = {});

    enum class FileState { Missing, Refused, Loaded };
    struct FileResult {
        FileState State = FileState::Missing;
        std::string Reason;  // why it was refused
    };

    // Uses the first of `places` that is trusted and sound; every other one found is noted in
    // Refusals(). None of them: both levels not set up.
    void Search(const std::vector<AccessFilePlace>& places, const AccessFileTrust& trust = {});
    // Reads one file where the program would: the hashes are kept only when it is Loaded;
    // otherwise none are.
    FileResult Load(const std::string& file, const AccessFileTrust& trust = {},
                    bool programFolder = false);
    // Reads the file `name` of an open folder, never through a link; `fileProblem` says why a
    // regular file there is not used (empty: it is). `file` is its path, kept as Source().
    // `fileProblem` is given the file's descriptor too. `content` (when given) receives the
    // bytes when the file was read whole.
    FileResult ReadFrom(int folder, const std::string& name, const std::string& file,
                        const std::function<std::string(int fd, const struct stat&)>& fileProblem,
                        std::string* content = nullptr);

    // Writes both hashes atomically, mode 0644 (hashes only, readable by every user of the
    // program), never through a link. Empty text on success, else what failed with the
    // system's reason, naming `file`.
    std::string Save(const std::string& file) const;
    // The same into the file `name` of an open folder; `targetProblem` judges what the name
    // holds just before it is replaced (nullptr: nothing), and its reason refuses the save.
    std::string SaveIn(int folder, const std::string& name, const std::string& file,
                       std::function<std::string(const struct stat*)> targetProblem = {}) const;

    const std::vector<AccessFileRefusal>& Refusals() const { return refusals_; }
    // The file the hashes came from; empty when none was used.
    const std::string& Source() const { return source_; }

    bool Configured(int level) const;
    // The level `typed` grants: 1 when it is the level-1 password, else 2 when it is the
    // level-2 password, else 0. Case-sensitive, whole text; empty never grants.
    int Check(std::string_view typed) const;
    bool Matches(int level, std::string_view typed) const;

    // Stores a new hash for `level`. Refused (the text says why, nothing changed) when the
    // password is empty or equals the other level's.
    std::string Set(int level, std::string_view password, HashLimits limits);

    const std::string& Hash(int level) const { return hashes_.at(Index(level)); }

private:
    static std::size_t Index(int level) { return static_cast<std::size_t>(level - 1); }
    std::array<std::string, LevelCount> hashes_;
    std::vector<AccessFileRefusal> refusals_;
    std::string source_;
};

// The bytes of the file `name` of an open folder, read without following a link, when it is
// still the file `info` describes (device and inode) and no larger than a password file may be;
// nullopt otherwise.
std::optional<std::string> AccessFileBytes(int folder, const std::string& name,
                                           const struct stat& info);

// Why a stored hash is not one this program checks: empty when it is an Argon2id hash the
// password library can check, whose memory and time costs are within `limits` (lower costs
// are fine, down to the library's least); else for example "asks for 4 GiB of memory (at most
// 64 MiB)". Blanks around it are not taken away: such an entry is refused.
std::string StoredHashProblem(std::string_view hash, HashLimits limits);

}  // namespace zel
