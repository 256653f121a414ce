// The logged records of the family 1 simulator: the made-up record text, the two memories it
// fills, and their answers on the wire to the record requests a download and a search send,
// with the fault knobs. The answers must follow the wire rules the download tests of the link
// rely on.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "link/Zel935xxFrames.h"
#include "tests/link/TextSimWire.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/TestNames.h"

namespace zel::sim {
namespace {

using namespace std::chrono;

// The frame the device takes as an ACK. Its reply to a stray one is tested below.
const std::string kAck("\x01\x03\x04", 3);
const std::string kRecordsDone("\x01\x06\x04", 3);

// The record request: type 17 for the backup memory, 16 for the normal one, then the record number
// with its most significant byte first, then 4. For example, 131072 is sent as 0, 2, 0, 0.
std::string Request(bool backup, std::uint32_t record) {
    std::string frame = {1, static_cast<char>(backup ? 17 : 16)};
    for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>(record >> shift);
    return frame + '\x04';
}

// The BLOCK a device sends for record `number` holding `data`, its CRC from the program's own
// CRC function.
std::string Block(std::uint32_t number, const Family1Record& data, bool badCrc = false) {
    std::string frame = {1, 5};
    for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>(number >> shift);
    // A fixed pair of bytes follows the number in every block.
    frame += std::string("\x02\x00", 2);
    frame.append(data.begin(), data.end());
    // A bad CRC is the right one with its lowest bit flipped, so it always differs from the one
    // the reader computes.
    const std::uint16_t crc = static_cast<std::uint16_t>(Crc16Modbus(data) ^ (badCrc ? 1 : 0));
    // The CRC is written high byte first, before the trailing 4.
    return frame + static_cast<char>(crc >> 8) + static_cast<char>(crc & 0xFF) + '\x04';
}

// Splits at line feeds and drops them. Callers pass text that ends in a line feed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(Family1RecordText, DaysInOrderWithEveryKindAndTheTagsOfThePlan) {
    Family1RecordPlan plan;
    plan.days = 3;
    plan.step = minutes(30);
    const std::string text = MakeFamily1RecordText(plan);
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    const auto lines = Lines(text);
    // 48 "d;", 24 "s;" and one "x;" line a day.
    EXPECT_EQ(lines.size(), 3u * (48 + 24 + 1));
    // The first line holds all three tags of the default plan, each with a value and a flag.
    EXPECT_EQ(lines[0], "d;18/03/01 00:00:00;T1;10.0;2;RH;20.3;0;P1;30.6;0;");
    EXPECT_EQ(lines[1].substr(0, 20), "s;18/03/01 00:00:00;");
    // At one time the lines come in the order d, s, x, all with the same stamp.
    EXPECT_EQ(lines[2].substr(0, 20), "x;18/03/01 00:00:00;");
    EXPECT_EQ(lines[3].substr(0, 20), "d;18/03/01 00:30:00;");
    EXPECT_EQ(lines.back().substr(0, 20), "d;18/03/03 23:30:00;");
    // Family1LineDay reads the date of a line; days must never fall from one line to the next.
    auto previous = Family1LineDay(lines[0]);
    for (const auto& line : lines) {
        const auto day = Family1LineDay(line);
        ASSERT_TRUE(day) << line;
        EXPECT_LE(sys_days(*previous), sys_days(*day)) << line;
        previous = day;
    }

