// The record converters of the logged-data downloads, on strings: kinds, fields, table rows,
// header lines, the tail trim and the number and date forms of the user's locale.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/CsvWriter.h"
#include "exchange/LoggedData.h"
#include "platform/DateFormat.h"
#include "platform/Numbers.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel {
namespace {

using namespace std::chrono;

// Decimal separator and date format of one test; the defaults come back afterwards.
class LocaleScope {
public:
    LocaleScope(char separator, std::string dates) {
        SetDecimalSeparator(separator);
        SetShortDateFormat(std::move(dates));
    }
    // Restores the fixed defaults '.' and "yyyy-MM-dd", not whatever was set before the scope, so
    // a test that changed them before creating a scope loses that setting.
    ~LocaleScope() {
        SetDecimalSeparator('.');
        SetShortDateFormat("yyyy-MM-dd");
    }
};

// Collects every record of `kind` that the chosen family's reader returns, until it reports no
// more. Each line keeps the line end the reader gives it.
std::vector<std::string> Records(std::string_view text, int kind, bool family4 = false) {
    TextLineReader in = TextLineReader::FromText(text);
    std::vector<std::string> lines;
    std::string line;
    while (family4 ? ReadDataRecord070(in, kind, line) : ReadDataRecord935xx(in, kind, line))
        lines.push_back(line);
    return lines;
}

TEST(LoggedData935xx, KindsIgnoreCase) {
    const std::string text = "d;a\r\nD;b\r\ns;c\nS;d\nx;e\nX;f\nk;g\nd;last";
    // Kind 1 matches 'd' and 'D', kind 2 's' and 'S', kind 3 'x' and 'X'. CRLF ends come back as
    // "\n", and the last line, having no line end, gets none.
    EXPECT_EQ(Records(text, 1), (std::vector<std::string>{"d;a\n", "D;b\n", "d;last"}));
    EXPECT_EQ(Records(text, 2), (std::vector<std::string>{"s;c\n", "S;d\n"}));
    EXPECT_EQ(Records(text, 3), (std::vector<std::string>{"x;e\n", "X;f\n"}));
    // Kind 0 takes all eight lines, the "k" line as well.
    EXPECT_EQ(Records(text, 0).size(), 8u);
    // Lines with no semicolon right after the kind letter are not records.
    EXPECT_EQ(Records("d\nd:x\n", 1), std::vector<std::string>{});
}

TEST(LoggedData070, KindsAreExact) {
    const std::string text = "D;1\r\nd;2\r\nS;3\r\ns;4\r\nX;5";
    // Only upper-case letters match in this family, while kind 7 returns all five lines.
    EXPECT_EQ(Records(text, 1, true), std::vector<std::string>{"D;1\n"});
    EXPECT_EQ(Records(text, 2, true), std::vector<std::string>{"S;3\n"});
    EXPECT_EQ(Records(text, 7, true).size(), 5u);
    // The last Ymodem packet is padded with 0x1A: the records end there.
    EXPECT_EQ(Records(std::string("D;1\r\nD;2\r\n\x1a\x1a\x1a\x1a", 14), 1, true),
              (std::vector<std::string>{"D;1\n", "D;2\n"}));
}

std::vector<std::string> Split(std::string_view text, bool family4) {
    FieldList fields;
    if (family4)
        SplitFields070(text, fields);
    else
        SplitFields935xx(text, fields);
    return {fields.begin(), fields.end()};
}

TEST(LoggedData, SplitFields) {
    using V = std::vector<std::string>;
    // The 935xx split stops at the first line feed and makes no empty field after a trailing
    // semicolon. Empty text still yields one empty field.
    EXPECT_EQ(Split("a;b;c;\nrest;", false), (V{"a", "b", "c"}));
    EXPECT_EQ(Split("a;;b", false), (V{"a", "", "b"}));
    EXPECT_EQ(Split("", false), (V{""}));
    // The 070 split does not stop at a line feed, and empty text yields no field at all.
    EXPECT_EQ(Split("a;b;c;\nx", true), (V{"a", "b", "c", "\nx"}));
    EXPECT_EQ(Split("a;;b;", true), (V{"a", "", "b"}));
    EXPECT_EQ(Split("", true), V{});
}

struct RowCase {
    const char* name;
    const char* line;
    const char* row;  // "" for no row
};
// Gives each parameterised case its name in the test output.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// The code list fixes the column order. A row holds the stamp, then one value per code, each
// followed by a semicolon; codes absent from the line leave their column empty.
const std::vector<std::string> kCodes935xx{"T1", "RH", "P1"};

class Row935xx : public ::testing::TestWithParam<RowCase> {};
// In a 935xx line, each code is followed by its value and a status. Status 1, 2, 4, 8 or 16, a
// status that is no number, or one missing at the end leaves that column empty, while 32 keeps the
// value. A value keeps its leading number ("7kPa" gives 7), and a stamp that is not a valid
// yy/MM/dd date plus a time gives no row.
TEST_P(Row935xx, FromRecordLine) {
    EXPECT_EQ(FormatCsvRow935xx(GetParam().line, kCodes935xx), GetParam().row);
}
INSTANTIATE_TEST_SUITE_P(
    Lines, Row935xx,
    ::testing::Values(
        RowCase{"all values", "d;18/03/05 10:15:00;T1;12.5;0;RH;40;0;P1;-0.5;0;\n",
                "2018-03-05 10:15:00;12.5;40;-0.5;\n"},
        RowCase{"codes in another order and one missing", "d;18/03/05 10:15:00;P1;1000;0;T1;3;0;\n",
                "2018-03-05 10:15:00;3;;1000;\n"},
        RowCase{"status bit 1", "d;18/03/05 00:00:00;T1;1;1;RH;2;0;P1;3;0;\n",
                "2018-03-05 00:00:00;;2;3;\n"},
        RowCase{"status bit 2", "d;18/03/05 00:00:00;T1;1;2;\n", "2018-03-05 00:00:00;;;;\n"},
        RowCase{"status bit 4", "d;18/03/05 00:00:00;T1;1;4;\n", "2018-03-05 00:00:00;;;;\n"},
        RowCase{"status bit 8", "d;18/03/05 00:00:00;T1;1;8;\n", "2018-03-05 00:00:00;;;;\n"},
        RowCase{"status bit 16", "d;18/03/05 00:00:00;T1;1;16;\n", "2018-03-05 00:00:00;;;;\n"},
        RowCase{"status bit 32 keeps the value", "d;18/03/05 00:00:00;T1;1;32;\n",
                "2018-03-05 00:00:00;1;;;\n"},
        RowCase{"status that is no number", "d;18/03/05 00:00:00;T1;1;ok;RH;2;0;\n",
                "2018-03-05 00:00:00;;2;;\n"},
        RowCase{"status missing at the end", "d;18/03/05 00:00:00;RH;2;0;T1;1\n",
                "2018-03-05 00:00:00;;2;;\n"},
        RowCase{"value that is no number", "d;18/03/05 00:00:00;T1;n/a;0;RH;7kPa;0;\n",
                "2018-03-05 00:00:00;;7;;\n"},
        RowCase{"last line without line feed", "S;18/03/05 23:00:00;T1;1e20;0",
                "2018-03-05 23:00:00;1E+20;;;\n"},
        RowCase{"code equal to a value is not a code", "d;18/03/05 00:00:00;X;T1;0;T1;5;0;\n",
                "2018-03-05 00:00:00;5;;;\n"},
        RowCase{"no date", "d;hello 10:00:00;T1;1;0;\n", ""},
        RowCase{"no calendar date", "d;18/02/30 10:00:00;T1;1;0;\n", ""},
        RowCase{"no space", "d;18/03/05;T1;1;0;\n", ""},
        RowCase{"no time", "d;18/03/05 ;T1;1;0;\n", ""},
        RowCase{"no semicolon after the time", "d;18/03/05 10:00:00\n", ""},
        RowCase{"time holding a quote", "d;18/03/05 10\"00;T1;1;0;\n",
                "\"2018-03-05 10\"\"00\";1;;;\n"}),
    test::PrintedName());

const std::vector<std::string> kCodes070{"LV", "WT", "FL"};

class Row070 : public ::testing::TestWithParam<RowCase> {};
// A 070 line holds a stamp of exactly twelve digits, yymmddhhmmss, and code-value pairs with no
// status. A value marked "*A" is kept, while "*E" or a bare "*" empties it. A stamp of another
// length, with a non-digit or with no calendar date (2018-02-29) gives no row.
TEST_P(Row070, FromRecordLine) {
    EXPECT_EQ(FormatCsvRow070(GetParam().line, kCodes070), GetParam().row);
}
INSTANTIATE_TEST_SUITE_P(
    Lines, Row070,
    ::testing::Values(
        RowCase{"plain values", "D;180305101500;LV;1.25;WT;4;FL;0.1\n",
                "2018-03-05 10:15:00;1.25;4;0.1;\n"},
        RowCase{"mark A is usable", "D;180305101500;LV;12.5*A;\n", "2018-03-05 10:15:00;12.5;;;\n"},
        RowCase{"mark E is not", "D;180305101500;LV;12.5*E;WT;3;\n", "2018-03-05 10:15:00;;3;;\n"},
        RowCase{"trailing mark is not", "D;180305101500;LV;12.5*\n", "2018-03-05 10:15:00;;;;\n"},
        RowCase{"code without a value", "D;180305101500;WT;2;LV\n", "2018-03-05 10:15:00;;2;;\n"},
        RowCase{"stamp alone", "D;180305101500\n", "2018-03-05 10:15:00;;;;\n"},
        RowCase{"no calendar date", "D;180229101500;LV;1;\n", ""},
        RowCase{"stamp not all digits", "D;1803051015x0;LV;1;\n", ""},
        RowCase{"short", "D;1803051\n", ""}, RowCase{"no semicolon", "D180305101500\n", ""},
        RowCase{"stamp running on", "D;1803051015001;LV;1;\n", ""},
        RowCase{"minus zero", "D;180305000000;LV;-0;WT;-0.0\n", "2018-03-05 00:00:00;0;0;;\n"}),
    test::PrintedName());

TEST(LoggedData935xx, HeaderFromTheTagList) {
    const LogTableHeader four = LogTableHeader935xx(
        "c;T1;RH;\r\nn;Air \xb0"
        "C;Humidity;\r\nu;degC;%;\r\nk;T1;RH;");
    // Each header row starts with its label. Names come from the "n" line and units from "u", and
    // a device byte above 0x7F becomes its two-byte UTF-8 form.
    EXPECT_EQ(four.Text,
              "Tag name;Air \xc2\xb0"
              "C;Humidity;\nUnit;degC;%;\nCode;T1;RH;\n");
    EXPECT_EQ(four.Codes, (std::vector<std::string>{"T1", "RH"}));

    const LogTableHeader two = LogTableHeader935xx("c;T1;\r\nn;Air;");
    // A line missing from the tag list leaves only its label, with no separator after it.
    EXPECT_EQ(two.Text, "Tag name;Air;\nUnit\nCode\n");
    EXPECT_EQ(two.Codes, std::vector<std::string>{"T1"});
    EXPECT_EQ(LogTableHeader935xx("").Text, "Tag name\nUnit\nCode\n");
    EXPECT_TRUE(LogTableHeader935xx("").Codes.empty());
}

TEST(LoggedData070, HeaderFromTheColumns) {
    const LogTableHeader header = LogTableHeader070({{"LV", "Level", "m"},
                                                     {"WT", "Water; temp",
                                                      "\xc2\xb0"
                                                      "C"},
                                                     {"Q\"", "Flow", ""}});
    // Fields holding a semicolon or a quote are quoted, with inner quotes doubled, while Codes
    // keeps the raw text. Columns are joined by semicolons with none at the end, so the empty last
    // unit leaves the Unit line ending in one.
    EXPECT_EQ(header.Text,
              "Tag name;Level;\"Water; temp\";Flow\nUnit;m;\xc2\xb0"
              "C;\nCode;LV;WT;\"Q\"\"\"\n");
    EXPECT_EQ(header.Codes, (std::vector<std::string>{"LV", "WT", "Q\""}));
}

// With the comma separator, every decimal point in a value becomes a comma. The "dd.MM.yy" pattern
// still gives a four-digit year, and both families give the same row from the same values.
TEST(LoggedData, LocaleMatrix) {
    struct Case {
        char separator;
        const char* dates;
        const char* row;
    } cases[] = {
        {'.', "yyyy-MM-dd", "2018-03-05 10:00:00;12.5;1E+20;-0.5;0.1;\n"},
        {',', "yyyy-MM-dd", "2018-03-05 10:00:00;12,5;1E+20;-0,5;0,1;\n"},
        {'.', "dd.MM.yy", "05.03.2018 10:00:00;12.5;1E+20;-0.5;0.1;\n"},
        {',', "dd.MM.yy", "05.03.2018 10:00:00;12,5;1E+20;-0,5;0,1;\n"},
    };
    const std::vector<std::string> codes{"A", "B", "C", "D"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dates);
        const LocaleScope locale(c.separator, c.dates);
        EXPECT_EQ(
            FormatCsvRow935xx("d;18/03/05 10:00:00;A;12.5;0;B;1e20;0;C;-0.5;0;D;0.1;0;", codes),
            c.row);
        EXPECT_EQ(FormatCsvRow070("D;180305100000;A;12.5;B;1e20;C;-0.5;D;0.1", codes), c.row);
    }
}

