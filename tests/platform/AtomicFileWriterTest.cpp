#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AccessAcl.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FdIo.h"
#include "platform/Files.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "platform/TextModeFile.h"
#include "platform/UniqueFd.h"
#include "tests/platform/AclBytes.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/platform/NoWriteOverride.h"
#include "tests/platform/ScopedUsers.h"
#include "tests/sim/SmallDisk.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

int Entries(const std::string& dir) {
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    return entries;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class AtomicFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = PrivateTempDir::UniqueName("writer", "");
        ASSERT_TRUE(fs::create_directory(dir));
        target = dir + "/download.csv";
        ASSERT_TRUE(AtomicWrite(target, "the last good file"));
    }
    std::string dir;
    std::string target;
};

TEST_F(AtomicFileWriterTest, ChunksReplaceTheTargetOnlyOnCommit) {
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_TRUE(writer.Write("first;"));
    EXPECT_TRUE(writer.Write(std::string(70000, 'x')));
    EXPECT_TRUE(writer.Write(";last"));
    EXPECT_EQ(writer.BytesWritten(), 6u + 70000u + 5u);
    // Meanwhile the old file is whole, and the new one lies beside it.
    EXPECT_EQ(test::ReadWholeFile(target), "the last good file");
    EXPECT_EQ(Entries(dir), 2);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadWholeFile(target), "first;" + std::string(70000, 'x') + ";last");
    EXPECT_EQ(Entries(dir), 1);
}

