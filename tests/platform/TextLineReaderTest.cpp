/*
 * Checks that TextLineReader yields lines that keep their line feed, from a string or from a file.
 * CR LF is folded to LF, a lone CR stays, and the first 0x1A byte ends the text. Lines longer than
 * the given maximum are dropped and counted. Reading a file in chunks gives the same lines as
 * reading the same text from memory. It also checks that FormatDate widens two-digit year
 * patterns, and that the process-wide short date format can be set and read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DateFormat.h"
#include "platform/TextLineReader.h"
#include "tests/sim/TempFolder.h"

namespace zel {
namespace {

// Calls Next until it returns false, so the result holds every line in the order the reader hands
// them out, each with the ending the reader left on it.
std::vector<std::string> AllLines(TextLineReader& in) {
    std::vector<std::string> lines;
    std::string line;
    while (in.Next(line)) lines.push_back(line);
    return lines;
}

TEST(TextLineReader, TextModeLinesFromMemory) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF becomes LF", "a;1\r\nb;2\r\n", {"a;1\n", "b;2\n"}},
        {"LF stays", "a\nb\n", {"a\n", "b\n"}},
        {"last line without LF", "a\nb", {"a\n", "b"}},
        {"lone CR stays", "a\rb\r\nc\r", {"a\rb\n", "c\r"}},
        {"0x1A ends the text",
         std::string("a\nb\x1a"
                     "c\nd\n"),
         {"a\n", "b"}},
        {"0x1A padding", std::string("a\r\n\x1a\x1a\x1a"), {"a\n"}},
        {"empty", "", {}},
        {"blank lines kept", "\n\r\n", {"\n", "\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLineReader in = TextLineReader::FromText(c.text);
        EXPECT_EQ(AllLines(in), c.lines);
        EXPECT_FALSE(in.Failed());
    }
}

// With a maximum of 16, "ok\n" (3 bytes) and "fine\n" (5) are kept. The 41-byte x line and the
// 50-byte y tail with no line feed are dropped, which gives a count of 2.
TEST(TextLineReader, OverlongLinesArePassedOver) {
    const std::string text = "ok\n" + std::string(40, 'x') + "\nfine\n" + std::string(50, 'y');
    TextLineReader in = TextLineReader::FromText(text, 16);
    EXPECT_EQ(AllLines(in), (std::vector<std::string>{"ok\n", "fine\n"}));
    EXPECT_EQ(in.SkippedLines(), 2u);
    // A line of exactly the maximum, its line feed included, is kept.
    std::string fifteen(15, 'z');
    // 15 bytes plus the line feed come to 16, exactly the maximum, so this line is just inside the
    // limit.
    fifteen += '\n';
    TextLineReader exact = TextLineReader::FromText(fifteen, 16);
    EXPECT_EQ(AllLines(exact).size(), 1u);
}

TEST(TextLineReader, FileReadAcrossChunksMatchesMemory) {
    test::TempFolder folder;
    // Lines that cross the reader's 64 KiB chunks, CR LF split between two of them included.
    std::string text;
    // The i % 97 filler changes each line's length, so line ends fall at many offsets and some
    // lines straddle chunk boundaries; the loop stops once the text reaches 300000 bytes.
    for (int i = 0; text.size() < 300000; ++i)
        text += "d;18/03/01 00:00:00;T1;" + std::to_string(i) + std::string(i % 97, 'v') + "\r\n";
    // Offset 65535 is the last byte of the first 64 KiB chunk, so the inserted CR ends that chunk
    // and its LF begins the next.
    text.insert(65535, "\r\n");
    // Only the file gets the 0x1A byte and the text after it, so the file and memory readers can
    // match only if the file reader also stops at 0x1A.
    folder.Write("raw.txt", text + "\x1a" + "after\n");
    TextLineReader file(folder.File("raw.txt"));
    ASSERT_TRUE(file.IsOpen());
    TextLineReader memory = TextLineReader::FromText(text);
    const auto fromFile = AllLines(file);
    EXPECT_EQ(fromFile, AllLines(memory));
    EXPECT_GT(fromFile.size(), 3000u);
    // Every CR here should have been folded away as part of a CR LF, including the pair split
    // across chunks.
    for (const std::string& line : fromFile) EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_FALSE(TextLineReader(folder.File("missing.txt")).IsOpen());
}

// The pattern yy prints the full year (2018) just as yyyy does, MMMM prints the month as digits,
// quoted text is copied as written, and '' prints a single quote.
TEST(DateFormat, PatternsWidenTheYear) {
    const std::chrono::year_month_day day{std::chrono::year(2018), std::chrono::month(3),
                                          std::chrono::day(5)};
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd", "2018-03-05"},   {"dd.MM.yy", "05.03.2018"}, {"M/d/yy", "3/5/2018"},
        {"d. MMMM yyyy", "5. 03 2018"}, {"dd'd'MM", "05d03"},       {"''yy''", "'2018'"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDate(day, c.pattern), c.text) << c.pattern;
    EXPECT_EQ(ShortDateFormat(), "yyyy-MM-dd");
    // The short format is shared state; EXPECT does not abort the test, so the default below is
    // always put back for later tests.
    SetShortDateFormat("dd.MM.yy");
    EXPECT_EQ(FormatShortDate(day), "05.03.2018");
    SetShortDateFormat("yyyy-MM-dd");
}

}  // namespace
}  // namespace zel
