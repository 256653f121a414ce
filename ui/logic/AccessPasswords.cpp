#include "ui/logic/AccessPasswords.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/AtomicFileWriter.h"
#include "platform/DataPaths.h"
#include "platform/EndingSignalsHeld.h"
#include "platform/FolderWalk.h"
#include "platform/MessageText.h"
#include "platform/UniqueFd.h"
#include "platform/XmlDom.h"

namespace zel {

namespace {

constexpr std::string_view kRoot = "zelaccess";
constexpr std::string_view kEntry = "access";
// Two hashes and their markup take a few hundred bytes.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// The Argon2 version of every hash the library writes (1.3).
constexpr std::uint64_t kArgon2Version = 19;

bool Verify(const std::string& hash, std::string_view typed) {
    if (hash.empty() || typed.empty()) return false;
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

std::optional<FolderIdentity> IdentityOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return FolderIdentity{info.st_dev, info.st_ino};
}

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// "4 GiB", "19 MiB", "100 KiB".
std::string KibText(std::uint64_t kib) {
    if (kib >= (1u << 20) && kib % (1u << 20) == 0) return std::to_string(kib >> 20) + " GiB";
    if (kib >= 1024 && kib % 1024 == 0) return std::to_string(kib >> 10) + " MiB";
    return std::to_string(kib) + " KiB";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads "<name>=<number><end>" at the front of `text` and moves past it.
std::optional<std::uint64_t> TakeNumber(std::string_view& text, std::string_view name, char end) {
    if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != '=')
        return std::nullopt;
    text.remove_prefix(name.size() + 1);
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop == text.data() || stop == text.data() + text.size() ||
        *stop != end)
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()) + 1);
    return value;
}

// The whole content of the descriptor, at most kMaxFileBytes; nullopt when it is larger or
// cannot be read.
std::optional<std::string> ReadAll(int fd, std::string& why) {
    std::string bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "it cannot be read: " + SystemReason(errno);
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxFileBytes) {
            why = "it is larger than 64 KiB";
            return std::nullopt;
        }
    }
}

// Why a character reference ("&#65;", "&#x41;") of `text` is one the parser would turn into a
// NUL, which ends the value it stands in: the number 0, or one past the last character, which
// the parser reads modulo 2^32 ("&#4294967296;" is a NUL too). Empty when there is none.
std::string CharacterReferenceProblem(std::string_view text) {
    constexpr std::uint64_t kLastCharacter = 0x10FFFF;
    for (std::size_t at = text.find("&#"); at != std::string_view::npos;
         at = text.find("&#", at + 2)) {
        std::size_t p = at + 2;
        const bool hex = p < text.size() && (text[p] == 'x' || text[p] == 'X');
        if (hex) ++p;
        std::uint64_t value = 0;
        bool digits = false;
        for (; p < text.size(); ++p) {
            const char c = text[p];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) break;
            digits = true;
            // Past the last character the value stays there: only "too large" matters.
            value = std::min(value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit),
                             kLastCharacter + 1);
        }
        if (!digits) continue;
        if (value == 0) return "it holds a NUL written as a character reference";
        if (value > kLastCharacter)
            return "it holds a character reference past the last Unicode character";
    }
    return {};
}

// Why `text` holds a NUL, by any spelling; empty when it holds none. The parser would stop at
// it, and what follows would be read by no one; the same holds for a NUL the parser makes of a
// character reference.
std::string NulProblem(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return "it holds a NUL byte";
    return CharacterReferenceProblem(text);
}