// Every way a write can end short of a commit: the old target stays and nothing is left beside
// it.
struct EndCase {
    const char* name;
    std::function<void(AtomicFileWriter&)> end;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileWriterEnds : public AtomicFileWriterTest,
                             public ::testing::WithParamInterface<EndCase> {};

TEST_P(AtomicFileWriterEnds, LeaveTheOldTargetAndNoStrayFile) {
    {
        AtomicFileWriter writer(target, {.maxBytes = 100});
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("partial data"));
        GetParam().end(writer);
    }
    EXPECT_EQ(test::ReadWholeFile(target), "the last good file");
    EXPECT_EQ(Entries(dir), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AtomicFileWriterEnds,
    ::testing::Values(EndCase{"cancelled", [](AtomicFileWriter& w) { w.Cancel(); }},
                      EndCase{"destroyed without a commit", [](AtomicFileWriter&) {}},
                      EndCase{"cancelled, then committed",
                              [](AtomicFileWriter& w) {
                                  w.Cancel();
                                  EXPECT_FALSE(w.Commit());
                              }},
                      EndCase{"past the cap, then committed",
                              [](AtomicFileWriter& w) {
                                  EXPECT_FALSE(w.Write(std::string(89, 'x')));
                                  EXPECT_TRUE(w.Failed());
                                  EXPECT_FALSE(w.Write("y"));  // a failed writer stays failed
                                  EXPECT_FALSE(w.Commit());
                              }},
                      // The file size limit holds even for root, so the disk really refuses.
                      EndCase{"the disk refuses, then committed", [](AtomicFileWriter& w) {
                                  bool written = true;
                                  {
                                      test::ScopedFileSizeLimit limit(50);
                                      ASSERT_TRUE(limit.Active());
                                      written = w.Write(std::string(80, 'x'));
                                  }
                                  EXPECT_FALSE(written);
                                  EXPECT_FALSE(w.Commit());
                                  EXPECT_EQ(w.Error(), "File too large");
                              }}),
    test::PrintedName());

TEST_F(AtomicFileWriterTest, TheCapCountsTheBytesOnDisk) {
    {
        AtomicFileWriter writer(target, {.textMode = true, .maxBytes = 8});
        EXPECT_TRUE(writer.Write("ab\n"));  // 4 bytes on disk
        EXPECT_TRUE(writer.Write("cd\n"));  // 8: exactly the cap
        EXPECT_EQ(writer.BytesWritten(), 8u);
        EXPECT_TRUE(writer.Commit());
    }
    EXPECT_EQ(test::ReadWholeFile(target), "ab\r\ncd\r\n");
    AtomicFileWriter writer(target, {.textMode = true, .maxBytes = 8});
    EXPECT_TRUE(writer.Write("abcdef\n"));  // 8
    EXPECT_FALSE(writer.Write("\n"));       // one past it
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(test::ReadWholeFile(target), "ab\r\ncd\r\n");
}

TEST_F(AtomicFileWriterTest, TextModeWritesLineFeedsAsCrLfAcrossChunks) {
    AtomicFileWriter writer(target, {.textMode = true});
    // A line end split over two chunks, a CR of the text's own, an empty chunk, binary zero.
    const std::string_view chunks[] = {"Tag name;a\n", "Unit;\r", "\nCode", "",
                                       std::string_view("\0\n", 2)};
    for (std::string_view chunk : chunks) ASSERT_TRUE(writer.Write(chunk));
    ASSERT_TRUE(writer.Commit());
    constexpr char kDisk[] = "Tag name;a\r\nUnit;\r\r\nCode\0\r\n";
    EXPECT_EQ(test::ReadWholeFile(target), std::string(kDisk, sizeof kDisk - 1));
    std::string text;
    ASSERT_TRUE(TextModeFile::Read(target, text));
    constexpr char kText[] = "Tag name;a\nUnit;\r\nCode\0\n";
    EXPECT_EQ(text, std::string(kText, sizeof kText - 1));
}

TEST_F(AtomicFileWriterTest, ASymlinkedTargetIsReplacedAtItsTarget) {
    const std::string link = dir + "/latest.csv";
    fs::create_symlink("download.csv", link);
    AtomicFileWriter writer(link);
    ASSERT_TRUE(writer.Write("new data"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "download.csv");
    EXPECT_EQ(test::ReadWholeFile(target), "new data");
    EXPECT_EQ(Entries(dir), 2);

    // A link to nowhere is not written through.
    fs::create_symlink("missing/file.csv", dir + "/dangling");
    EXPECT_FALSE(AtomicFileWriter(dir + "/dangling").IsOpen());
}

TEST_F(AtomicFileWriterTest, NewFilesArePrivateOrAsTheUmaskAllowsAndReplacedOnesKeepTheirMode) {
    const mode_t saved = ::umask(027);
    const std::string fresh = dir + "/fresh.xml";
    ASSERT_TRUE(AtomicWrite(fresh, "x"));
    EXPECT_EQ(ModeOf(fresh), 0600u);
    // Files colleagues open (logged data, tables): what the user's umask allows.
    const AtomicFileWriter::Options shared{.newFileMode = AtomicFileWriter::kUserUmask};
    for (const mode_t mask : {mode_t{027}, mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        EXPECT_EQ(ProcessUmask(), mask);
        const std::string csv = dir + "/shared-" + std::to_string(mask) + ".csv";
        AtomicFileWriter writer(csv, shared);
        ASSERT_TRUE(writer.Write("x") && writer.Commit());
        EXPECT_EQ(ModeOf(csv), 0666u & ~mask);
    }
    ::umask(saved);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    ASSERT_TRUE(AtomicWrite(target, "y"));
    EXPECT_EQ(ModeOf(target), 0664u);
    // Unless the mode is forced.
    AtomicFileWriter forced(target, {.newFileMode = 0644, .forceMode = true});
    ASSERT_TRUE(forced.Write("z") && forced.Commit());
    EXPECT_EQ(ModeOf(target), 0644u);
}

// Whoever saves, the file written is no set-id program, whatever the file it replaces was.
TEST_F(AtomicFileWriterTest, ASaveNeverKeepsSetIdBits) {
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{06755, 0755}, {04700, 0700}, {02750, 0750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
        ASSERT_EQ(ModeOf(target), c.before);
        ASSERT_TRUE(AtomicWrite(target, "saved"));
        EXPECT_EQ(ModeOf(target), c.after);
        EXPECT_EQ(test::ReadWholeFile(target), "saved");
    }
}

// The access ACL of `path` as the kernel keeps it; empty when it has none.
std::vector<std::byte> AccessAclOf(const std::string& path) {
    std::vector<std::byte> bytes(4096);
    const ssize_t size = ::getxattr(path.c_str(), kAccessAclAttribute, bytes.data(), bytes.size());
    bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return bytes;
}

bool SetAcl(const std::string& path, const char* attribute, const std::vector<std::byte>& acl) {
    return ::setxattr(path.c_str(), attribute, acl.data(), acl.size(), 0) == 0;
}

// A replaced file keeps its access ACL, or its lack of one: a named user keeps their access and
// the owning group gains none from the mask, whatever default ACL its folder gives new files.
// Where the ACL cannot be copied (as in a user namespace), the file goes without one: the
// group keeps its own entry, and nothing the folder's default gave the new file stays.
TEST_F(AtomicFileWriterTest, AReplacedFileKeepsItsAccessAcl) {
    using namespace test;
    const std::vector<std::byte> colleague = AclBytes(
        {{kAclUserObj, 6}, {kAclUser, 6, 12345}, {kAclGroupObj, 0}, {kAclMask, 6}, {kAclOther, 0}});
    const std::vector<std::byte> readers = AclBytes({{kAclUserObj, 6},
                                                     {kAclGroupObj, 4},
                                                     {kAclGroup, 4, 12346},
                                                     {kAclMask, 4},
                                                     {kAclOther, 0}});
    const std::vector<std::byte> folderDefault = AclBytes(
        {{kAclUserObj, 7}, {kAclUser, 7, 12347}, {kAclGroupObj, 7}, {kAclMask, 7}, {kAclOther, 5}});
    if (!SetAcl(target, kAccessAclAttribute, colleague)) {
        if (errno == ENOTSUP) GTEST_SKIP() << "the file system keeps no ACLs";
        FAIL() << SystemReason(errno);
    }
    const struct {
        const char* what;
        std::vector<std::byte> acl;  // empty: none
        bool folderHasDefault;
        bool copyFails;
        mode_t mode;   // the file's mode, its group bits the mask
        mode_t saved;  // the mode after the save
    } cases[] = {
        {"a colleague's entry, group::---, mask::rw-", colleague, false, false, 0660, 0660},
        {"a group's entry, group::r--, mask::r--", readers, false, false, 0640, 0640},
        {"a colleague's entry, in a folder with a default ACL", colleague, true, false, 0660, 0660},
        {"no ACL, in a folder with a default ACL", {}, true, false, 0640, 0640},
        {"a colleague's entry that cannot be copied, in a folder with a default ACL", colleague,
         true, true, 0660, 0600},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir + "/" + std::to_string(++row);
        ASSERT_TRUE(fs::create_directory(folder));
        const std::string file = folder + "/config.xml";
        ASSERT_TRUE(AtomicWrite(file, "old text"));
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (!c.acl.empty()) {
            ASSERT_TRUE(SetAcl(file, kAccessAclAttribute, c.acl));
        }
        if (c.folderHasDefault) {
            ASSERT_TRUE(SetAcl(folder, "system.posix_acl_default", folderDefault));
        }
        const std::vector<std::byte> before = AccessAclOf(file);
        ASSERT_EQ(before.empty(), c.acl.empty());
        ASSERT_EQ(ModeOf(file), c.mode);

        if (c.copyFails) AtomicFileWriter::SetFaults({.Folder = folder, .AclCopyError = EINVAL});
        const bool saved = AtomicWrite(file, "new text");
        AtomicFileWriter::SetFaults({});
        ASSERT_TRUE(saved);
        EXPECT_EQ(test::ReadWholeFile(file), "new text");
        EXPECT_EQ(AccessAclOf(file), c.copyFails ? std::vector<std::byte>{} : before);
        EXPECT_EQ(ModeOf(file), c.saved);
        EXPECT_EQ(Entries(folder), 1);
    }
}

TEST_F(AtomicFileWriterTest, TargetsThatCannotBeWrittenAreRefusedAtOnceWithTheReason) {
    fs::create_directory(dir + "/folder");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{dir + "/folder", "not a regular file"},
                 {dir + "/missing/f.csv", "No such file or directory"},
                 {std::string(), "No such file or directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AtomicFileWriter writer(c.path);
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_FALSE(writer.Write("x"));
        EXPECT_FALSE(writer.Commit());
        EXPECT_EQ(writer.Error(), c.reason);
    }
    EXPECT_TRUE(fs::is_directory(dir + "/folder"));
    EXPECT_EQ(Entries(dir), 2);
}

// The temporary file's name does not grow with the target's, so a name of the longest length
// the file system takes saves too.
TEST_F(AtomicFileWriterTest, EveryNameTheFileSystemTakesSaves) {
    for (const std::size_t length : {244u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = dir + "/" + std::string(length - 4, 'n') + ".xml";
        AtomicFileWriter writer(name);
        ASSERT_TRUE(writer.IsOpen()) << writer.Error();
        ASSERT_TRUE(writer.Write("long name"));
        int temporary = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string file = entry.path().filename().string();
            if (!file.starts_with(AtomicFileWriter::kTempPrefix)) continue;
            ++temporary;
            EXPECT_EQ(file.size(), AtomicFileWriter::kTempPrefix.size() + 6);
        }
        EXPECT_EQ(temporary, 1);
        ASSERT_TRUE(writer.Commit()) << writer.Error();
        EXPECT_EQ(test::ReadWholeFile(name), "long name");
    }
    EXPECT_EQ(Entries(dir), 4);
    // A name the file system refuses fails with its reason, and leaves nothing.
    AtomicFileWriter refused(dir + "/" + std::string(256, 'n'));
    EXPECT_FALSE(refused.Write("x") && refused.Commit());
    EXPECT_EQ(refused.Error(), "File name too long");
    EXPECT_EQ(Entries(dir), 4);
}

// Without links: the file is written in the folder held open, whatever its path becomes; a link
// at the name, there at the start or planted before the commit, refuses the writer and what it
// points to stays as it was; what the caller refuses at the name just before the rename too.
TEST_F(AtomicFileWriterTest, WithoutLinksOnlyTheOpenFolderIsWritten) {
    const std::string victim = dir + "/victim";
    ASSERT_TRUE(AtomicWrite(victim, "someone's file"));
    const std::string folder = dir + "/folder";
    ASSERT_TRUE(fs::create_directory(folder));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<std::string> judged;
    const auto options = [&](std::string refusal = "") {
        return AtomicFileWriter::Options{
            .newFileMode = 0644,
            .forceMode = true,
            .folder = fd,
            .checkTarget = [&judged, refusal](const struct stat* info) {
                judged.push_back(info == nullptr ? "nothing" : "a file");
                return refusal;
            }};
    };

    // The folder moves away and another takes its path: the file goes where it was chosen.
    AtomicFileWriter first("access.xml", options());
    ASSERT_TRUE(first.IsOpen()) << first.Error();
    ASSERT_TRUE(first.Write("first"));
    ASSERT_EQ(::rename(folder.c_str(), (dir + "/moved").c_str()), 0);
    ASSERT_TRUE(fs::create_directory(folder));
    ASSERT_TRUE(first.Commit()) << first.Error();
    EXPECT_EQ(test::ReadWholeFile(dir + "/moved/access.xml"), "first");
    EXPECT_EQ(ModeOf(dir + "/moved/access.xml"), 0644u);
    EXPECT_EQ(Entries(dir + "/moved"), 1);
    EXPECT_EQ(Entries(folder), 0);
    EXPECT_EQ(judged, std::vector<std::string>{"nothing"});

    const std::string name = dir + "/moved/access.xml";
    const struct {
        const char* what;
        bool linkFirst;   // a link at the name before the writer starts
        bool linkBefore;  // a link planted before the commit
        const char* refusal;
        const char* error;
    } cases[] = {
        {"a link at the start", true, false, "", "it is a symbolic link"},
        {"a link planted before the commit", false, true, "", "it is a symbolic link"},
        {"the caller refuses what is there", false, false, "it is owned by user 1000",
         "it is owned by user 1000"},
        {"a file replaced", false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(AtomicWrite(name, "before"));
        if (c.linkFirst) {
            ASSERT_EQ(::unlink(name.c_str()), 0);
            ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
        }
        judged.clear();
        AtomicFileWriter writer("access.xml", options(c.refusal));
        const bool written = writer.Write("after");
        if (c.linkBefore) {
            ASSERT_EQ(::unlink(name.c_str()), 0);
            ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
        }
        const bool committed = written && writer.Commit();
        EXPECT_EQ(committed, std::string(c.error).empty());
        EXPECT_EQ(writer.Error(), c.error);
        EXPECT_EQ(test::ReadWholeFile(victim), "someone's file");
        EXPECT_EQ(Entries(dir + "/moved"), 1);
        EXPECT_EQ(test::ReadWholeFile(name),
                  committed ? "after" : (c.linkFirst || c.linkBefore ? "someone's file" : "before"));
        EXPECT_EQ(judged, c.linkFirst || c.linkBefore ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"a file"});
        ::unlink(name.c_str());
    }
    // A name that is not one is refused before anything is made.
    for (const char* bad : {"sub/access.xml", "..", "."}) {
        SCOPED_TRACE(bad);
        AtomicFileWriter writer(bad, options());
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(writer.Error(), "not a file name");
    }
    ::close(fd);
}

// Everything under `base` (links not followed): file contents, link targets, folders.
std::map<std::string, std::string> Scene(const std::string& base) {
    std::map<std::string, std::string> scene;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        const std::string name = entry.path().lexically_relative(base).string();
        if (entry.is_symlink())
            scene[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            scene[name] = test::ReadWholeFile(entry.path().string());
        else
            scene[name] = "folder";
    }
    return scene;
}

std::string InRow(std::string text, const std::string& base) {
    for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
        text.replace(at, 1, base);
    return text;
}

// Links at the name and on the way are judged as the kernel judges them in a path walk: in a
// folder that is sticky and writable by all ("shared"), in an ordinary one ("plain") and in
// one writable by all but not sticky ("open"); run by root, also by whose file, folder or
// place for a new file each leads to. What the links reach is in "home": notes.txt (0644),
// ro.txt (0444) and the folder "locked" (0555). "$" is the row's folder; users 1000 and 2000
// are another and a third user in the rows run as root. Every row runs without root's power
// to write anything, so that it means the same whoever runs the test.
TEST_F(AtomicFileWriterTest, LinksAreFollowedAsTheKernelWouldFollowThem) {
    const std::string kForeign = "is a symbolic link of another user in a shared folder";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::vector<std::string> others;                         // another user's
        std::string save;
        std::string reason;   // empty: saved
        std::string written;  // the file that holds the new text when saved
        mode_t mode;          // and its mode then
        std::vector<std::string> thirds = {};  // a third user's
        bool asRoot = false;
    } cases[] = {
        {"one's own link in a shared folder", {{"shared/report.xml", "$/home/notes.txt"}}, {},
         "shared/report.xml", "", "home/notes.txt", 0644},
        {"another user's link in a shared folder", {{"shared/report.xml", "$/home/notes.txt"}},
         {"shared/report.xml"}, "shared/report.xml", "it " + kForeign, "", 0},
        {"the shared folder's owner's link", {{"shared/report.xml", "$/home/notes.txt"}},
         {"shared", "shared/report.xml"}, "shared/report.xml", "", "home/notes.txt", 0644},
        {"another user's link in an ordinary folder", {{"plain/report.xml", "$/home/notes.txt"}},
         {"plain/report.xml"}, "plain/report.xml", "", "home/notes.txt", 0644},
        {"another user's link in a folder writable by all but not sticky",
         {{"open/report.xml", "$/home/notes.txt"}}, {"open/report.xml"}, "open/report.xml", "",
         "home/notes.txt", 0644},
        {"one's own link to another user's link in a shared folder",
         {{"plain/report.xml", "$/shared/evil"}, {"shared/evil", "$/home/notes.txt"}},
         {"shared/evil"}, "plain/report.xml", "$/shared/evil " + kForeign, "", 0},
        {"another user's link to a folder on the way", {{"shared/docs", "$/home"}},
         {"shared/docs"}, "shared/docs/notes.txt", "$/shared/docs " + kForeign, "", 0},
        {"a relative target, from the link's folder", {{"plain/report.xml", "../home/notes.txt"}},
         {}, "plain/report.xml", "", "home/notes.txt", 0644},
        {"one's own link to a file not there yet", {{"plain/report.xml", "../home/new.xml"}}, {},
         "plain/report.xml", "", "home/new.xml", 0600},
        {"one's own link into a missing folder", {{"plain/report.xml", "../home/gone/new.xml"}},
         {}, "plain/report.xml", "$/home/gone: No such file or directory", "", 0},
        {"one's own link into a folder that refuses new files",
         {{"plain/report.xml", "../home/locked/new.xml"}}, {}, "plain/report.xml",
         "$/home/locked: Permission denied", "", 0},
        {"a read-only file", {}, {}, "home/ro.txt", "it is read-only", "", 0},
        {"one's own link to a read-only file", {{"plain/report.xml", "../home/ro.txt"}}, {},
         "plain/report.xml", "it is read-only", "", 0},
        {"links in a circle", {{"plain/report.xml", "loop"}, {"plain/loop", "report.xml"}}, {},
         "plain/report.xml", "$/plain/report.xml: Too many levels of symbolic links", "", 0},
        {"a new file in a shared folder", {}, {}, "shared/report.xml", "", "shared/report.xml",
         0600},
        {"as root, another user's link in an ordinary folder to a third user's file",
         {{"plain/report.xml", "$/home/notes.txt"}}, {"plain/report.xml"}, "plain/report.xml",
         "it is a symbolic link of user 1000 to a file of user 2000", "", 0, {"home/notes.txt"},
         true},
        {"as root, another user's link to a file of theirs",
         {{"plain/report.xml", "$/home/notes.txt"}}, {"plain/report.xml", "home/notes.txt"},
         "plain/report.xml", "", "home/notes.txt", 0644, {}, true},
        {"as root, root's own link to another user's file",
         {{"plain/report.xml", "$/home/notes.txt"}}, {"home/notes.txt"}, "plain/report.xml", "",
         "home/notes.txt", 0644, {}, true},
        {"as root, another user's link to a third user's folder on the way",
         {{"plain/docs", "$/home"}}, {"plain/docs"}, "plain/docs/notes.txt",
         "$/plain/docs is a symbolic link of user 1000 to a folder of user 2000", "", 0, {"home"},
         true},
        {"as root, another user's link to a new file in a third user's folder",
         {{"plain/report.xml", "../home/new.xml"}}, {"plain/report.xml"}, "plain/report.xml",
         "it is a symbolic link of user 1000 into a folder of user 2000", "", 0, {"home"}, true},
        {"as root, another user's link to a new file in a folder of theirs",
         {{"plain/report.xml", "../home/new.xml"}}, {"plain/report.xml", "home"},
         "plain/report.xml", "", "home/new.xml", 0600, {}, true},
        {"as root, a third user's link on the way of another user's link to their own file",
         {{"plain/report.xml", "$/open/hop"}, {"open/hop", "$/home/notes.txt"}},
         {"plain/report.xml", "home/notes.txt"}, "plain/report.xml",
         "$/open/hop is a symbolic link of user 2000 to a file of user 1000", "", 0, {"open/hop"},
         true},
        {"as root, another user's link to a file of theirs in a shared folder",
         {{"shared/report.xml", "$/home/notes.txt"}}, {"shared/report.xml", "home/notes.txt"},
         "shared/report.xml", "it " + kForeign, "", 0, {}, true},
    };
    test::TempFolder folder;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = folder.File(std::to_string(++row));
        for (const auto& [name, mode] : {std::pair{"shared", 01777}, std::pair{"plain", 0755},
                                         std::pair{"open", 0777}, std::pair{"home", 0755},
                                         std::pair{"home/locked", 0555}}) {
            ASSERT_TRUE(fs::create_directories(base + "/" + name));
            ASSERT_EQ(::chmod((base + "/" + name).c_str(), mode), 0);
        }
        ASSERT_TRUE(AtomicWrite(base + "/home/notes.txt", "notes"));
        ASSERT_EQ(::chmod((base + "/home/notes.txt").c_str(), 0644), 0);
        ASSERT_TRUE(AtomicWrite(base + "/home/ro.txt", "read only"));
        ASSERT_EQ(::chmod((base + "/home/ro.txt").c_str(), 0444), 0);
        for (const auto& [name, target] : c.links)
            ASSERT_EQ(::symlink(InRow(target, base).c_str(), (base + "/" + name).c_str()), 0);
        const auto inBase = [&base](const std::vector<std::string>& names) {
            std::vector<std::string> paths;
            for (const std::string& name : names) paths.push_back(base + "/" + name);
            return paths;
        };
        std::map<std::string, std::string> expected = Scene(base);

        bool saved = false;
        std::string reason;
        {
            const test::ScopedUsers users(inBase(c.others), inBase(c.thirds), c.asRoot);
            const test::ScopedNoWriteOverride noOverride;
            ASSERT_TRUE(noOverride.Active());
            AtomicFileWriter writer(base + "/" + c.save);
            saved = writer.Write("new text") && writer.Commit();
            reason = writer.Error();
        }
        EXPECT_EQ(saved, c.reason.empty());
        EXPECT_EQ(reason, InRow(c.reason, base));
        if (saved) {
            expected[c.written] = "new text";
            EXPECT_EQ(ModeOf(base + "/" + c.written), c.mode);
        }
        // Links stay links, and nothing else changed or was left behind.
        EXPECT_EQ(Scene(base), expected);
    }
}

// Root's save gives the file back to whom it belonged, with its group and mode (never set-id
// bits: a name root saves to may be a user's hard link to a set-user-id program of root's),
// whether reached by its name or through a link root follows; a file root makes is root's.
TEST_F(AtomicFileWriterTest, RootKeepsTheOwnerGroupAndModeOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    constexpr uid_t kOwner = 1234;
    constexpr gid_t kGroup = 1235;
    const struct {
        const char* what;
        const char* save;
        uid_t linkOwner;  // of the link at `save`, when there is one
        mode_t mode;
        mode_t saved;  // the mode after the save
    } cases[] = {
        {"by its name", "home/notes.txt", 0, 0640, 0640},
        {"through root's own link", "plain/report.xml", 0, 0640, 0640},
        {"through its owner's own link", "plain/report.xml", kOwner, 0604, 0604},
        {"with set-id bits", "home/notes.txt", 0, 06750, 0750},
    };
    test::TempFolder folder;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = folder.File(std::to_string(++row));
        ASSERT_TRUE(fs::create_directories(base + "/plain"));
        ASSERT_TRUE(fs::create_directories(base + "/home"));
        const std::string notes = base + "/home/notes.txt";
        ASSERT_TRUE(AtomicWrite(notes, "notes"));
        ASSERT_EQ(::chown(notes.c_str(), kOwner, kGroup), 0);
        ASSERT_EQ(::chmod(notes.c_str(), c.mode), 0);
        const std::string link = base + "/plain/report.xml";
        ASSERT_EQ(::symlink(notes.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);

        ASSERT_TRUE(AtomicWrite(base + "/" + c.save, "new text"));
        struct stat info {};
        ASSERT_EQ(::lstat(notes.c_str(), &info), 0);
        EXPECT_EQ(test::ReadWholeFile(notes), "new text");
        EXPECT_EQ(info.st_uid, kOwner);
        EXPECT_EQ(info.st_gid, kGroup);
        EXPECT_EQ(info.st_mode & 07777, c.saved);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(Entries(base + "/home"), 1);
    }
    const std::string fresh = folder.File("fresh.xml");
    ASSERT_TRUE(AtomicWrite(fresh, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// `count` ids from 47000 on that the system names no user (or, with `groups`, no group) with.
std::vector<unsigned> UnusedIds(std::size_t count, bool groups) {
    std::vector<unsigned> ids;
    for (unsigned id = 47000; ids.size() < count; ++id) {
        if (groups ? ::getgrgid(id) == nullptr : ::getpwuid(id) == nullptr) ids.push_back(id);
    }
    return ids;
}

// Saves `text` at `path` as a user who is not root: in a child process running as `uid`, with
// the primary group `gid` and the supplementary `groups`. Empty when saved, else why not.
std::string SaveAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::string& path,
                   std::string_view text) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return "no pipe: " + SystemReason(errno);
    const UniqueFd reading(ends[0]);
    UniqueFd writing(ends[1]);
    const pid_t child = ::fork();
    if (child < 0) return "no child: " + SystemReason(errno);
    if (child == 0) {
        std::string reason;
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 ||
            ::setuid(uid) != 0) {
            reason = "the saver's ids: " + SystemReason(errno);
        } else {
            AtomicFileWriter writer(path);
            if (!(writer.Write(text) && writer.Commit())) reason = "not saved: " + writer.Error();
        }
        WriteAll(writing.Get(), reason);
        ::_exit(reason.empty() ? 0 : 1);
    }
    writing.Reset();
    std::string reason;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(reading.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reason.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "the saver ended abnormally";
    if (WEXITSTATUS(status) != 0 && reason.empty()) return "the saver failed";
    return reason;
}

// A save by a user who is not root makes the file theirs. It keeps its group where they belong
// to it, and where the folder gives new files that group anyway (nothing changes there);
// otherwise its new group may do only what the old group, others and every group its ACL
// names all might (with an ACL: its group:: entry, the mask and the named entries kept), so
// that no group gains and the named users and groups keep their access. The modes tell each
// wrong rule apart: the old group's alone, the mask or others alone, or an emptied mask. The
// saver's primary group is never the old one's.
TEST(AtomicFileWriterSavers, OneWhoIsNotRootKeepsTheGroupWhereTheyMayAndHandsItToNoOther) {
    if (::geteuid() != 0) GTEST_SKIP() << "saving as another user needs root";
    using namespace test;
    const std::vector<unsigned> users = UnusedIds(2, false);
    const std::vector<unsigned> groups = UnusedIds(2, true);
    const uid_t saver = users[0];
    const uid_t owner = users[1];
    const gid_t primary = groups[0];
    const gid_t shared = groups[1];
    // A named user who may read and a named group that may not write.
    const auto named = [](unsigned owningGroup) {
        return AclBytes({{kAclUserObj, 6},
                         {kAclUser, 4, 12345},
                         {kAclGroupObj, static_cast<std::uint16_t>(owningGroup)},
                         {kAclGroup, 5, 12346},
                         {kAclMask, 7},
                         {kAclOther, 5}});
    };
    const struct {
        const char* what;
        bool saversFile;    // else `owner`'s; the folder is the file owner's, in `shared`
        bool primaryGroup;  // the file's group is the saver's primary group, else `shared`
        bool member;        // the saver belongs to `shared`
        mode_t folderMode;
        mode_t mode;
        std::vector<std::byte> acl;  // empty: none
        bool groupKept;              // else the file is in the saver's primary group
        mode_t saved;
        std::vector<std::byte> savedAcl;
    } cases[] = {
        {"the saver's own file, shared through a group of theirs", true, false, true, 0755, 0660,
         {}, true, 0660, {}},
        {"the saver's own file, in their primary group", true, true, false, 0755, 0660, {}, true,
         0660, {}},
        {"the saver's own file, in a set-gid folder of a group they are not in", true, false,
         false, 02755, 0660, {}, true, 0660, {}},
        {"a fellow member's file", false, false, true, 0770, 0660, {}, true, 0660, {}},
        // Others may not write it: the saver's own, so that they may save it.
        {"the saver's own file, in a group they are not in", true, false, false, 0755, 0665, {},
         false, 0645, {}},
        {"the saver's own file with named entries, in a group they are not in", true, false,
         false, 0755, 0675, named(6), false, 0675, named(4)},
    };
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0711), 0);
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = folder.File(std::to_string(++row));
        const uid_t fileOwner = c.saversFile ? saver : owner;
        const gid_t fileGroup = c.primaryGroup ? primary : shared;
        ASSERT_TRUE(fs::create_directory(base));
        ASSERT_EQ(::chown(base.c_str(), fileOwner, shared), 0);
        ASSERT_EQ(::chmod(base.c_str(), c.folderMode), 0);
        const std::string file = base + "/config.xml";
        ASSERT_TRUE(AtomicWrite(file, "old text"));
        ASSERT_EQ(::chown(file.c_str(), fileOwner, fileGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (!c.acl.empty() && !SetAcl(file, kAccessAclAttribute, c.acl)) {
            if (errno == ENOTSUP) continue;  // the file system keeps no ACLs
            FAIL() << SystemReason(errno);
        }

        const std::vector<gid_t> joined =
            c.member ? std::vector<gid_t>{shared} : std::vector<gid_t>{};
        ASSERT_EQ(SaveAs(saver, primary, joined, file, "new text"), "");
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(ReadWholeFile(file), "new text");
        EXPECT_EQ(info.st_uid, saver);
        EXPECT_EQ(info.st_gid, c.groupKept ? fileGroup : primary);
        EXPECT_EQ(info.st_mode & 07777, c.saved);
        EXPECT_EQ(AccessAclOf(file), c.savedAcl);
        EXPECT_EQ(Entries(base), 1);
    }
}

// The folder the walk judged is the folder written in: swapped for a link to another folder
// between the walk and the temporary file, the file goes where it was judged to go (or nowhere
// when that folder is gone), the other folder is untouched, and no temporary file is left in
// either, whatever fails after.
TEST_F(AtomicFileWriterTest, AFolderSwappedForALinkAfterTheWalkTakesNothingElsewhere) {
    const struct {
        const char* what;
        bool judgedRemoved;  // the folder judged is removed too
        int writeError;
        const char* reason;  // empty: saved
    } cases[] = {
        {"swapped for a link", false, 0, ""},
        {"swapped for a link, the folder judged removed", true, 0, "No such file or directory"},
        {"swapped for a link, then a write fails", false, ENOSPC, "No space left on device"},
    };
    test::TempFolder folder;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = folder.File(std::to_string(++row));
        for (const char* name : {"a", "other"}) {
            ASSERT_TRUE(fs::create_directories(base + "/" + name));
            ASSERT_TRUE(AtomicWrite(base + "/" + name + "/report.xml", std::string(name) + "'s"));
        }
        bool swapped = false;
        AtomicFileWriter::SetFaults(
            {.Folder = base + "/a", .WriteError = c.writeError, .BeforeTemporary = [&] {
                 swapped = ::rename((base + "/a").c_str(), (base + "/moved").c_str()) == 0 &&
                           ::symlink("other", (base + "/a").c_str()) == 0;
                 if (c.judgedRemoved)
                     swapped = swapped && ::unlink((base + "/moved/report.xml").c_str()) == 0 &&
                               ::rmdir((base + "/moved").c_str()) == 0;
             }});
        bool saved = false;
        std::string reason;
        {
            AtomicFileWriter writer(base + "/a/report.xml");
            saved = writer.Write("new text") && writer.Commit();
            reason = writer.Error();
        }
        AtomicFileWriter::SetFaults({});
        EXPECT_TRUE(swapped);
        EXPECT_EQ(saved, std::string(c.reason).empty());
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(test::ReadWholeFile(base + "/other/report.xml"), "other's");
        if (!c.judgedRemoved) {
            EXPECT_EQ(test::ReadWholeFile(base + "/moved/report.xml"), saved ? "new text" : "a's");
        }
        // report.xml alone: no temporary file in either folder.
        for (const char* name : {"moved", "other"}) {
            if (!fs::exists(base + "/" + name)) continue;
            EXPECT_EQ(Entries(base + "/" + name), 1) << name;
        }
        EXPECT_TRUE(fs::is_symlink(base + "/a"));
    }
}

