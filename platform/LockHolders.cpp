#include "platform/LockHolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "platform/UniqueFd.h"

namespace zel {

namespace {

// A busy machine lists many thousands of locks; the kernel's files are read whole.
constexpr std::size_t kMaxProcFileBytes = std::size_t{64} << 20;

std::optional<std::string> ReadProcFile(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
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

}  // namespace

std::vector<pid_t> FlockHoldersIn(std::string_view locks, std::span<const LockedFile> files) {
    std::vector<pid_t> holders;
    ForEachLine(locks, [&](std::string_view line) {
        // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter has "->" after the
        // number: "1: -> FLOCK  ADVISORY  WRITE 1235 fd:01:5678 0 EOF".
        const std::vector<std::string_view> words = Words(line);
        if (words.size() < 6 || words[1] != "FLOCK") return;
        const std::optional<LockedFile> file = LockedFileIn(words[5]);
        if (!file) return;
        bool named = false;
        for (const LockedFile& wanted : files)
            named = named || (wanted.Device == file->Device && wanted.Inode == file->Inode);
        if (named) holders.push_back(WholeNumber<pid_t>(words[4]).value_or(0));
    });
    return holders;
}

std::optional<std::vector<pid_t>> FlockHolders(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    std::vector<LockedFile> names{{info.st_dev, info.st_ino}};
    if (const std::optional<dev_t> mount = MountDeviceOf(fd); mount && *mount != info.st_dev)
        names.push_back({*mount, info.st_ino});
    const std::optional<std::string> locks = ReadProcFile("/proc/locks");
    if (!locks) return std::nullopt;
    return FlockHoldersIn(*locks, names);
}

std::optional<uid_t> EffectiveUserIn(std::string_view status) {
    std::optional<uid_t> user;
    ForEachLine(status, [&user](std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (!user && words.size() >= 3 && words[0] == "Uid:") user = WholeNumber<uid_t>(words[2]);
    });
    return user;
}

std::optional<uid_t> EffectiveUserOf(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    const std::optional<std::string> status =
        ReadProcFile("/proc/" + std::to_string(pid) + "/status");
    return status ? EffectiveUserIn(*status) : std::nullopt;
}

}  // namespace zel
