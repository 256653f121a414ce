#include "platform/LockHolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <memory>
#include <string>
#include <system_error>

#include "platform/UniqueFd.h"

namespace zel {

namespace {

// A busy machine lists many thousands of locks; the kernel's files are read whole.
constexpr std::size_t kMaxProcFileBytes = std::size_t{64} << 20;

std::optional<std::string> ReadWhole(const UniqueFd& fd) {
    if (!fd) return std::nullopt;
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(chunk, static_cast<std::size_t>(n));
        if (text.size() > kMaxProcFileBytes) return std::nullopt;
    }
}

std::optional<std::string> ReadProcFile(const std::string& path) {
    return ReadWhole(UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)));
}

// The file `name` in the folder open at `dir`.
std::optional<std::string> ReadProcFileAt(int dir, const char* name) {
    return ReadWhole(UniqueFd(::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOCTTY)));
}

// The words of one line, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Calls `each` with every line of `text`, without its line end.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The whole of `word` as a number in `base`.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view word, int base = 10) {
    Number value{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value, base);
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// "fd:01:5678": the device's major and minor number in hex, the inode in decimal.
std::optional<LockedFile> LockedFileIn(std::string_view word) {
    const std::size_t first = word.find(':');
    const std::size_t second =
        first == std::string_view::npos ? first : word.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto major = WholeNumber<unsigned>(word.substr(0, first), 16);
    const auto minor = WholeNumber<unsigned>(word.substr(first + 1, second - first - 1), 16);
    const auto inode = WholeNumber<ino_t>(word.substr(second + 1));
    if (!major || !minor || !inode) return std::nullopt;
    return LockedFile{makedev(*major, *minor), *inode};
}

// The device of the mount `fd` lies on, as /proc/self/mountinfo gives it.
std::optional<dev_t> MountDeviceOf(int fd) {
    const std::optional<std::string> info =
        ReadProcFile("/proc/self/fdinfo/" + std::to_string(fd));
    const std::optional<std::string> mounts = ReadProcFile("/proc/self/mountinfo");
    if (!info || !mounts) return std::nullopt;
    std::optional<std::string_view> mountId;
    ForEachLine(*info, [&mountId](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (words.size() == 2 && words[0] == "mnt_id:") mountId = words[1];
    });
    if (!mountId) return std::nullopt;
    std::optional<dev_t> device;
    ForEachLine(*mounts, [&](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (device || words.size() < 3 || words[0] != *mountId) return;
        const std::size_t colon = words[2].find(':');
        if (colon == std::string_view::npos) return;
        const auto major = WholeNumber<unsigned>(words[2].substr(0, colon));
        const auto minor = WholeNumber<unsigned>(words[2].substr(colon + 1));
        if (major && minor) device = makedev(*major, *minor);
    });
    return device;
}

bool Names(std::span<const LockedFile> files, const LockedFile& file) {
    for (const LockedFile& wanted : files)
        if (wanted.Device == file.Device && wanted.Inode == file.Inode) return true;
    return false;
}

// A held flock in the words of a lock line, as /proc/locks and fdinfo print it:
// "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter has "->" after the number:
// "1: -> FLOCK  ADVISORY  WRITE 1235 fd:01:5678 0 EOF". The pid is 0 when it is no number.
struct HeldFlock {
    pid_t Pid = 0;
    LockedFile File;
};

std::optional<HeldFlock> HeldFlockIn(std::span<const std::string_view> words) {
    if (words.size() < 6 || words[1] != "FLOCK") return std::nullopt;
    const std::optional<LockedFile> file = LockedFileIn(words[5]);
    if (!file) return std::nullopt;
    return HeldFlock{WholeNumber<pid_t>(words[4]).value_or(0), *file};
}