// Why the content cannot be used; empty when it can, the hashes then in `hashes`.
std::string ContentProblem(const std::string& text,
                           std::array<std::string, AccessPasswords::LevelCount>& hashes) {
    // In the bytes of the file, and again in the text the parser reads once the declared
    // encoding is converted: in UTF-7 "+AAA-" is a NUL and "+ACYAIw-0;" is "&#0;".
    if (std::string why = NulProblem(text); !why.empty()) return why;
    const std::optional<std::string> parsed = XmlTextToParse(text);
    if (!parsed) return "it is not an XML file";
    if (std::string why = NulProblem(*parsed); !why.empty()) return why;
    XmlDocument document;
    if (!document.LoadFromString(*parsed)) return "it is not an XML file";
    const XmlNode root = document.DocumentElement();
    if (!root || root.BaseName() != kRoot) return "it is not a " + std::string(kRoot) + " file";
    hashes = {};
    for (XmlNode entry = root.FirstChild(); entry; entry = entry.NextSibling()) {
        if (!entry.IsElement() || entry.BaseName() != kEntry) continue;
        // The parser keeps both and the first would win, unseen by whoever reads the second.
        std::set<std::string> seen;
        for (const std::string& name : entry.AttributeNames()) {
            if (!seen.insert(name).second)
                return "an entry gives the attribute \"" + name + "\" twice";
        }
        const std::string level = entry.GetAttribute("level").value_or("");
        if (level != "1" && level != "2") return "an entry has the level \"" + level + "\"";
        std::string& hash = hashes[level == "1" ? 0 : 1];
        if (!hash.empty()) return "level " + level + " is given twice";
        hash = entry.GetAttribute("hash").value_or("");
        if (hash.empty()) return "the entry of level " + level + " has no hash";
        if (const std::string problem = StoredHashProblem(hash, InteractiveHashLimits());
            !problem.empty())
            return "the entry of level " + level + " " + problem;
    }
    // Level 2 could never be granted: level 1 is tried first.
    if (!hashes[0].empty() && hashes[0] == hashes[1]) return "both levels have the same hash";
    return {};
}

}  // namespace

HashLimits InteractiveHashLimits() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashLimits MinimumHashLimits() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

void InitSodium() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok) throw std::runtime_error("The password library could not be initialised.");
}

std::string StoredHashProblem(std::string_view hash, HashLimits limits) {
    constexpr std::string_view kPrefix = "$argon2id$";
    const std::string notOurs = "is not an argon2id password hash";
    if (!hash.empty() && (IsBlank(hash.front()) || IsBlank(hash.back())))
        return "has blanks around its hash";
    if (hash.size() >= crypto_pwhash_STRBYTES || !hash.starts_with(kPrefix)) return notOurs;
    std::string_view rest = hash.substr(kPrefix.size());
    const auto version = TakeNumber(rest, "v", '$');
    const auto memory = TakeNumber(rest, "m", ',');
    const auto passes = TakeNumber(rest, "t", ',');
    const auto lanes = TakeNumber(rest, "p", '$');
    // Then the salt, '$' and the hash itself.
    const std::size_t dollar = rest.find('$');
    if (!version || !memory || !passes || !lanes || *version != kArgon2Version || dollar == 0 ||
        dollar == std::string_view::npos || dollar + 1 == rest.size())
        return notOurs;
    const std::uint64_t maxKib = limits.MemLimit / 1024;
    if (*memory > maxKib)
        return "asks for " + KibText(*memory) + " of memory (at most " + KibText(maxKib) + ")";
    if (*passes > limits.OpsLimit)
        return "asks for " + std::to_string(*passes) + " passes (at most " +
               std::to_string(limits.OpsLimit) + ")";
    if (*lanes != 1) return "asks for " + std::to_string(*lanes) + " lanes (this program uses 1)";
    // Below the library's least a hash can never match; the library also refuses a short
    // salt and hash bytes that are not base64.
    const std::uint64_t minKib = crypto_pwhash_MEMLIMIT_MIN / 1024;
    if (*memory < minKib)
        return "asks for " + KibText(*memory) + " of memory (at least " + KibText(minKib) + ")";
    if (*passes < crypto_pwhash_OPSLIMIT_MIN)
        return "asks for " + std::to_string(*passes) + " passes (at least " +
               std::to_string(crypto_pwhash_OPSLIMIT_MIN) + ")";
    const std::string text(hash);
    if (crypto_pwhash_str_needs_rehash(text.c_str(), limits.OpsLimit, limits.MemLimit) < 0)
        return "is not a hash the password library can check";
    return {};
}

std::string RootOnlyReason(const struct stat& info, std::string_view what,
                           const AccessFileTrust& trust) {
    if (!trust.OwnedByRoot(info))
        return std::string(what) + " is owned by user " + std::to_string(info.st_uid) +
               ", not by root";
    return OthersMayChangeReason(info, what);
}

std::string OthersMayChangeReason(const struct stat& info, std::string_view what) {
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "group or others may change " + std::string(what) + " (mode " + Octal(info.st_mode) +
               ")";
    return {};
}

