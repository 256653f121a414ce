#pragma once
// Other accounts without a second account: while the guard lives, the writer's walk
// (zel::AtomicFileWriter, and what follows paths by its rule) takes the paths named (links not
// followed) for another user's (`Other()`) or a third user's (`Third()`), the test's own files
// for the running user's, and runs as that user: root when asked, else an ordinary user,
// whoever really runs the test.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/AtomicFileWriter.h"

namespace zel::test {

class ScopedUsers {
public:
    explicit ScopedUsers(const std::vector<std::string>& others,
                         const std::vector<std::string>& thirds = {}, bool asRoot = false)
        : me_(asRoot ? 0 : 4000) {
        std::map<std::pair<dev_t, ino_t>, uid_t> theirs;
        const auto add = [&theirs](const std::vector<std::string>& paths, uid_t owner) {
            for (const std::string& path : paths) {
                struct stat info {};
                EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
                theirs[{info.st_dev, info.st_ino}] = owner;
            }
        };
        add(others, Other());
        add(thirds, Third());
        AtomicFileWriter::SetOwners(
            [theirs, me = me_, real = ::geteuid()](const struct stat& info) {
                const auto found = theirs.find({info.st_dev, info.st_ino});
                if (found != theirs.end()) return found->second;
                return info.st_uid == real ? me : info.st_uid;
            });
        AtomicFileWriter::SetRunningUser(me_);
    }
    ~ScopedUsers() {
        AtomicFileWriter::SetOwners({});
        AtomicFileWriter::SetRunningUser({});
    }
    ScopedUsers(const ScopedUsers&) = delete;
    ScopedUsers& operator=(const ScopedUsers&) = delete;

    uid_t Me() const { return me_; }
    uid_t Other() const { return me_ + 1000; }
    uid_t Third() const { return me_ + 2000; }

private:
    uid_t me_;
};

}  // namespace zel::test
