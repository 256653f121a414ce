#pragma once
// What the access-password tests share: two cheap levels, and owners played without a second
// account. Every file and folder stands for root's (and for the user's who runs a command),
// except those a test names as another user's; the running program lives in the folder a test
// names, or nowhere; every file system counts as mounted without nosuid, except where a test
// names a file or folder as lying on a nosuid one. The checks are the ones the program makes,
// whether the tests run as root or not and however the test machine mounts its folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/logic/workflows/AccessPasswordCommand.h"
#include "tests/sim/TempFolder.h"
#include "ui/logic/AccessPasswords.h"

namespace zel::test {

// Every hash here costs the least work the library allows.
inline HashLimits CheapHashes() { return MinimumHashLimits(); }

inline AccessPasswords TwoLevels() {
    AccessPasswords passwords;
    EXPECT_EQ(passwords.Set(1, "maint-One", CheapHashes()), "");
    EXPECT_EQ(passwords.Set(2, "Admin-Two", CheapHashes()), "");
    return passwords;
}

// A file others may change (by `mode`) in `folder`, whose level-2 password is "planted".
inline void Plant(const TempFolder& folder, mode_t mode) {
    AccessPasswords planted;
    ASSERT_EQ(planted.Set(2, "planted", CheapHashes()), "");
    ASSERT_EQ(planted.Save(folder.File("zelaccess.xml")), "");
    ASSERT_EQ(::chmod(folder.File("zelaccess.xml").c_str(), mode), 0);
}

inline std::optional<FolderIdentity> IdentityOfPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FolderIdentity{info.st_dev, info.st_ino};
}

// The trusts and settings it gives out see what is named later too, and outlive it.
class Owners {
public:
    // `path` (not followed when a link) is another user's from now on.
    void MakeForeign(const std::string& path) {
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
        state_->foreign.insert({info.st_dev, info.st_ino});
    }
    // `path` (not followed when a link) lies on a file system mounted nosuid from now on.
    void MountNoSuid(const std::string& path) {
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
        state_->noSuid.insert({info.st_dev, info.st_ino});
    }
    // The running program lives in `folder` from now on.
    void RunFrom(const std::string& folder) { state_->programFolder = IdentityOfPath(folder); }

    AccessFileTrust Trust() const {
        AccessFileTrust trust;
        trust.OwnedByRoot = [state = state_](const struct stat& info) { return state->Ours(info); };
        trust.ProgramFolder = [state = state_] { return state->programFolder; };
        trust.MountFlags = [state = state_](int fd) -> std::optional<unsigned long> {
            struct stat info {};
            if (::fstat(fd, &info) != 0) return std::nullopt;
            const bool noSuid = state->noSuid.count({info.st_dev, info.st_ino}) != 0;
            return noSuid ? static_cast<unsigned long>(ST_NOSUID) : 0ul;
        };
        return trust;
    }
    // The command as root, or (`root` false) as the user whose files the test's are.
    AccessFileSetting Setting(bool root) const {
        AccessFileSetting setting;
        setting.Root = root;
        setting.Trust = Trust();
        setting.OwnedByUser = [state = state_](const struct stat& info) {
            return state->Ours(info);
        };
        return setting;
    }

private:
    struct State {
        std::set<std::pair<dev_t, ino_t>> foreign;
        std::set<std::pair<dev_t, ino_t>> noSuid;
        std::optional<FolderIdentity> programFolder;
        bool Ours(const struct stat& info) const {
            return foreign.count({info.st_dev, info.st_ino}) == 0;
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zel::test