std::optional<unsigned long> MountFlagsOf(int fd) {
    struct statvfs info {};
    if (::fstatvfs(fd, &info) != 0) return std::nullopt;
    return info.f_flag;
}

std::string ForeignFileSystemReason(int fd, std::string_view what, const AccessFileTrust& trust) {
    const std::optional<unsigned long> flags = trust.MountFlags(fd);
    if (!flags) return "the file system of " + std::string(what) + " cannot be examined";
    if ((*flags & ST_NOSUID) != 0)
        return std::string(what) +
               " lies on a file system mounted nosuid, whose owners are not trusted";
    return {};
}

std::optional<FolderIdentity> RunningProgramFolder() {
    const std::optional<std::string> folder = DataPaths::RunningExecutableDir();
    if (!folder) return std::nullopt;
    const FolderOpening opening = OpenFolderWithoutLinks(*folder);
    return opening.Fd ? IdentityOf(opening.Fd.Get()) : std::nullopt;
}

FolderOpening OpenTrustedFolder(const std::string& folder, const AccessFileTrust& trust,
                                bool programFolder) {
    FolderOpening opening = OpenFolderWithoutLinks(
        folder, [&trust](const struct stat& info, const std::string& path, bool last, int fd) {
            const std::string what =
                (last ? "its folder " : "the folder ") + path + (last ? "" : " on its path");
            // Anyone may make a name in /tmp, but only root can remove or replace root's.
            const bool stickyRoot =
                !last && (info.st_mode & S_ISVTX) != 0 && trust.OwnedByRoot(info);
            if (std::string why = stickyRoot ? std::string() : RootOnlyReason(info, what, trust);
                !why.empty())
                return why;
            return ForeignFileSystemReason(fd, what, trust);
        });
    if (!opening.Fd || !programFolder) return opening;
    const std::optional<FolderIdentity> running = trust.ProgramFolder();
    if (!running || IdentityOf(opening.Fd.Get()) != running) {
        opening.Fd.Reset();
        opening.Error = "its folder " + opening.Path + " is not the one the program runs from";
    }
    return opening;
}

std::vector<AccessFilePlace> AccessPasswords::SearchFiles(const std::string& programDir,
                                                          const std::string& systemDir) {
    const auto in = [](std::string dir) {
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir + std::string(FileName);
    };
    return {{in(programDir), true}, {in(systemDir), false}};
}

AccessPasswords AccessPasswords::Installed(const AccessFileTrust& trust) {
    AccessPasswords passwords;
    passwords.Search(SearchFiles(DataPaths::Folders().Program), trust);
    return passwords;
}

void AccessPasswords::Search(const std::vector<AccessFilePlace>& places,
                             const AccessFileTrust& trust) {
    refusals_.clear();
    for (const AccessFilePlace& place : places) {
        const FileResult result = Load(place.File, trust, place.ProgramFolder);
        if (result.State == FileState::Loaded) return;
        if (result.State == FileState::Refused) refusals_.push_back({place.File, result.Reason});
    }
}

AccessPasswords::FileResult AccessPasswords::Load(const std::string& file,
                                                  const AccessFileTrust& trust,
                                                  bool programFolder) {
    hashes_ = {};
    source_.clear();
    const FilePlace place = SplitFilePath(file);
    if (place.Name.empty()) return {};
    const FolderOpening folder = OpenTrustedFolder(place.Folder, trust, programFolder);
    if (folder.Missing) return {};
    if (!folder.Fd) {
        // Only a file that is there is worth a word; the path decides nothing else here.
        struct stat found {};
        if (::lstat(file.c_str(), &found) != 0 && (errno == ENOENT || errno == ENOTDIR)) return {};
        return {FileState::Refused, folder.Error};
    }
    return ReadFrom(folder.Fd.Get(), place.Name, file, [&trust](int fd, const struct stat& info) {
        if (std::string why = RootOnlyReason(info, "it", trust); !why.empty()) return why;
        return ForeignFileSystemReason(fd, "it", trust);
    });
}

