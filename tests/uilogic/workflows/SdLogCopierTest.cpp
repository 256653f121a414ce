#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "app/logic/workflows/SdLogCopier.h"
#include "platform/AtomicFileWriter.h"
#include "tests/sim/TempFolder.h"

namespace {

using Outcome = zel::SdLogCopier::Outcome;

// 2024-01-01 and 2024-01-02 as day numbers from 1899-12-30.
constexpr double kNewYear = 45292;
constexpr double kSecondDay = 45293;

TEST(FindFirstRecordDate, OnlyLinesAfterALineFeedCount) {
    struct Case {
        std::string text;
        double date;
    };
    const Case cases[] = {
        {"d;24/1/1 10:00;5\n", 0},                   // before the first line feed
        {"d;24/1/2\nd;24/1/1 10:00;5\n", kNewYear},  // the first line is never a record
        {"header\ns;24/1/1;7", kNewYear},            // any one character, then ';'
        {"header\nxy;24/1/2\nD;24/1/1", kNewYear},   // two characters: not a record
        {"header\n;24/1/2\nD;24/1/1", kNewYear},     // no character before ';'
        {"h\n\nx;24/1/2", kSecondDay},               // an empty line before the record
        {"h\nd;24/13/1\nd;24/1/1\n", 0},             // month 13 ends the scan
        {"h\nd;24/2/30\nd;24/1/1\n", 0},             // so does 30 February
        {"h\nd;-101/12/30\nd;24/1/1\n", kNewYear},   // a date of 0 is passed over
        {"h\nd;-150/1/1\nd;24/1/2\n", kSecondDay},   // and one below 0
        {"h\nd;24-1-1\n", 0},                        // no '/' at all
        {"h\nd;24/1", 0},                            // only one '/'
        {"h\nd;", 0},                                // the text ends after ';'
        {"h\nd", 0},                                 // or before it
        {"h\n", 0},
        {"", 0},
        {std::string("h\nd;24/1/1\0more", 15), kNewYear},  // a NUL inside is just a byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zel::FindFirstRecordDate(c.text), c.date);
    }
}

// A source that serves `prefix`, then fails.
class FailingSource : public std::streambuf {
public:
    explicit FailingSource(std::string prefix) : prefix_(std::move(prefix)) {
        setg(prefix_.data(), prefix_.data(), prefix_.data() + prefix_.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("the card was pulled"); }

private:
    std::string prefix_;
};

// A source of NUL bytes without end (a blank card read raw); counts what it served.
class EndlessNuls : public std::streambuf {
public:
    std::size_t served = 0;

protected:
    int_type underflow() override {
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        served += block_.size();
        return 0;
    }

private:
    std::vector<char> block_ = std::vector<char>(4096, '\0');
};

struct Copy {
    std::string target;
    std::vector<std::uint64_t> progress;
    Outcome outcome = Outcome::Done;
};

Copy CopyOf(std::istream& source, zel::SdLogCopier::Options options,
            std::uint64_t cancelAtChunk = 0) {
    Copy copy;
    std::atomic<bool> cancel{false};
    zel::SdLogCopier copier(
        source,
        [&](std::string_view bytes) {
            copy.target.append(bytes);
            return true;
        },
        options);
    copier.Cancel = &cancel;
    copier.Progress = [&](std::uint64_t chunks) {
        copy.progress.push_back(chunks);
        if (chunks == cancelAtChunk) cancel = true;
    };
    copy.outcome = copier.Run();
    return copy;
}

constexpr zel::SdLogCopier::Options kSmall{16, 1024};

const std::string kLog = "ZEL log\nd;24/1/1 10:00;1.5\nd;24/1/1 10:10;1.6\nd;24/1/2 0:00;1.7\n";

TEST(SdLogCopier, ASourceWithoutNulIsCopiedWholeInChunks) {
    std::istringstream source(kLog);
    const Copy copy = CopyOf(source, kSmall);
    EXPECT_EQ(copy.outcome, Outcome::Done);
    EXPECT_EQ(copy.target, kLog);
    // 15 bytes a read: the progress counts every chunk.
    ASSERT_EQ(copy.progress.size(), (kLog.size() + 14) / 15);
    EXPECT_EQ(copy.progress.back(), copy.progress.size());
    zel::SdLogCopier big(source, [](std::string_view) { return true; });
    EXPECT_EQ(big.Kilobytes(3), 192u);  // 64 KB a chunk
}

TEST(SdLogCopier, TextFollowedByBlankSpaceStopsAfterTheStaleLimit) {
    // The card's unused space, then an older record that must not be copied.
    const std::string raw = kLog + std::string(100000, '\0') + "\nd;23/1/1 0:00;9\n";
    for (int limit : {0, 3, 20}) {
        SCOPED_TRACE(limit);
        std::istringstream source(raw);
        const Copy copy = CopyOf(source, {16, limit});
        EXPECT_EQ(copy.outcome, Outcome::Done);
        EXPECT_EQ(copy.target, kLog);
        // Each refill after a NUL costs one chunk: the limit bounds the whole copy.
        EXPECT_LE(copy.progress.size(), kLog.size() / 15 + 2 + static_cast<std::size_t>(limit));
    }
}

TEST(SdLogCopier, NulBytesBetweenNewerRecordsAreDropped) {
    const std::string first = "ZEL log\nd;24/1/1 1;1\n";
    const std::string second = "\nd;24/1/2 1;2\n";
    std::istringstream source(first + std::string(40, '\0') + second + std::string(3, '\0'));
    const Copy copy = CopyOf(source, kSmall);
    EXPECT_EQ(copy.outcome, Outcome::Done);
    EXPECT_EQ(copy.target, first + second);
}

TEST(SdLogCopier, ABlankSourceEndsInBoundedTime) {
    EndlessNuls blank;
    std::istream source(&blank);
    const Copy copy = CopyOf(source, {65536, 1024});
    EXPECT_EQ(copy.outcome, Outcome::Done);
    EXPECT_TRUE(copy.target.empty());
    EXPECT_EQ(copy.progress.size(), 1025u);  // each chunk a refill that showed nothing
    EXPECT_LT(blank.served, std::size_t{70} << 20);
}

TEST(SdLogCopier, CancelEndsTheCopyInBothBranches) {
    {
        SCOPED_TRACE("chunks without NUL");
        std::istringstream source(kLog);
        const Copy copy = CopyOf(source, kSmall, 2);
        EXPECT_EQ(copy.outcome, Outcome::Cancelled);
        EXPECT_EQ(copy.target, kLog.substr(0, 30));
    }
    {
        SCOPED_TRACE("refills after a NUL");
        EndlessNuls blank;
        std::istream source(&blank);
        const Copy copy = CopyOf(source, {16, 1000000}, 5);
        EXPECT_EQ(copy.outcome, Outcome::Cancelled);
        EXPECT_EQ(copy.progress.size(), 5u);
    }
}

TEST(SdLogCopier, AReadErrorEndsTheCopy) {
    FailingSource failing(kLog.substr(0, 40));
    std::istream source(&failing);
    const Copy copy = CopyOf(source, kSmall);
    EXPECT_EQ(copy.outcome, Outcome::ReadError);
}

class SdLogFile : public ::testing::Test {
protected:
    zel::test::TempFolder folder;
    std::string target = folder.File("card.txt");

