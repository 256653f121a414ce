/*
 * Keeps the two access-level hashes in a fixed array indexed by level minus one and moves them
 * between it and a small XML file. Load and LoadFirst fill the array, Set hashes a new password
 * into it, Save writes it out, and Matches and Check verify typed text against it. Each libsodium
 * call is preceded by InitSodium. Load clears the hashes before reading, so a failed load leaves
 * no level configured.
 */
#include "app/logic/AccessPasswords.h"

#include <sodium.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "platform/AtomicFileWriter.h"
#include "platform/DataPaths.h"
#include "platform/XmlDom.h"

namespace zel {

namespace {

constexpr std::string_view kRoot = "zelaccess";
constexpr std::string_view kEntry = "access";

bool Verify(const std::string& hash, std::string_view typed) {
    // An empty stored hash means the level is not set, and empty typed text is refused before the
    // library sees it, so neither ever verifies.
    if (hash.empty() || typed.empty()) return false;
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

}  // namespace

HashLimits InteractiveHashLimits() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashLimits MinimumHashLimits() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

void InitSodium() {
    static std::once_flag once;
    static bool ok = false;
    // call_once runs sodium_init once even across threads; a failed init is remembered and throws
    // on every later call instead of being retried.
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok) throw std::runtime_error("The password library could not be initialised.");
}

std::vector<std::string> AccessPasswords::SearchFiles(const std::string& programDir,
                                                      const std::string& systemDir) {
    const auto in = [](std::string dir) {
        // The slash is added only when missing: "/opt/zel" and "/opt/zel/" both give
        // "/opt/zel/zelaccess.xml", and an empty folder gives the bare file name.
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir + std::string(FileName);
    };
    return {in(programDir), in(systemDir)};
}

AccessPasswords AccessPasswords::Installed() {
    AccessPasswords passwords;
    // An unreadable or damaged file grants nothing; the dialog then says no password is set.
    if (!passwords.LoadFirst(SearchFiles(DataPaths::Folders().Program)).empty()) return {};
    return passwords;
}

std::string AccessPasswords::LoadFirst(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::error_code error;
        // A file whose existence cannot be checked counts as missing, and the next file is tried.
        if (std::filesystem::exists(file, error)) return Load(file);
    }
    hashes_ = {};
    return {};
}

std::string AccessPasswords::Load(const std::string& file) {
    InitSodium();
    hashes_ = {};
    XmlDocument document;
    if (!document.Load(file)) return "The access password file " + file + " cannot be read.";
    const XmlNode root = document.DocumentElement();
    if (!root || root.BaseName() != kRoot) {
        return "The access password file " + file + " is not a " + std::string(kRoot) + " file.";
    }
    std::array<std::string, LevelCount> hashes;
    for (XmlNode entry = root.FirstChild(); entry; entry = entry.NextSibling()) {
        if (!entry.IsElement() || entry.BaseName() != kEntry) continue;
        const std::string level = entry.GetAttribute("level").value_or("");
        const std::string hash = entry.GetAttribute("hash").value_or("");
        // A hash string must fit the library's crypto_pwhash_STRBYTES buffer together with its
        // terminator, so a longer one is treated like a malformed entry.
        if ((level != "1" && level != "2") || hash.empty() ||
            hash.size() >= crypto_pwhash_STRBYTES) {
            return "The access password file " + file + " holds an entry that is not understood.";
        }
        // A later entry for the same level overwrites an earlier one. hashes_ is assigned only
        // after every entry has passed, so one bad entry keeps none of them.
        hashes[Index(level == "1" ? 1 : 2)] = hash;
    }
    hashes_ = hashes;
    return {};
}

std::string AccessPasswords::Save(const std::string& file) const {
    XmlDocument document;
    XmlNode root = document.DocumentNode().AppendElement(kRoot);
    for (int level = 1; level <= LevelCount; ++level) {
        if (!Configured(level)) continue;
        XmlNode entry = root.AppendElement(kEntry);
        entry.SetAttribute("level", std::to_string(level));
        entry.SetAttribute("hash", Hash(level));
    }
    AtomicFileWriter writer(file);
    const std::string failed = "The access password file " + file + " cannot be written.";
    if (!writer.IsOpen() || !writer.Write(document.SaveToString() + "\n") || !writer.Commit()) {
        return failed;
    }
    // A new file is created private; the hashes are for every user of the program to check.
    if (::chmod(file.c_str(), 0644) != 0) return failed;
    return {};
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
    // Level 1 is tried first, so text that matched both levels would grant 1. Set keeps the two
    // passwords different, so that case arises only from a file written some other way.
    for (int level = 1; level <= LevelCount; ++level) {
        if (Matches(level, typed)) return level;
    }
    return 0;
}

std::string AccessPasswords::Set(int level, std::string_view password, HashLimits limits) {
    if (level < 1 || level > LevelCount) return "The access level must be 1 or 2.";
    if (password.empty()) return "An empty password is not allowed.";
    const int other = level == 1 ? 2 : 1;
    // The check against the other level's stored hash comes before any hashing, so a refusal
    // leaves the current hash untouched.
    if (Matches(other, password)) {
        return "The password of level " + std::to_string(level) +
               " must differ from the password of level " + std::to_string(other) + ".";
    }
    InitSodium();
    // crypto_pwhash_str writes a NUL-terminated string into this buffer, and that string is then
    // copied into hashes_.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), limits.OpsLimit,
                          limits.MemLimit) != 0) {
        return "The password could not be hashed (out of memory).";
    }
    hashes_[Index(level)] = hash;
    return {};
}

}  // namespace zel
