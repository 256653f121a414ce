// A folder is reached from "/" one name at a time, never through a link, each folder judged on
// the way; a file path splits into the folder to walk and the name.

#include "platform/FolderWalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/sim/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// One call of the judge: the folder's path as handed in, and whether it was the last folder of the
// walk.
struct Seen {
    std::string path;
    bool last;
    bool operator==(const Seen&) const = default;
};

// The path carries "." and a trailing '/', which the walk drops. The judge sees absolute paths
// from "/" down, and Path comes back as root/a/b.
TEST(FolderWalkTest, EveryFolderFromTheRootIsJudgedInOrder) {
    test::TempFolder root;
    fs::create_directories(root.File("a/b"));
    std::vector<Seen> seen;
    const FolderOpening opening = OpenFolderWithoutLinks(
        root.File("a/./b/"), [&seen](const struct stat& info, const std::string& path, bool last, int fd) {
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << path;
            // The descriptor handed in is the folder judged.
            struct stat byFd {};
            EXPECT_EQ(::fstat(fd, &byFd), 0);
            EXPECT_EQ(byFd.st_ino, info.st_ino) << path;
            seen.push_back({path, last});
            return std::string();
        });
    ASSERT_TRUE(opening.Fd) << opening.Error;
    EXPECT_EQ(opening.Path, root.File("a/b"));
    // At least "/", a and b are seen; the temporary folder's own ancestors lie between them, so
    // only both ends are checked.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), (Seen{"/", false}));
    EXPECT_EQ(seen[seen.size() - 2], (Seen{root.File("a"), false}));
    EXPECT_EQ(seen.back(), (Seen{root.File("a/b"), true}));
    // The descriptor is the folder's.
    struct stat byFd {};
    struct stat byPath {};
    ASSERT_EQ(::fstat(opening.Fd.Get(), &byFd), 0);
    ASSERT_EQ(::stat(root.File("a/b").c_str(), &byPath), 0);
    EXPECT_EQ(byFd.st_ino, byPath.st_ino);
    // "/" alone is the last folder at once.
    seen.clear();
    EXPECT_TRUE(OpenFolderWithoutLinks("/", [&seen](const struct stat&, const std::string& path,
                                                    bool last, int) {
                    seen.push_back({path, last});
                    return std::string();
                }).Fd);
    // For "/" the first folder is also the last.
    EXPECT_EQ(seen, (std::vector<Seen>{{"/", true}}));
}

// Every failure leaves Fd empty. A link in the middle or at the end gives "<link> is a symbolic
// link", a judge's non-empty answer becomes Error as given, and a missing folder or a file where a
// folder should be sets Missing with no Error text.
TEST(FolderWalkTest, ALinkARefusalOrAMissingFolderStopsTheWalk) {
    test::TempFolder root;
    fs::create_directories(root.File("real/b"));
    fs::create_directory_symlink(root.File("real"), root.File("linked"));
    fs::create_directory_symlink(root.File("real/b"), root.File("real/lb"));
    root.Write("real/file", "x");
    // Refuses only a path ending in "/real"; it is used only in the case with refuse set.
    const auto refuseA = [](const struct stat&, const std::string& path, bool, int) {
        return path.ends_with("/real") ? path + " is refused" : std::string();
    };
    const struct {
        std::string path;
        bool refuse;
        bool missing;
        std::string error;
    } cases[] = {
        {root.File("linked/b"), false, false, root.File("linked") + " is a symbolic link"},
        {root.File("real/lb"), false, false, root.File("real/lb") + " is a symbolic link"},
        {root.File("real/b"), true, false, root.File("real") + " is refused"},
        {root.File("real/none/b"), false, true, ""},
        {root.File("real/file/b"), false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FolderOpening opening =
            OpenFolderWithoutLinks(c.path, c.refuse ? FolderJudge(refuseA) : FolderJudge());
        EXPECT_FALSE(opening.Fd);
        EXPECT_EQ(opening.Missing, c.missing);
        EXPECT_EQ(opening.Error, c.error);
    }
}

// SplitFilePath drops "." and doubled '/', resolves a relative path against the current folder and
// ".." against its parent. A path ending in '/' keeps that '/' in Folder and gets an empty Name.
TEST(FolderWalkTest, AFilePathSplitsIntoItsFolderAndName) {
    const std::string here = fs::current_path().string();
    const struct {
        std::string path;
        std::string folder;
        std::string name;
    } cases[] = {
        {"/etc/zelprogrammer/zelaccess.xml", "/etc/zelprogrammer", "zelaccess.xml"},
        {"/etc//zelprogrammer/./zelaccess.xml", "/etc/zelprogrammer", "zelaccess.xml"},
        {"zelaccess.xml", here, "zelaccess.xml"},
        {"/zelaccess.xml", "/", "zelaccess.xml"},
        {"/etc/zelprogrammer/", "/etc/zelprogrammer/", ""},
        {"/etc/..", "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FilePlace place = SplitFilePath(c.path);
        EXPECT_EQ(place.Folder, c.folder);
        EXPECT_EQ(place.Name, c.name);
    }
}

}  // namespace
}  // namespace zel
