#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "platform/Files.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/sim/TestNames.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
    EXPECT_EQ(ReadAll(target), "the last good file");
    EXPECT_EQ(Entries(dir), 2);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadAll(target), "first;" + std::string(70000, 'x') + ";last");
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
    EXPECT_EQ(ReadAll(target), "the last good file");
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
    EXPECT_EQ(ReadAll(target), "ab\r\ncd\r\n");
    AtomicFileWriter writer(target, {.textMode = true, .maxBytes = 8});
    EXPECT_TRUE(writer.Write("abcdef\n"));  // 8
    EXPECT_FALSE(writer.Write("\n"));       // one past it
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(ReadAll(target), "ab\r\ncd\r\n");
}

TEST_F(AtomicFileWriterTest, TextModeWritesLineFeedsAsCrLfAcrossChunks) {
    AtomicFileWriter writer(target, {.textMode = true});
    // A line end split over two chunks, a CR of the text's own, an empty chunk, binary zero.
    const std::string_view chunks[] = {"Tag name;a\n", "Unit;\r", "\nCode", "",
                                       std::string_view("\0\n", 2)};
    for (std::string_view chunk : chunks) ASSERT_TRUE(writer.Write(chunk));
    ASSERT_TRUE(writer.Commit());
    constexpr char kDisk[] = "Tag name;a\r\nUnit;\r\r\nCode\0\r\n";
    EXPECT_EQ(ReadAll(target), std::string(kDisk, sizeof kDisk - 1));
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
    EXPECT_EQ(ReadAll(target), "new data");
    EXPECT_EQ(Entries(dir), 2);

    // A link to nowhere is not written through.
    fs::create_symlink("missing/file.csv", dir + "/dangling");
    EXPECT_FALSE(AtomicFileWriter(dir + "/dangling").IsOpen());
}

TEST_F(AtomicFileWriterTest, NewFilesArePrivateAndReplacedOnesKeepTheirMode) {
    const std::string fresh = dir + "/fresh.csv";
    ASSERT_TRUE(AtomicWrite(fresh, "x"));
    EXPECT_EQ(ModeOf(fresh), 0600u);
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    ASSERT_TRUE(AtomicWrite(target, "y"));
    EXPECT_EQ(ModeOf(target), 0644u);
}

TEST_F(AtomicFileWriterTest, TargetsThatCannotBeWrittenAreRefusedAtOnce) {
    fs::create_directory(dir + "/folder");
    for (const std::string& path : {dir + "/folder", dir + "/missing/f.csv", std::string()}) {
        SCOPED_TRACE(path);
        AtomicFileWriter writer(path);
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_FALSE(writer.Write("x"));
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_TRUE(fs::is_directory(dir + "/folder"));
    EXPECT_EQ(Entries(dir), 2);
}

}  // namespace
}  // namespace zel
