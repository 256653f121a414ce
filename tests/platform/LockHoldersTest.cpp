// The holders of a flock as /proc/locks lists them, and the user of a process.

#include "platform/LockHolders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/UniqueFd.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

TEST(LockHoldersTest, HoldersAreReadFromTheKernelsList) {
    const LockedFile file{makedev(0xfd, 0x01), 5678};
    struct Case {
        const char* what;
        const char* locks;
        std::vector<pid_t> holders;
    };
    const Case cases[] = {
        {"one holder", "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF\n", {1234}},
        {"a waiter is no holder",
         "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF\n"
         "1: -> FLOCK  ADVISORY  WRITE 1235 fd:01:5678 0 EOF\n",
         {1234}},
        {"two sharing it", "1: FLOCK  ADVISORY  READ 7 fd:01:5678 0 EOF\n"
                           "2: FLOCK  ADVISORY  READ 8 fd:01:5678 0 EOF",
         {7, 8}},
        {"another inode, another device, another kind of lock",
         "1: FLOCK  ADVISORY  WRITE 1 fd:01:5679 0 EOF\n"
         "2: FLOCK  ADVISORY  WRITE 2 fd:02:5678 0 EOF\n"
         "3: FLOCK  ADVISORY  WRITE 3 10fd:01:5678 0 EOF\n"
         "4: POSIX  ADVISORY  WRITE 4 fd:01:5678 0 EOF\n"
         "5: OFDLCK ADVISORY  WRITE -1 fd:01:5678 0 EOF\n",
         {}},
        {"a holder the kernel does not name", "1: FLOCK  ADVISORY  WRITE 0 fd:01:5678 0 EOF\n",
         {0}},
        {"lines cut short or garbled", "1: FLOCK\n1: FLOCK ADVISORY WRITE x fd:01:5678\n\n"
                                       "1: FLOCK ADVISORY WRITE 9 fd:01\n",
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FlockHoldersIn(c.locks, {&file, 1}), c.holders);
    }
}

TEST(LockHoldersTest, AFolderLockedHereNamesThisProcessAndItsUser) {
    TempFolder folder;
    const UniqueFd holder(::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd asker(::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(holder && asker);
    EXPECT_EQ(FlockHolders(asker.Get()), std::vector<pid_t>{});
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX), 0);
    EXPECT_EQ(FlockHolders(asker.Get()), std::vector<pid_t>{::getpid()});
    EXPECT_EQ(EffectiveUserOf(::getpid()), ::geteuid());
}

TEST(LockHoldersTest, TheEffectiveUserIsTheSecondOfTheUidLine) {
    EXPECT_EQ(EffectiveUserIn("Name:\tx\nUid:\t1000\t0\t0\t0\nGid:\t5\t5\t5\t5\n"), 0u);
    EXPECT_EQ(EffectiveUserIn("Uid:\t0\t1001\t1001\t1001\n"), 1001u);
    EXPECT_EQ(EffectiveUserIn("Name:\tx\n"), std::nullopt);
    EXPECT_EQ(EffectiveUserIn("Uid:\t0\n"), std::nullopt);
    EXPECT_EQ(EffectiveUserOf(0), std::nullopt);
}

}  // namespace
}  // namespace zel::test