AccessPasswords::FileResult AccessPasswords::ReadFrom(
    int folder, const std::string& name, const std::string& file,
    const std::function<std::string(int fd, const struct stat&)>& fileProblem,
    std::string* content) {
    hashes_ = {};
    source_.clear();
    const auto refused = [](std::string reason) {
        return FileResult{FileState::Refused, std::move(reason)};
    };
    // The file is judged by the descriptor it is then read from: a link is not followed, and
    // nothing can be swapped in between the check and the read.
    const UniqueFd fd(::openat(folder, name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        if (errno == ELOOP) return refused("it is a symbolic link");
        return refused("it cannot be opened: " + SystemReason(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return refused("it cannot be examined: " + SystemReason(errno));
    if (!S_ISREG(info.st_mode)) return refused("it is not a regular file");
    if (std::string why = fileProblem(fd.Get(), info); !why.empty()) return refused(std::move(why));

    std::string why;
    const std::optional<std::string> text = ReadAll(fd.Get(), why);
    if (!text) return refused(why);
    if (content != nullptr) *content = *text;
    InitSodium();
    std::array<std::string, LevelCount> hashes;
    if (std::string problem = ContentProblem(*text, hashes); !problem.empty())
        return refused(std::move(problem));
    hashes_ = hashes;
    source_ = file;
    return {FileState::Loaded, {}};
}

std::optional<std::string> AccessFileBytes(int folder, const std::string& name,
                                           const struct stat& info) {
    const UniqueFd fd(::openat(folder, name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (!fd || ::fstat(fd.Get(), &now) != 0 || now.st_dev != info.st_dev ||
        now.st_ino != info.st_ino)
        return std::nullopt;
    std::string why;
    return ReadAll(fd.Get(), why);
}

std::string AccessPasswords::Save(const std::string& file) const {
    const FilePlace place = SplitFilePath(file);
    const FolderOpening folder = OpenFolderWithoutLinks(place.Folder);
    std::string why = folder.Missing ? SystemReason(ENOENT) : folder.Error;
    if (place.Name.empty()) why = "it names a folder";
    if (!why.empty())
        return WithReason("The access password file " + file + " cannot be written.", why);
    return SaveIn(folder.Fd.Get(), place.Name, file);
}

std::string AccessPasswords::SaveIn(int folder, const std::string& name, const std::string& file,
                                    std::function<std::string(const struct stat*)> targetProblem)
    const {
    XmlDocument document;
    XmlNode root = document.DocumentNode().AppendElement(kRoot);
    for (int level = 1; level <= LevelCount; ++level) {
        if (!Configured(level)) continue;
        XmlNode entry = root.AppendElement(kEntry);
        entry.SetAttribute("level", std::to_string(level));
        entry.SetAttribute("hash", Hash(level));
    }
    // Ctrl+C (or a SIGTERM, SIGHUP, SIGQUIT) between making the temporary file and the rename
    // would end the program with the temporary left beside the file: they wait until the file
    // is saved or given up, and then act as they would have.
    const EndingSignalsHeld held;
    // Hashes only, for every user of the program to check against; whatever mode a file it
    // replaces had.
    AtomicFileWriter writer(name, {.newFileMode = 0644,
                                   .forceMode = true,
                                   .folder = folder,
                                   .checkTarget = std::move(targetProblem)});
    if (writer.IsOpen() && writer.Write(document.SaveToString() + "\n") && writer.Commit())
        return {};
    return WithReason("The access password file " + file + " cannot be written.", writer.Error());
}

bool AccessPasswords::Configured(int level) const {
    return level >= 1 && level <= LevelCount && !Hash(level).empty();
}

bool AccessPasswords::Matches(int level, std::string_view typed) const {
    if (level < 1 || level > LevelCount) return false;
    InitSodium();
    return Verify(Hash(level), typed);
}

int AccessPasswords::Check(std::string_view typed) const {
    for (int level = 1; level <= LevelCount; ++level) {
        if (Matches(level, typed)) return level;
    }
    return 0;
}

std::string AccessPasswords::Set(int level, std::string_view password, HashLimits limits) {
    if (level < 1 || level > LevelCount) return "The access level must be 1 or 2.";
    if (password.empty()) return "An empty password is not allowed.";
    const int other = level == 1 ? 2 : 1;
    if (Matches(other, password)) {
        return "The password of level " + std::to_string(level) +
               " must differ from the password of level " + std::to_string(other) + ".";
    }
    InitSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), limits.OpsLimit,
                          limits.MemLimit) != 0) {
        return "The password could not be hashed (out of memory).";
    }
    hashes_[Index(level)] = hash;
    return {};
}

}  // namespace zel