// The writer writes what open() would write, no more: root's power to write any file counts,
// and without it a file's mode holds (the file and its mode stay).
TEST_F(AtomicFileWriterTest, AFileIsWrittenWhereOpenWouldWriteIt) {
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    for (const bool override : {true, false}) {
        SCOPED_TRACE(override ? "as the process may" : "without root's power to write anything");
        std::optional<test::ScopedNoWriteOverride> noOverride;
        if (!override) noOverride.emplace();
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        const bool writable = fd >= 0;
        if (fd >= 0) ::close(fd);
        EXPECT_TRUE(override || !writable);
        const std::string before = test::ReadWholeFile(target);
        AtomicFileWriter writer(target);
        const bool saved = writer.Write("new text") && writer.Commit();
        EXPECT_EQ(saved, writable);
        EXPECT_EQ(writer.Error(), writable ? "" : "it is read-only");
        EXPECT_EQ(test::ReadWholeFile(target), saved ? "new text" : before);
        EXPECT_EQ(ModeOf(target), 0444u);
        EXPECT_EQ(Entries(dir), 1);
    }
}

TEST(AtomicFileWriterDisks, FullAndReadOnlyDisksGiveTheirReasonAndKeepTheOldFile) {
    const struct {
        test::SmallDisk::Kind kind;
        const char* reason;
    } cases[] = {{test::SmallDisk::Kind::Full, "No space left on device"},
                 {test::SmallDisk::Kind::ReadOnly, "Read-only file system"}};
    test::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const test::SmallDisk disk(folder.File(std::to_string(static_cast<int>(c.kind))), c.kind);
        const int before = Entries(disk.Dir());
        {
            AtomicFileWriter writer(disk.File("kept"));
            const bool written = writer.Write(std::string(64 * 1024, 'x')) && writer.Commit();
            EXPECT_FALSE(written);
            EXPECT_EQ(writer.Error(), c.reason);
        }
        EXPECT_EQ(test::ReadWholeFile(disk.File("kept")), "kept");
        EXPECT_EQ(Entries(disk.Dir()), before);
        std::string why;
        EXPECT_FALSE(AtomicWrite(disk.File("new"), "data", &why));
        EXPECT_EQ(why, c.reason);
    }
}

}  // namespace
}  // namespace zel
