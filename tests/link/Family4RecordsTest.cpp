// The simulator's logged records and device times, and the device as zelsim builds it from
// files.

#include <gtest/gtest.h>

#include "tests/sim/Family4Device.h"
#include "tests/sim/TempFolder.h"

namespace zel::sim {
namespace {

// Checks the family 4 record helpers and the device builder without a link. Family4Time holds a
// two-digit year, month, day, hour, minute and second, prints as a twelve-digit stamp, and must be
// a real calendar time. A record is a text line of kind D or S followed by a stamp.
// GenerateFamily4Records makes data at fixed steps with a status line at midnight.
// MakeFamily4Device turns a model name, optional image and records files, and a current time into
// a simulator, or into nothing plus an error text.
TEST(Family4Records, TimesAreCalendarTimes) {
    struct Case {
        Family4Time time;
        bool valid;
    };
    // 20/02/29 is a leap day and valid, 18/02/29 is not; hours, minutes and seconds stop at 23, 59
    // and 59.
    const Case cases[] = {
        {{18, 3, 5, 0, 0, 0}, true},   {{20, 2, 29, 23, 59, 59}, true},
        {{18, 2, 29, 0, 0, 0}, false}, {{18, 0, 1, 0, 0, 0}, false},
        {{18, 4, 31, 0, 0, 0}, false}, {{18, 1, 1, 24, 0, 0}, false},
        {{18, 1, 1, 0, 60, 0}, false}, {{18, 1, 1, 0, 0, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.Stamp());
        EXPECT_EQ(c.time.Valid(), c.valid);
        EXPECT_EQ(Family4Time::FromStamp(c.time.Stamp()).has_value(), c.valid);
        if (c.valid) {
            // Valid times survive a round trip through the system clock.
            EXPECT_EQ(Family4Time::FromSys(c.time.ToSys()), c.time);
        }
    }
    // A stamp needs exactly twelve digits, so eleven digits, or a letter among twelve, is refused.
    EXPECT_FALSE(Family4Time::FromStamp("18030500000"));
    EXPECT_FALSE(Family4Time::FromStamp("1803050000x0"));
}

TEST(Family4Records, LinesAreRecordsOnlyWithKindAndTime) {
    // The kind must be an upper-case D or S, the stamp must be followed by ';' or end the line,
    // and month 13 is refused.
    EXPECT_TRUE(ParseFamily4Record("D;180305120000;TA;21.5;"));
    EXPECT_TRUE(ParseFamily4Record("S;180305120000"));
    EXPECT_FALSE(ParseFamily4Record("d;180305120000;TA;21.5;"));
    EXPECT_FALSE(ParseFamily4Record("D;180305120000TA;21.5;"));
    EXPECT_FALSE(ParseFamily4Record("D;181305120000;TA;21.5;"));

    std::vector<Family4Record> records;
    std::string error;
    // Blank lines are skipped, CRLF and LF both end a line, and line keeps the text without its
    // ending.
    EXPECT_TRUE(
        ParseFamily4Records("D;180305120000;TA;1;\r\n\r\nS;180305130000;X;2\n", records, error));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].line, "S;180305130000;X;2");
    EXPECT_EQ(records[1].time, (Family4Time{18, 3, 5, 13, 0, 0}));
    // The error counts lines from 1 and names the first bad one.
    EXPECT_FALSE(ParseFamily4Records("D;180305120000;TA;1;\nD;18;TA\n", records, error));
    EXPECT_EQ(error, "line 2 is not a D; or S; record with a time");
}

TEST(Family4Records, GeneratorMarksSomeValuesAndMidnights) {
    const auto records = GenerateFamily4Records({18, 3, 4, 22, 0, 0}, {18, 3, 5, 2, 0, 0},
                                                std::chrono::minutes(15), {"TA", "RH", "WS"});
    // 22:00 to 02:00 in 15-minute steps is 16 steps, so 17 data records counting both ends.
    ASSERT_EQ(records.size(), 17u + 1);  // 17 data records and midnight's status record
    EXPECT_EQ(records.front().line, "D;180304220000;TA;10.0;RH;20.3;WS;30.6;");
    // Index 8 follows the eight records from 22:00 to 23:45, so midnight's status record comes
    // before midnight's data record.
    EXPECT_EQ(records[8].line, "S;180305000000;UB;12.6");
    int usable = 0, unusable = 0;
    for (const auto& r : records) {
        usable += r.line.find("*A;") != std::string::npos;
        unusable += r.line.find("*E;") != std::string::npos;
        EXPECT_TRUE(ParseFamily4Record(r.line)) << r.line;
    }
    // Exactly one value is marked *A and one *E over the run, and every generated line parses.
    EXPECT_EQ(usable, 1);
    EXPECT_EQ(unusable, 1);
}

TEST(Family4Device, BuiltFromFilesOrWithMadeUpRecords) {
    test::TempFolder dir;
    std::vector<std::uint8_t> image = Family4EmptyImage(kZel62TypeNumber, 2, 7);
    PutLe32(image, 12 + 64, 2);  // two used output records, codes "T1" and "H1"
    // The second output record's code sits 120 bytes after the first.
    image[3596 + 8] = 'T';
    image[3596 + 9] = '1';
    image[3596 + 120 + 8] = 'H';
    image[3596 + 120 + 9] = '1';
    dir.Write("image.bin", std::string(image.begin(), image.end()));
    dir.Write("short.bin", std::string(100, '\0'));
    dir.Write("records.txt", "D;180305120000;T1;1;\r\nS;180305130000;UB;12\r\n");
    dir.Write("bad.txt", "D;180305120000;T1;1;\r\nnonsense\r\n");

    Family4DeviceOptions options;
    options.model = "ZEL62";
    options.minor = 7;
    options.imageFile = dir.File("image.bin");
    // now sets the end of the generated records when no records file is given.
    options.now = Family4Time{18, 3, 5, 12, 34, 56}.ToSys();
    std::string error;
    auto device = MakeFamily4Device(options, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->ConfigImage(), image);
    EXPECT_EQ(Le32At(device->InfoFile(), 0), kZel62TypeNumber);
    EXPECT_EQ(Le32At(device->InfoFile(), 20), 7u);
    // A full information file: serial number and option board "9" unless told otherwise.
    EXPECT_EQ(Le32At(device->InfoFile(), 8), 4711u);
    EXPECT_EQ(device->InfoFile().at(88) & 8, 8);
    Family4DeviceOptions other = options;
    other.serialNumber = 0xFFFFFFFF;
    other.optionBoard = false;
    const auto plain = MakeFamily4Device(other, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(Le32At(plain->InfoFile(), 8), 0xFFFFFFFFu);
    EXPECT_EQ(plain->InfoFile().at(88) & 8, 0);
    // A week of records every ten minutes up to 12:30, with the image's codes.
    ASSERT_FALSE(device->Records().empty());
    EXPECT_TRUE(device->Records().back().line.starts_with("D;180305123000;T1;"));
    // The last record is 12:30, the last ten-minute step before now, and the first is exactly
    // seven days earlier.
    EXPECT_EQ(device->Records().front().time, (Family4Time{18, 2, 26, 12, 30, 0}));

    // A records file replaces the generated records.
    options.recordsFile = dir.File("records.txt");
    device = MakeFamily4Device(options, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->Records().size(), 2u);

    struct Bad {
        const char* model;
        std::string image;
        std::string records;
        std::string error;
    };
    // Each failure returns no device and an error text; for a short image, the text gives the
    // file's size and the size the model needs.
    const Bad bad[] = {
        {"ZEL93II", "", "", "unknown family 4 model ZEL93II"},
        {"ZEL70", dir.File("short.bin"), "",
         dir.File("short.bin") + " holds 100 bytes, a configuration image 11276"},
        {"ZEL70", dir.File("missing.bin"), "", "cannot read " + dir.File("missing.bin")},
        {"ZEL70", "", dir.File("bad.txt"),
         dir.File("bad.txt") + ": line 2 is not a D; or S; record with a time"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.error);
        Family4DeviceOptions o;
        o.model = b.model;
        o.imageFile = b.image;
        o.recordsFile = b.records;
        std::string why;
        EXPECT_FALSE(MakeFamily4Device(o, why));
        EXPECT_EQ(why, b.error);
    }
}

}  // namespace
}  // namespace zel::sim
