// The hex text the family 1 boot loader simulator takes, line by line, and the hex files the
// tests make with srec_cat: our line check and srec_cat agree on them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/link/HexFileKinds.h"
#include "tests/sim/HexFixtures.h"
#include "tests/sim/HexText.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"
#include "tests/sim/TestTools.h"

namespace zel::sim {
namespace {

// One table row: the case name, the line text and the classification CheckHexLine must give it.
struct LineCase {
    const char* name;
    std::string line;
    HexLine expected;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class HexLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(HexLines, CheckedAsTheBootLoaderChecksThem) {
    // CheckHexLine stores the format of the first line it accepts in `format`. Starting from 0
    // lets either format through.
    char format = 0;
    EXPECT_EQ(CheckHexLine(GetParam().line, format), GetParam().expected);
}

// In ":0400000001020304F2", 04+00+00+00+01+02+03+04 = 0x0E, and its two's complement 0xF2 is the
// checksum, so F3 is BadChecksum. "IntelLength" has a checksum that fits length 05 but only four
// data bytes, so it is Malformed. For "S107000001020304EE", 07+00+00+01+02+03+04 = 0x11, and its
// one's complement is 0xEE.
INSTANTIATE_TEST_SUITE_P(
    Table, HexLines,
    ::testing::Values(LineCase{"IntelData", ":0400000001020304F2", HexLine::Data},
                      LineCase{"IntelLowerCase", ":0400000001020304f2", HexLine::Data},
                      LineCase{"TrailingBlanks", ":0400000001020304F2 \t ", HexLine::Data},
                      LineCase{"IntelEnd", ":00000001FF", HexLine::End},
                      LineCase{"IntelAddress", ":020000040000FA", HexLine::Data},
                      LineCase{"IntelChecksum", ":0400000001020304F3", HexLine::BadChecksum},
                      LineCase{"IntelOddDigits", ":0400000001020304F", HexLine::Malformed},
                      LineCase{"IntelLength", ":0500000001020304F1", HexLine::Malformed},
                      LineCase{"IntelNotHex", ":04000000010203G4F2", HexLine::Malformed},
                      LineCase{"IntelType6", ":0400000601020304EC", HexLine::Malformed},
                      LineCase{"IntelEndWithData", ":01000001AA54", HexLine::Malformed},
                      LineCase{"Empty", "", HexLine::Blank},
                      LineCase{"Blanks", "  \t", HexLine::Blank},
                      LineCase{"S1", "S107000001020304EE", HexLine::Data},
                      LineCase{"S1LowerCase", "s107000001020304ee", HexLine::Data},
                      LineCase{"S0Header", "S0030000FC", HexLine::Data},
                      LineCase{"S5Count", "S5030002FA", HexLine::Data},
                      LineCase{"S9", "S9030000FC", HexLine::End},
                      LineCase{"S8", "S804000000FB", HexLine::End},
                      LineCase{"SChecksum", "S107000001020304EF", HexLine::BadChecksum},
                      LineCase{"S4", "S4030000FC", HexLine::Malformed},
                      LineCase{"SShort", "S1", HexLine::Malformed},
                      LineCase{"Other", "X0400", HexLine::Malformed}),
    test::PrintedName());

TEST(HexText, OneFormatPerFile) {
    char format = 0;
    EXPECT_EQ(CheckHexLine(":00000001FF", format), HexLine::End);
    EXPECT_EQ(format, ':');
    // Once the Intel end record has set the format to ':', even a valid S9 line is Malformed.
    EXPECT_EQ(CheckHexLine("S9030000FC", format), HexLine::Malformed);
}

TEST(HexText, TextModeReadsCrLfAsLfAndStopsAtEof) {
    // Each CR LF pair reads as LF and a lone CR stays. The 0x1A byte ends the text, so the record
    // after it is never seen.
    const std::string disk = "a\r\nb\rc\n\r\n\x1a:00000001FF\n";
    const std::vector<std::uint8_t> text =
        TextModeView(std::span(reinterpret_cast<const std::uint8_t*>(disk.data()), disk.size()));
    EXPECT_EQ(std::string(text.begin(), text.end()), "a\nb\rc\n\n");
}

class HexFixtureFiles : public ::testing::TestWithParam<test::HexFileKind> {
protected:
    void SetUp() override { ZEL_NEEDS_TEST_TOOLS("srec_cat"); }
    test::TempFolder folder;
};

TEST_P(HexFixtureFiles, EveryLineIsARecordAndSrecCatReadsThemBack) {
    const auto [format, lineEnd] = GetParam();
    // 70000 bytes of i*7 mod 256 run past 65536, beyond what a 16-bit address reaches.
    std::vector<std::uint8_t> data(70000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    std::string why;
    const auto file = MakeHexFile(format, data, lineEnd, why);
    ASSERT_TRUE(file) << why;
    const std::string eol = lineEnd == LineEnd::Lf ? "\n" : "\r\n";
    ASSERT_TRUE(file->ends_with(eol));
    // An LF file may hold no CR at all, and a CR LF file no bare "\n\n".
    EXPECT_EQ(file->find(lineEnd == LineEnd::Lf ? "\r" : "\n\n"), std::string::npos);

    char kind = 0;
    std::size_t ends = 0, records = 0;
    // The file ends with eol, as asserted above, so find never returns npos inside this loop.
    for (std::size_t at = 0; at < file->size();) {
        const std::size_t end = file->find(eol, at);
        const HexLine line = CheckHexLine(std::string_view(*file).substr(at, end - at), kind);
        ASSERT_TRUE(line == HexLine::Data || line == HexLine::End) << file->substr(at, end - at);
        ends += line == HexLine::End;
        ++records;
        at = end + eol.size();
        // The end record must be the last line, and no earlier line may be one.
        EXPECT_EQ(line == HexLine::End, at == file->size());
    }
    EXPECT_EQ(ends, 1u);
    EXPECT_GT(records, 70000u / 16);

    folder.Write("good.hex", *file);
    EXPECT_TRUE(SrecordReads(folder.File("good.hex"), format, why)) << why;
    // One digit changed in the second record: both checks object.
    std::string bad = *file;
    // Index 12 of the second line lies inside its record. A '0' becomes '1' and any other
    // character becomes '0', so the digit always changes and the checksum no longer fits.
    const std::size_t second = bad.find(eol) + eol.size() + 12;
    bad[second] = bad[second] == '0' ? '1' : '0';
    folder.Write("bad.hex", bad);
    EXPECT_FALSE(SrecordReads(folder.File("bad.hex"), format, why));
    EXPECT_FALSE(why.empty());
    // The format memory is reset so the damaged line is checked on its own.
    kind = 0;
    const std::size_t from = bad.find(eol) + eol.size();
    EXPECT_EQ(CheckHexLine(std::string_view(bad).substr(from, bad.find(eol, from) - from), kind),
              HexLine::BadChecksum);
}

TEST(HexFixtures, FilesOfAGivenSize) {
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    struct Row {
        HexFormat format;
        std::size_t size;
        LineEnd lineEnd;
        bool possible;
    };
    const Row rows[] = {{HexFormat::IntelHex, 40000, LineEnd::Lf, true},
                        {HexFormat::IntelHex, 40001, LineEnd::Lf, false},  // LF lines are even
                        {HexFormat::IntelHex, 40005, LineEnd::CrLf, true},
                        {HexFormat::IntelHex, std::size_t{1} << 20, LineEnd::Lf, true},
                        {HexFormat::SRecord, 39999, LineEnd::Lf, true},
                        {HexFormat::SRecord, 40000, LineEnd::Lf, false}};
    const test::TempFolder folder;
    // For each row, either a file of exactly that size is made and srec_cat reads it, or the
    // refusal text begins "no hex file of".
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.size) +
                     (row.format == HexFormat::IntelHex ? " hex" : " s"));
        std::string why;
        const auto file = MakeHexFileOfSize(row.format, row.size, row.lineEnd, why);
        ASSERT_EQ(file.has_value(), row.possible) << why;
        if (!file) {
            EXPECT_EQ(why.rfind("no hex file of", 0), 0u) << why;
            continue;
        }
        EXPECT_EQ(file->size(), row.size);
        folder.Write("sized.hex", *file);
        EXPECT_TRUE(SrecordReads(folder.File("sized.hex"), row.format, why)) << why;
    }
}

// All four combinations of format and line end.
INSTANTIATE_TEST_SUITE_P(Formats, HexFixtureFiles, test::AllHexFileKinds(), test::PrintedName());

}  // namespace
}  // namespace zel::sim