    // With until at 01:00 on 2 March, the text stops there, and its last line is the "s;" line of
    // that time.
    plan.until = sys_days(year(2018) / 3 / 2) + hours(1);
    EXPECT_EQ(Lines(MakeFamily1RecordText(plan)).back().substr(0, 20), "s;18/03/02 01:00:00;");
    // The tag list joins its c, n, u and k lines with CR LF and leaves no line end after the last.
    EXPECT_EQ(MakeFamily1TagList(plan.tags),
              "c;T1;RH;P1;\r\nn;Air temperature;Humidity;Pressure;\r\nu;degC;%;hPa;\r\n"
              "k;T1;RH;P1;");
}

TEST(Family1RecordText, FillsExactlyTheRecordsAskedFor) {
    for (std::uint32_t records : {1u, 2u, 200u}) {
        SCOPED_TRACE(records);
        Family1RecordPlan plan;
        plan.records = records;
        const std::string text = MakeFamily1RecordText(plan);
        // The text is longer than records - 1 full records and no longer than records, so filling
        // the memory uses exactly that many.
        EXPECT_GT(text.size(), (records - 1) * kFamily1RecordSize);
        EXPECT_LE(text.size(), records * kFamily1RecordSize);
        EXPECT_EQ(text.back(), '\n');

        Family1RecordMemory memory(kFamily1NormalCapacity);
        memory.Fill(text);
        EXPECT_EQ(memory.UsedRecords(), records);
        const Family1Record last = memory.Record(records - 1);
        // These are the bytes of the last record that the text covers. With one record, used is
        // the whole text size.
        const std::size_t used = text.size() - (records - 1) * kFamily1RecordSize;
        EXPECT_EQ(last[used - 1], '\n');
        EXPECT_TRUE(std::all_of(last.begin() + static_cast<std::ptrdiff_t>(used), last.end(),
                                [](std::uint8_t b) { return b == 0; }));
        // A record past the used ones reads as all zeros.
        const Family1Record empty = memory.Record(records);
        EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](std::uint8_t b) { return b == 0; }));
    }
    Family1RecordPlan none;
    none.records = 0;
    // A plan of zero records makes empty text.
    EXPECT_EQ(MakeFamily1RecordText(none), "");
}

TEST(Family1RecordText, RecordsBeginInTheMiddleOfALineAndTheirDaysRise) {
    Family1RecordPlan plan;
    plan.records = 200;
    Family1RecordMemory memory(kFamily1NormalCapacity);
    memory.Fill(MakeFamily1RecordText(plan));
    int midLine = 0;
    auto previous = memory.DayOfRecord(0);
    ASSERT_TRUE(previous);
    for (std::uint32_t n = 1; n < 200; ++n) {
        // Counts records whose last byte is not a line feed, so the next record starts mid-line.
        if (memory.Record(n - 1).back() != '\n') ++midLine;
        const auto day = memory.DayOfRecord(n);
        ASSERT_TRUE(day) << n;
        EXPECT_LE(sys_days(*previous), sys_days(*day)) << n;
        previous = day;
    }
    EXPECT_GT(midLine, 150);
    EXPECT_FALSE(memory.DayOfRecord(200));
    EXPECT_GT(sys_days(*memory.DayOfRecord(199)), sys_days(*memory.DayOfRecord(0)));

    // A record without a whole line after its first line feed has no day.
    EXPECT_FALSE(memory.SetRecord(kFamily1NormalCapacity, "d;"));
    memory.SetRecord(300, "d;18/03/05 10:00:00;T1;1;0;\nd;18/03/05 10:15");
    EXPECT_FALSE(memory.DayOfRecord(300));
    // The first whole line after the first line feed has month 13, so the next line gives the day,
    // 5 March 2018.
    memory.SetRecord(300, "tail\nd;18/13/05 10:00:00;\nd;18/03/05 10:15:00;\n");
    EXPECT_EQ(memory.DayOfRecord(300), year(2018) / 3 / 5);
    // Setting record 300 makes the used count 301, even though the records below it are empty.
    EXPECT_EQ(memory.UsedRecords(), 301u);
    EXPECT_FALSE(memory.DayOfRecord(250));  // an empty record below it
}

class Family1RecordsWire : public ::testing::Test {
protected:
    // The backup memory holds 20 records from 1 January 2017, so its blocks differ from those of
    // the normal memory.
    void SetUp() override {
        Family1RecordPlan plan;
        plan.records = 200;
        sim.Records().Normal().Fill(MakeFamily1RecordText(plan));
        plan.firstDay = sys_days(year(2017) / 1 / 1);
        plan.records = 20;
        sim.Records().Backup().Fill(MakeFamily1RecordText(plan));
    }
    void TearDown() override {
        // Tests that cause simulator errors on purpose set this flag so the errors are not
        // reported as failures.
        if (errorsExpected) return;
        for (const auto& e : sim.Errors()) ADD_FAILURE() << "simulator: " << e;
    }
    Family1RecordMemory& normal() { return sim.Records().Normal(); }
    Family1RecordFaults& faults() { return sim.Records().GetFaults(); }