    Outcome SaveTo(std::istream& source, zel::AtomicFileWriter::Options options = {}) {
        zel::AtomicFileWriter writer(target, options);
        EXPECT_TRUE(writer.IsOpen());
        zel::SdLogCopier copier(
            source, [&](std::string_view bytes) { return writer.Write(bytes); }, kSmall);
        return zel::SettleCopy(copier.Run(), writer);
    }
    std::size_t FilesInFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(folder.Path()))
            ++count;
        return count;
    }
};

TEST_F(SdLogFile, TheCopyReplacesTheTargetOnlyWhenItEndsWell) {
    folder.Write("card.txt", "old data");
    std::istringstream good(kLog + std::string(50, '\0'));
    EXPECT_EQ(SaveTo(good), Outcome::Done);
    EXPECT_EQ(zel::test::ReadWholeFile(target), kLog);
    EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left beside it

    folder.Write("card.txt", "old data");
    FailingSource failing(kLog.substr(0, 40));
    std::istream pulled(&failing);
    EXPECT_EQ(SaveTo(pulled), Outcome::ReadError);
    EXPECT_EQ(zel::test::ReadWholeFile(target), "old data");
    EXPECT_EQ(FilesInFolder(), 1u);

    // A full disk: the writer refuses past its cap.
    std::istringstream large(kLog);
    EXPECT_EQ(SaveTo(large, {false, 20}), Outcome::WriteError);
    EXPECT_EQ(zel::test::ReadWholeFile(target), "old data");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SdLogFile, ACancelledCopyKeepsWhatWasCopied) {
    folder.Write("card.txt", "old data");
    std::istringstream source(kLog);
    std::atomic<bool> cancel{false};
    zel::AtomicFileWriter writer(target);
    zel::SdLogCopier copier(
        source, [&](std::string_view bytes) { return writer.Write(bytes); }, kSmall);
    copier.Cancel = &cancel;
    copier.Progress = [&](std::uint64_t chunks) { cancel = chunks == 1; };
    EXPECT_EQ(zel::SettleCopy(copier.Run(), writer), Outcome::Cancelled);
    EXPECT_EQ(zel::test::ReadWholeFile(target), kLog.substr(0, 15));
}

}  // namespace