// Values print with at most 15 significant digits, switching to an exponent form such as "1E-05"
// for very small values or for 16-digit ones. An infinite value, here from 1e300 * 1e10
// overflowing, prints nothing.
TEST(LoggedData, ValueForms) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},
                 {-0.0, "0"},
                 {123456789012345.0, "123456789012345"},
                 {1234567890123456.0, "1.23456789012346E+15"},
                 {1.0 / 3, "0.333333333333333"},
                 {0.00001, "1E-05"},
                 {-7, "-7"},
                 {1e300 * 1e10, ""}};
    for (const Case& c : cases) {
        std::string text;
        AppendCsvValue(text, c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(LoggedData935xx, TrimTable) {
    // The end day is 2018-03-06: lines dated after it are cut, and lines dated on it stay whatever
    // their hour.
    const sys_days end = year(2018) / 3 / 6;
    struct Case {
        const char* what;
        std::string tail;
        std::string kept;
    } cases[] = {
        {"the last line feed goes with the empty line after it", "d;18/03/06 10:00:00;\r\n",
         "d;18/03/06 10:00:00;"},
        {"lines after the end day go",
         "d;18/03/05 23:00:00;\r\nd;18/03/06 23:45:00;\r\nd;18/03/07 "
         "00:00:00;\r\nx;18/03/08 00:00:00;\r\n",
         "d;18/03/05 23:00:00;\r\nd;18/03/06 23:45:00;"},
        {"an undated line after the last dated one goes", "d;18/03/06 00:00:00;\nT1;1;0;\n",
         "d;18/03/06 00:00:00;"},
        {"nothing to cut keeps its length", "s;18/03/04 00:00:00;\r\nd;18/03/06 01:00:00;T1;1;0;",
         "s;18/03/04 00:00:00;\r\nd;18/03/06 01:00:00;T1;1;0;"},
        {"no line feed at all", "partial", "partial"},
        {"everything after the first line feed dated too late", "T1;1;0;\r\nd;18/03/09 00:00:00;",
         "T1;1;0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trim returns the length to keep. The line end before the first removed line goes as
        // well, so the kept text never ends in a line feed.
        EXPECT_EQ(c.tail.substr(0, TrimmedTailLength935xx(c.tail, end)), c.kept);
    }
}

TEST(LoggedData935xx, TrimFileLooksAtItsTailOnly) {
    test::TempFolder folder;
    std::string text;
    while (text.size() < 100000) text += "d;18/03/05 10:00:00;T1;1;0;\r\n";
    const std::string kept = text.substr(0, text.size() - 2);
    text += "d;18/03/07 00:00:00;T1;1;0;\r\n";
    folder.Write("raw.txt", text);
    EXPECT_EQ(TrimRecordFile935xx(folder.File("raw.txt"), year(2018) / 3 / 6), TrimResult::Done);
    EXPECT_EQ(test::ReadWholeFile(folder.File("raw.txt")), kept);
    // Nothing to cut: the file stays byte for byte.
    EXPECT_EQ(TrimRecordFile935xx(folder.File("raw.txt"), year(2018) / 3 / 6), TrimResult::Done);
    EXPECT_EQ(test::ReadWholeFile(folder.File("raw.txt")), kept);
    // A file that does not exist gives Missing rather than Done.
    EXPECT_EQ(TrimRecordFile935xx(folder.File("none.txt"), year(2018) / 3 / 6),
              TrimResult::Missing);
}

}  // namespace
}  // namespace zel