// The printable ASCII of a command name, each other byte as '?': the name is the process's
// own choice, and may hold what a terminal would take as a control sequence.
std::string PrintableCommand(std::string_view comm) {
    constexpr std::size_t kMaxCommandBytes = 64;  // the kernel's names are shorter
    if (!comm.empty() && comm.back() == '\n') comm.remove_suffix(1);
    std::string command(comm.substr(0, kMaxCommandBytes));
    for (char& c : command)
        if (c < 0x20 || c > 0x7e) c = '?';
    return command;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Whether one of the descriptors of the process whose /proc folder is open at `process` holds
// a flock of the file named `files`. A descriptor's own fdinfo decides where the kernel lists
// locks there; reading it asks no file system. On a kernel that does not, a descriptor of the
// file is taken to hold it.
LockHolder::Holding HoldingOf(int process, std::span<const LockedFile> files, bool locksInFdinfo) {
    using Holding = LockHolder::Holding;
    const int fdFolder = ::openat(process, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder < 0) return Holding::Unknown;
    const std::unique_ptr<DIR, DirCloser> descriptors(::fdopendir(fdFolder));
    if (!descriptors) {
        ::close(fdFolder);
        return Holding::Unknown;
    }
    const UniqueFd infoFolder(::openat(process, "fdinfo", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!infoFolder) return Holding::Unknown;
    while (const dirent* entry = ::readdir(descriptors.get())) {
        if (!WholeNumber<int>(entry->d_name)) continue;
        const std::optional<std::string> info = ReadProcFileAt(infoFolder.Get(), entry->d_name);
        if (info && FlockListedIn(*info, files)) return Holding::Holds;
        if (locksInFdinfo && info) continue;
        // No list of locks to go by: the descriptor itself, followed to its file.
        struct stat opened {};
        if (::fstatat(::dirfd(descriptors.get()), entry->d_name, &opened, 0) == 0 &&
            Names(files, {opened.st_dev, opened.st_ino}))
            return Holding::Holds;
    }
    return Holding::DoesNotHold;
}

// Whether the process whose /proc folder is open at `process` runs the program that "self"
// under `root` runs: the same file by device and inode, whatever its path is called now.
bool RunsThisProgram(int process, const std::string& root) {
    struct stat own {};
    struct stat theirs {};
    return ::stat((root + "/self/exe").c_str(), &own) == 0 &&
           ::fstatat(process, "exe", &theirs, 0) == 0 && own.st_dev == theirs.st_dev &&
           own.st_ino == theirs.st_ino;
}

}  // namespace

std::vector<LockedFile> LockNamesOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return {};
    std::vector<LockedFile> names{{info.st_dev, info.st_ino}};
    if (const std::optional<dev_t> mount = MountDeviceOf(fd); mount && *mount != info.st_dev)
        names.push_back({*mount, info.st_ino});
    return names;
}

std::vector<pid_t> FlockHoldersIn(std::string_view locks, std::span<const LockedFile> files) {
    std::vector<pid_t> holders;
    ForEachLine(locks, [&](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (const std::optional<HeldFlock> lock = HeldFlockIn(words);
            lock && Names(files, lock->File))
            holders.push_back(lock->Pid);
    });
    return holders;
}

std::optional<std::vector<pid_t>> FlockHolders(std::span<const LockedFile> files) {
    const std::optional<std::string> locks = ReadProcFile("/proc/locks");
    if (!locks) return std::nullopt;
    return FlockHoldersIn(*locks, files);
}

std::optional<ProcessUsers> UsersIn(std::string_view status) {
    std::optional<ProcessUsers> users;
    bool seen = false;
    ForEachLine(status, [&](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (seen || words.empty() || words[0] != "Uid:") return;
        seen = true;
        if (words.size() != 5) return;
        const auto real = WholeNumber<uid_t>(words[1]);
        const auto effective = WholeNumber<uid_t>(words[2]);
        const auto saved = WholeNumber<uid_t>(words[3]);
        const auto fileSystem = WholeNumber<uid_t>(words[4]);
        if (real && effective && saved && fileSystem)
            users = ProcessUsers{*real, *effective, *saved, *fileSystem};
    });
    return users;
}

bool FlockListedIn(std::string_view fdinfo, std::span<const LockedFile> files) {
    bool listed = false;
    ForEachLine(fdinfo, [&](std::string_view line) {
        // "lock:\t1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0] != "lock:") return;
        const std::optional<HeldFlock> lock =
            HeldFlockIn(std::span<const std::string_view>(words).subspan(1));
        listed = listed || (lock && Names(files, lock->File));
    });
    return listed;
}

bool KernelListsLocksInFdinfo() {
    static const bool listed = [] {
        const UniqueFd probe(::memfd_create("lock-probe", MFD_CLOEXEC));
        if (!probe || ::flock(probe.Get(), LOCK_SH) != 0) return false;
        const std::optional<std::string> info =
            ReadProcFile("/proc/self/fdinfo/" + std::to_string(probe.Get()));
        bool any = false;
        if (info)
            ForEachLine(*info,
                        [&any](std::string_view line) { any = any || line.starts_with("lock:"); });
        return any;
    }();
    return listed;
}

std::optional<LockHolder> DescribeLockHolder(pid_t pid, std::span<const LockedFile> files,
                                             uid_t user, const ProcFiles& proc) {
    if (pid <= 0) return std::nullopt;
    // The process's own folder, held open: a pid reused meanwhile answers nothing through it.
    const UniqueFd process(::open((proc.Root + "/" + std::to_string(pid)).c_str(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!process) return std::nullopt;
    const std::optional<std::string> status = ReadProcFileAt(process.Get(), "status");
    const std::optional<ProcessUsers> users = status ? UsersIn(*status) : std::nullopt;
    if (!users) return std::nullopt;
    LockHolder holder;
    holder.Pid = pid;
    holder.Users = *users;
    holder.Command = PrintableCommand(ReadProcFileAt(process.Get(), "comm").value_or(""));
    if (!users->AllAre(0) && !users->AllAre(user)) return holder;
    holder.Lock = HoldingOf(process.Get(), files, proc.LocksInFdinfo);
    holder.RunsThisProgram = RunsThisProgram(process.Get(), proc.Root);
    return holder;
}

}  // namespace zel
