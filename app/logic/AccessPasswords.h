#pragma once
// The two access passwords (level 1: maintenance; level 2: also the system information of a
// device). Only their libsodium password hashes are kept (Argon2id, random salt, the limits
// inside the one string), in "zelaccess.xml" in the program folder or, failing that, in
// /etc/zelprogrammer/; never in a per-user folder, which the user could write. No password
// is built in: a level without a stored hash is never granted, and an empty text never is.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// Work limits of a new hash.
struct HashLimits {
    unsigned long long OpsLimit;
    std::size_t MemLimit;
};
// What the program uses: the library's interactive limits.
HashLimits InteractiveHashLimits();
// The least work the library accepts; for tests only, where every hash would cost time.
HashLimits MinimumHashLimits();

// Initialises the library once; throws std::runtime_error when it cannot.
void InitSodium();

class AccessPasswords {
public:
    static constexpr std::string_view FileName = "zelaccess.xml";
    static constexpr std::string_view SystemDir = "/etc/zelprogrammer/";
    static constexpr int LevelCount = 2;

    // The files read, in order: the program folder's, then the system folder's.
    static std::vector<std::string> SearchFiles(
        const std::string& programDir, const std::string& systemDir = std::string(SystemDir));
    // The passwords of the running program (program folder of zel::DataPaths, then the
    // system folder); none configured when neither file exists or both are unreadable.
    static AccessPasswords Installed();

    // Reads the first of `files` that exists. Empty text on success (also when none exists:
    // nothing is configured then); else what is wrong with the file, nothing kept.
    std::string LoadFirst(const std::vector<std::string>& files);
    std::string Load(const std::string& file);
    // Writes both hashes atomically, mode 0644 (hashes only, readable by every user of the
    // program). Empty text on success, else what failed.
    std::string Save(const std::string& file) const;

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
};

}  // namespace zel