    Family1Sim sim{Family1Sim::Zel93III(2, 5)};
    TextSimWire wire{sim};
    bool errorsExpected = false;
};

TEST_F(Family1RecordsWire, OneRecordThenDoneAsASearchProbesIt) {
    EXPECT_EQ(wire.Say(Request(false, 10)), Block(10, normal().Record(10)));
    EXPECT_EQ(wire.Say(kRecordsDone), "");
    // Empty records far past the ones in use, as the first probes of a search meet them.
    EXPECT_EQ(wire.Say(Request(false, 131072)), Block(131072, Family1Record{}));
    EXPECT_EQ(wire.Say(kRecordsDone), "");
    EXPECT_EQ(wire.Say(Request(false, 199)), Block(199, normal().Record(199)));
    EXPECT_EQ(wire.Say(kRecordsDone), "");
    EXPECT_EQ(wire.Say(Request(true, 3)), Block(3, sim.Records().Backup().Record(3)));
    EXPECT_EQ(wire.Say(kRecordsDone), "");
    using Req = Family1RecordServer::Request;
    // The server logs each request as a backup flag and a number, and counts each block it sends.
    EXPECT_EQ(sim.Records().Requests(),
              (std::vector<Req>{{false, 10}, {false, 131072}, {false, 199}, {true, 3}}));
    EXPECT_EQ(sim.Records().RecordsSent(), 4);
}

TEST_F(Family1RecordsWire, ARangeGoesOnWithEachAck) {
    // Each ACK moves on by exactly one record: 5, then 6, then 7.
    EXPECT_EQ(wire.Say(Request(false, 5)), Block(5, normal().Record(5)));
    EXPECT_EQ(wire.Say(kAck), Block(6, normal().Record(6)));
    EXPECT_EQ(wire.Say(kAck), Block(7, normal().Record(7)));
    EXPECT_EQ(wire.Say(kRecordsDone), "");
    // Any other frame ends the download; an ACK then belongs to nothing.
    EXPECT_EQ(wire.Say(std::string("\x01\x02\x04", 3)), kAck);
    // Only the first request is logged; the ACKs of a range are not logged as requests.
    EXPECT_EQ(sim.Records().Requests().size(), 1u);
}

TEST_F(Family1RecordsWire, TheEndOfTheMemoryIsDone) {
    // With capacity 8, record 7 is the last one.
    sim.Records().Backup().SetCapacity(8);
    EXPECT_EQ(wire.Say(Request(true, 7)), Block(7, sim.Records().Backup().Record(7)));
    EXPECT_EQ(wire.Say(kAck), kRecordsDone);
    // A request past the end gets DONE at once, with no block.
    EXPECT_EQ(wire.Say(Request(true, 9)), kRecordsDone);
    faults().loseEndDone = 1;
    // The one lost DONE leaves this request unanswered; the same request again gets DONE.
    EXPECT_EQ(wire.Say(Request(true, 8)), "");
    EXPECT_EQ(wire.Say(Request(true, 8)), kRecordsDone);
}

TEST_F(Family1RecordsWire, AnAllEmptyMemoryAnswersEmptyRecords) {
    normal().Clear();
    EXPECT_EQ(normal().UsedRecords(), 0u);
    // A cleared memory still answers with blocks of zeros, and the range goes on.
    EXPECT_EQ(wire.Say(Request(false, 0)), Block(0, Family1Record{}));
    EXPECT_EQ(wire.Say(kAck), Block(1, Family1Record{}));
    EXPECT_EQ(wire.Say(kRecordsDone), "");
}

// One row: a knob, the request and the ACKs after it, what the device says to each.
struct RecordFaultCase {
    // PrintTo and test::PrintedName use this to name each parameterised case.
    const char* name;
    std::function<void(Family1RecordFaults&)> knob;
    // Each step: "R" a request for record 20, "A" an ACK; with what comes back (records by
    // number, "!n" record n with a bad CRC, "#n" record n carrying number n + 2, "" nothing).
    std::vector<std::pair<char, std::string>> steps;
};
void PrintTo(const RecordFaultCase& c, std::ostream* os) { *os << c.name; }

class Family1RecordFaultTable : public Family1RecordsWire,
                                public ::testing::WithParamInterface<RecordFaultCase> {};

TEST_P(Family1RecordFaultTable, AnswersAsSet) {
    const RecordFaultCase& c = GetParam();
    c.knob(faults());
    for (const auto& [sent, expected] : c.steps) {
        SCOPED_TRACE(std::string(1, sent) + " -> " + expected);
        std::string want;
        if (!expected.empty()) {
            const bool bad = expected[0] == '!', shifted = expected[0] == '#';
            // substr(bad || shifted) skips one character when a marker is present. For "#20", n is
            // 20 and the block carries number 22 with the data of record 20.
            const auto n = static_cast<std::uint32_t>(std::stoul(expected.substr(bad || shifted)));
            want = Block(shifted ? n + 2 : n, normal().Record(n), bad);
        }
        // An "R" step always asks for record 20 of the normal memory.
        EXPECT_EQ(wire.Say(sent == 'R' ? Request(false, 20) : kAck), want);
    }
}

// LostAck: the first ACK after record 21 is ignored, so 21 is sent again before 22. LostAckTwice:
// two ACKs after record 20 bring 20 again each time. BadCrc: record 21 comes with a bad CRC, and a
// new request from 20 then runs cleanly. WrongNumber: the first two requests get record 20's data
// under number 22, and the third is right.
INSTANTIATE_TEST_SUITE_P(
    Knobs, Family1RecordFaultTable,
    ::testing::Values(RecordFaultCase{"LostAck",
                                      [](Family1RecordFaults& f) { f.loseAckAfterRecord = 21; },
                                      {{'R', "20"}, {'A', "21"}, {'A', "21"}, {'A', "22"}}},
                      RecordFaultCase{"LostAckTwice",
                                      [](Family1RecordFaults& f) {
                                          f.loseAckAfterRecord = 20;
                                          f.loseAckTimes = 2;
                                      },
                                      {{'R', "20"}, {'A', "20"}, {'A', "20"}, {'A', "21"}}},
                      RecordFaultCase{"BadCrc",
                                      [](Family1RecordFaults& f) { f.failRecord = 21; },
                                      {{'R', "20"}, {'A', "!21"}, {'R', "20"}, {'A', "21"}}},
                      RecordFaultCase{"WrongNumber",
                                      [](Family1RecordFaults& f) {
                                          f.failRecord = 20;
                                          f.failRecordTimes = 2;
                                          f.failure = Family1RecordFaults::Failure::WrongNumber;
                                      },
                                      {{'R', "#20"}, {'R', "#20"}, {'R', "20"}}}),
    test::PrintedName());

TEST_F(Family1RecordsWire, TheLinkDropsAtTheRecordAsked) {
    // Record 21 is sent, and the ACK that would bring record 22 drops the link instead.
    faults().dropLinkAtRecord = 22;
    EXPECT_EQ(wire.Say(Request(false, 21)), Block(21, normal().Record(21)));
    EXPECT_EQ(wire.Say(kAck), "");
    EXPECT_TRUE(sim.Disconnected());
    std::uint8_t buffer[8];
    // Once the link has dropped, a read on it returns -1.
    EXPECT_EQ(wire.link.Read(buffer), -1);
}

TEST_F(Family1RecordsWire, AnAckWithNoRecordWaitingIsAnError) {
    errorsExpected = true;
    // With capacity 200, a request for record 200 is past the end and gets DONE, so nothing is
    // left for the ACK.
    sim.Records().Normal().SetCapacity(200);
    EXPECT_EQ(wire.Say(Request(false, 200)), kRecordsDone);
    EXPECT_EQ(wire.Say(kAck), "");
    EXPECT_EQ(sim.Errors(), std::vector<std::string>{"ACK with no record waiting for it"});
}

}  // namespace
}  // namespace zel::sim
