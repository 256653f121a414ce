/*
 * Checks the bytes WriteConfiguration070 produces from a document: the header, the system section,
 * the item records, the attribute and output tables, and the analog entries. Each test builds a
 * document in the Family4World fixture and calls Write. It then reads single fields back with
 * Whole, Real and DeviceText at the offsets given by the layout and field tables. The cases cover
 * unit conversions, clamping of out-of-range numbers, defaults for missing or unreadable values,
 * identifier assignment, and the LOG and CMD actuators, which fill system fields instead of
 * records. A last case checks that writing leaves the document unchanged.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "exchange/ImageFields.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family4World.h"

namespace zel {
namespace {

using test::AddActuator;
using test::AddActuatorOutput;
using test::AddAlarm;
using test::AddGroup;
using test::AddInput;
using test::AddOutput;
using test::AddParameter;
using test::AddSensor;
using test::AddSensorInput;
using Bytes = std::vector<std::uint8_t>;

const ImageLayout070 kLayout = kStandardLayout070;

// A field of a written image, read with the plain field readers at the place the table names.
std::int64_t Whole(const Bytes& image, std::size_t base, const Field070& field) {
    // Flags are single bytes like U8, and the other whole-number types use their own widths in
    // little-endian order. Any other type records a test failure and returns 0.
    const std::size_t at = base + field.Offset;
    switch (field.Type) {
        case FieldType070::U8:
        case FieldType070::Flag:
            return *ReadU8(image, at);
        case FieldType070::I16:
            return *ReadI16(image, at, ByteOrder::Little);
        case FieldType070::I32:
            return *ReadI32(image, at, ByteOrder::Little);
        case FieldType070::U32:
            return *ReadU32(image, at, ByteOrder::Little);
        default:
            ADD_FAILURE() << "not a whole-number field";
            return 0;
    }
}
float Real(const Bytes& image, std::size_t base, const Field070& field) {
    return *ReadF32(image, base + field.Offset, ByteOrder::Little);
}
// Text up to the first zero byte, or the whole field width when the field has no zero byte.
std::string DeviceText(const Bytes& image, std::size_t base, const Field070& field) {
    const auto* start = image.data() + base + field.Offset;
    return std::string(start, std::find(start, start + field.Width, 0));
}
// Record r starts at its table's offset plus r record sizes.
std::size_t ItemAt(int r) { return kLayout.ItemOffset + kItemRecordSize070 * r; }
std::size_t AttributeAt(int r) { return kLayout.AttributeOffset + kAttributeRecordSize070 * r; }
std::size_t OutputAt(int r) { return kLayout.OutputOffset + kOutputRecordSize070 * r; }

class WriteEncoding070 : public ::testing::Test, public test::Family4World {
protected:
    // Every test starts from an identified document holding an empty SYSCFG group, which sys
    // points to.
    WriteEncoding070() {
        EXPECT_TRUE(Identify(doc));
        sys = AddGroup(doc.Parameters, "SYSCFG");
    }

    // The written image; fails the test when the write is refused.
    Bytes Write() {
        ConfigurationImage070 image;
        EXPECT_TRUE(WriteConfiguration070(doc, ProgramXml, kLayout, image, Log())) << doc.LastError;
        EXPECT_EQ(doc.LastError, "");
        // Keeps the image's TimeOffset so tests can compare it with the TZ field.
        timeOffset = image.TimeOffset;
        return image.Bytes;
    }
    std::int64_t System(const Bytes& image, const Field070& field) {
        return Whole(image, kLayout.SystemOffset, field);
    }
    std::int64_t Parameter(const Bytes& image, const char* path) {
        // Finds the field by its parameter path in the system row table.
        return System(image, FindSystemRow070(path)->Field);
    }

    TZelParameter* sys = nullptr;
    // Starts at -999 so a check shows whether Write set it.
    std::int32_t timeOffset = -999;
};

TEST_F(WriteEncoding070, HeaderNameAndTimeZone) {
    // Each two-byte UTF-8 sequence becomes one device byte, which makes 32 bytes. The 32-byte name
    // field keeps a closing zero, so only the first converted byte is written.
    doc.Name = std::string(30, 'x') + "\xC3\xA9\xC3\xA9";  // 30 + 2 device bytes: one is cut
    const struct {
        const char* tz;
        std::int64_t field;
    } cases[] = {{"5.5", 22}, {"-3.75", -15}, {"x", 0}, {"5,5", 22}, {"1e12", 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        // Replaces TZ in each case rather than adding a second one.
        sys->Parameters.reset();
        AddParameter(sys->Parameters, "TZ", c.tz);
        const Bytes image = Write();
        ASSERT_EQ(image.size(), kLayout.ImageSize);
        EXPECT_EQ(Parameter(image, "SYSCFG/TZ"), c.field);
        EXPECT_EQ(timeOffset, c.field);
        // In every case the header gets tag 107 and version 1.5.
        EXPECT_EQ(Whole(image, 0, header070::TypeTag), 107);
        EXPECT_EQ(Whole(image, 0, header070::Major), 1);
        EXPECT_EQ(Whole(image, 0, header070::Minor), 5);
        EXPECT_EQ(DeviceText(image, kLayout.SystemOffset, system070::Name),
                  std::string(30, 'x').append("\xE9"));
    }
    EXPECT_TRUE(Logged("SYSTEM parameters assembled"));
    EXPECT_TRUE(Logged("SYSTEM drivers assembled"));

    // Without "SYSCFG" the time zone is 0 and so is the offset.
    TZelXmlNode::RemoveById("SYSCFG", doc.Parameters->Child);
    // Setting -1 first proves that Write itself reports 0.
    timeOffset = -1;
    EXPECT_EQ(Parameter(Write(), "SYSCFG/TZ"), 0);
    EXPECT_EQ(timeOffset, 0);
}

TEST_F(WriteEncoding070, GroupDefaultsAndTheFixedSyncInterval) {
    AddParameter(sys->Parameters, "SUMMER_TIME", "2.5");  // no whole number: 0
    // 7 is written as 1, since flag fields hold only 0 or 1.
    AddParameter(sys->Parameters, "MODEM_ALWAYS_ON", "7");
    TZelParameter* commset = AddGroup(doc.Parameters, "COMMSET");
    TZelParameter* alarm = AddGroup(commset->Parameters, "ALARM");
    // An empty ALARM_SENDING takes the default 3, while an explicit 0 is kept.
    AddParameter(alarm->Parameters, "ALARM_SENDING", "");
    AddParameter(alarm->Parameters, "SYS_ALARMS", "0");
    TZelParameter* deployment = AddGroup(doc.Parameters, "DEPLOYMENT");
    // The empty year falls back to 2000, and the given hour still counts.
    AddParameter(deployment->Parameters, "DEP_Y", "");
    AddParameter(deployment->Parameters, "DEP_H", "13");
    Bytes image = Write();
    EXPECT_EQ(Parameter(image, "SYSCFG/SUMMER_TIME"), 0);
    EXPECT_EQ(Parameter(image, "SYSCFG/MODEM_ALWAYS_ON"), 1);
    EXPECT_EQ(Parameter(image, "COMMSET/ALARM/ALARM_SENDING"), 3);
    EXPECT_EQ(Parameter(image, "COMMSET/ALARM/SYS_ALARMS"), 0);
    EXPECT_EQ(Parameter(image, "DEPLOYMENT"), 946684800 + 13 * 3600);  // 2000-01-01 13:00
    EXPECT_EQ(Parameter(image, "TIMESYNC/NTPTIME"), 0);                // no "TIMESYNC"

    AddGroup(doc.Parameters, "TIMESYNC");  // without members: still nothing
    EXPECT_EQ(Parameter(Write(), "TIMESYNC/NTPTIME"), 0);
    TZelParameter* sync =
        static_cast<TZelParameter*>(TZelXmlNode::FindById(doc.Parameters->Child.get(), "TIMESYNC"));
    // Once NTPTIME is present, the field gets the fixed value 345600 instead of the hour
    // requested. PORT is copied as given.
    AddParameter(sync->Parameters, "NTPTIME", "01:00:00");
    AddParameter(sync->Parameters, "PORT", "123");
    image = Write();
    EXPECT_EQ(Parameter(image, "TIMESYNC/NTPTIME"), 345600);
    EXPECT_EQ(Parameter(image, "TIMESYNC/PORT"), 123);
}

TEST_F(WriteEncoding070, SensorRecordsIdentifiersAndIntervals) {
    // Intervals are stored in quarters: 60 × 4 = 240 and 10 × 4 = 40. Where the alarm interval
    // equals the normal one, the test expects 0.
    AddSensor(doc, "5", "2", 60, 60);
    AddSensor(doc, "3", "5", 60, 10);
    // A non-numeric id takes the next identifier, 6 after the highest 5. The actuators are
    // numbered after the sensors as 7 and 8, and NextItemId is one past the last.
    AddSensor(doc, "x", "5", 0.3F, 0);
    AddActuator(doc, "1", "12", "display");
    AddActuator(doc, "1", "11", "data");
    const Bytes image = Write();
    EXPECT_EQ(System(image, system070::ItemCount), 5);
    EXPECT_EQ(System(image, system070::NextItemId), 9);
    const std::int64_t ids[] = {5, 3, 6, 7, 8};
    const std::int64_t kinds[] = {1, 1, 1, 0, 0};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(Whole(image, ItemAt(r), item070::Id), ids[r]) << r;
        EXPECT_EQ(Whole(image, ItemAt(r), item070::Kind), kinds[r]) << r;
    }
    EXPECT_EQ(Whole(image, ItemAt(0), item070::NormalInterval), 240);
    EXPECT_EQ(Whole(image, ItemAt(0), item070::AlarmInterval), 0);
    EXPECT_EQ(Whole(image, ItemAt(1), item070::AlarmInterval), 40);
    EXPECT_EQ(Whole(image, ItemAt(2), item070::NormalInterval), 1);  // 1.2 cut
    EXPECT_EQ(Whole(image, ItemAt(2), item070::Driver), 5);
    EXPECT_EQ(Whole(image, ItemAt(2), item070::Terminal), -1);  // no input
    EXPECT_EQ(Whole(image, ItemAt(3), item070::Terminal), 0);   // no output
    EXPECT_EQ(Whole(image, ItemAt(3), item070::NormalInterval), 240);
    EXPECT_EQ(Whole(image, ItemAt(3), item070::AlarmInterval), 60);
}

TEST_F(WriteEncoding070, ParametersAndAttributes) {
    // Numbered parameters go to the attribute table with their number minus one, owned by the
    // item's written identifier. POWER, WARMUP and INDEPENDENTLOG go into the item record instead.
    TZelSensor* probe = AddSensor(doc, "4", "2");
    AddParameter(probe->Parameters, "1", "-7");
    // Clamped to 2147483647.
    AddParameter(probe->Parameters, "2", "99999999999");
    AddParameter(probe->Parameters, "POWER", "2");
    AddParameter(probe->Parameters, "10", "12");
    AddParameter(probe->Parameters, "0", "5");  // no parameter number: passed over
    AddParameter(probe->Parameters, "WARMUP", "1.3");
    AddParameter(probe->Parameters, "INDEPENDENTLOG", "1");
    // The transponder's id 9 is not kept; it is written as 5, the next identifier after sensor 4.
    TZelActuator* transponder = AddActuator(doc, "9", "10", "transponder");
    AddParameter(transponder->Parameters, "POWER", "1");
    AddParameter(transponder->Parameters, "INDEPENDENTLOG", "1");  // sensors only
    AddParameter(transponder->Parameters, "3", "33");
    const Bytes image = Write();
    EXPECT_EQ(System(image, system070::AttributeCount), 4);
    const std::int64_t expected[][3] = {{0, 4, -7}, {1, 4, 2147483647}, {9, 4, 12}, {2, 5, 33}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Whole(image, AttributeAt(r), attribute070::Number), expected[r][0]);
        EXPECT_EQ(Whole(image, AttributeAt(r), attribute070::Owner), expected[r][1]);
        EXPECT_EQ(Whole(image, AttributeAt(r), attribute070::Value), expected[r][2]);
    }
    // POWER 2 sets only the second power flag and POWER 1 only the first. WARMUP is 1.3 × 4 = 5.2,
    // cut to 5.
    EXPECT_EQ(Whole(image, ItemAt(0), item070::PowerOne), 0);
    EXPECT_EQ(Whole(image, ItemAt(0), item070::PowerTwo), 1);
    EXPECT_EQ(Whole(image, ItemAt(0), item070::WarmUp), 5);
    EXPECT_EQ(Whole(image, ItemAt(0), item070::IndependentLog), 1);
    EXPECT_EQ(Whole(image, ItemAt(1), item070::PowerOne), 1);
    EXPECT_EQ(Whole(image, ItemAt(1), item070::PowerTwo), 0);
    EXPECT_EQ(Whole(image, ItemAt(1), item070::IndependentLog), 0);
}

TEST_F(WriteEncoding070, InputsAnalogEntriesAddressesAndRates) {
    // Analog terminals 4 and 2 get full entries with ranges, initial value and calibration flag.
    TZelSensorInput* four = AddSensorInput(*AddSensor(doc, "1", "1"), "1", "AIN", "4", "1");
    four->MinRange = -5;
    four->MaxRange = 5;
    four->InitialValue = 1.5F;
    four->AutoCalibration = true;
    TZelSensorInput* two = AddSensorInput(*AddSensor(doc, "2", "1"), "1", "AIN", "2", "0");
    two->MinRange = 4;
    two->MaxRange = 20;
    TZelSensorInput* seven = AddSensorInput(*AddSensor(doc, "3", "1"), "1", "AIN", "7");
    seven->MinRange = 1;
    // Letters before the rate are passed over in either case, as with "B9600" here and "b19200"
    // below.
    seven->BaudRate = "B9600";
    TZelSensorInput* sdi = AddSensorInput(*AddSensor(doc, "4", "2"), "1", "SDI", "8", "4");
    sdi->Address = "\xC3\xA9";
    TZelSensorInput* bus = AddSensorInput(*AddSensor(doc, "5", "4"), "1", "COMPORT", "10", "2");
    bus->Address = "17";
    bus->BaudRate = "b19200";
    TZelActuator* transponder = AddActuator(doc, "1", "10", "transponder");
    AddActuatorOutput(*transponder, "1", "", "11")->BaudRate = "FAST";
    const Bytes image = Write();
    const std::size_t system = kLayout.SystemOffset;
    // The entries for terminals 4 and 2 sit 928 and 992 bytes into the system section.
    EXPECT_FLOAT_EQ(Real(image, system + 928, analog070::MinRange), -5);
    EXPECT_FLOAT_EQ(Real(image, system + 928, analog070::MaxRange), 5);
    EXPECT_FLOAT_EQ(Real(image, system + 928, analog070::InitialValue), 1.5F);
    EXPECT_EQ(Whole(image, system + 928, analog070::AutoCalibration), 1);
    EXPECT_FLOAT_EQ(Real(image, system + 992, analog070::MinRange), 4);
    EXPECT_FLOAT_EQ(Real(image, system + 992, analog070::MaxRange), 20);
    EXPECT_EQ(Whole(image, system + 992, analog070::AutoCalibration), 0);
    // Terminal 7 has no entry: only its rate is stored.
    EXPECT_EQ(Whole(image, ItemAt(2), item070::Terminal), 7);
    EXPECT_EQ(Whole(image, ItemAt(2), item070::BaudRate), 9600);
    EXPECT_EQ(Whole(image, ItemAt(0), item070::TerminalMode), 1);
    EXPECT_EQ(Whole(image, ItemAt(3), item070::Address), -23);  // 0xE9 as a signed byte
    EXPECT_EQ(Whole(image, ItemAt(4), item070::Address), 17);
    EXPECT_EQ(Whole(image, ItemAt(4), item070::BaudRate), 19200);
    EXPECT_EQ(Whole(image, ItemAt(4), item070::Terminal), 10);
    EXPECT_EQ(Whole(image, ItemAt(5), item070::Terminal), 11);
    EXPECT_EQ(Whole(image, ItemAt(5), item070::BaudRate), 0);  // "fast" is no number
    // Terminals without an analog input keep zero in their entries.
    for (int t : {0, 1, 3, 5})
        EXPECT_FLOAT_EQ(Real(image, system + *AnalogEntryOffset070(t), analog070::MaxRange), 0);
}

TEST_F(WriteEncoding070, OutputsAlarmsAndTheirMarks) {
    TZelSensor* meter = AddSensor(doc, "12", "4");
    // A zero factor is written as 1, and 40000 decimals are clamped to 32767, the int16 maximum.
    TZelInternalOutput* flow = AddOutput(*meter, "3", "Flow", "FL", "m3/h", 40000);
    flow->Factor = 0;
    flow->Offset = -2;
    AddOutput(*meter, "1", "Total", "TOT", "m3", 1)->Factor = 0.5F;
    // Sensor "x" takes identifier 13, one past the highest 12, and its output's owner is written
    // as that number.
    TZelSensor* other = AddSensor(doc, "x", "5");
    AddOutput(*other, "1", "Count");
    // LOG fills the system log fields rather than an item record: 600 × 4 = 2400, and an alarm
    // interval equal to the normal one gives 0. Its inputs mark the outputs they name as logged.
    TZelActuator* log = AddActuator(doc, "20", "LOG", "log");
    log->NormalInterval = 600;
    log->AlarmInterval = 600;
    AddInput(*log, "1", "sensor.12.3");
    // The input names the sensor by its document id "x", yet it marks the output of the renumbered
    // sensor.
    AddInput(*log, "2", "sensor.x.1");
    TZelActuator* relay = AddActuator(doc, "21", "11", "data");  // any type marks byte 95
    AddInput(*relay, "1", "sensor.12.1");
    // CMD fills the command fields. The interval is 300 × 4 = 1200, and WAKE_TIME 2.5 becomes 600,
    // which is 240 times its value.
    TZelActuator* command = AddActuator(doc, "22", "CMD", "data");
    command->NormalInterval = 300;
    AddInput(*command, "1", "sensor.nothing.1");  // not used by the image
    AddParameter(command->Parameters, "WAKE_TIME", "2.5");
    AddParameter(command->Parameters, "CHECK_TIME", "7.6");
    TZelAlarm* alarm = AddAlarm(doc, "0", "sensor.12.1");
    alarm->AlarmModes = 2 | 64 | 4 | 128;  // bits the record has no flag for are not kept
    // Clamped to -32768, the int16 minimum. The limits and hysteresis checked below are the values
    // AddAlarm leaves.
    alarm->AlarmDelay = -40000;

    const Bytes image = Write();
    EXPECT_EQ(System(image, system070::OutputCount), 3);
    EXPECT_EQ(System(image, system070::ItemCount), 3);  // "LOG" and "CMD" are no records
    EXPECT_EQ(System(image, system070::LogInterval), 2400);
    EXPECT_EQ(System(image, system070::AlarmLogInterval), 0);
    EXPECT_EQ(System(image, system070::CommandChannel), 1);
    EXPECT_EQ(System(image, system070::CommandInterval), 1200);
    EXPECT_EQ(System(image, system070::WakeTime), 600);
    EXPECT_EQ(System(image, system070::CheckTime), 30);  // 30.4 quarters, nearest

    EXPECT_EQ(Whole(image, OutputAt(0), output070::Id), 3);
    EXPECT_EQ(Whole(image, OutputAt(0), output070::Owner), 12);
    EXPECT_EQ(DeviceText(image, OutputAt(0), output070::TagName), "Flow");
    EXPECT_EQ(DeviceText(image, OutputAt(0), output070::Code), "FL");
    EXPECT_EQ(DeviceText(image, OutputAt(0), output070::Unit), "m3/h");
    EXPECT_EQ(Whole(image, OutputAt(0), output070::Decimals), 32767);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(0), output070::Factor), 1);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(0), output070::Offset), -2);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(1), output070::Factor), 0.5F);
    EXPECT_EQ(Whole(image, OutputAt(2), output070::Owner), 13);  // "x" took the next identifier

    // Rows are outputs 0 to 2. Flow and Count are logged, and Total is transponded and carries the
    // alarm's mode-2 and mode-64 flags.
    const struct {
        Field070 flag;
        int values[3];
    } marks[] = {{output070::Logged, {1, 0, 1}},      {output070::Transponded, {0, 1, 0}},
                 {output070::AlarmMode2, {0, 1, 0}},  {output070::AlarmMode1, {0, 0, 0}},
                 {output070::AlarmMode64, {0, 1, 0}}, {output070::AlarmMode8, {0, 0, 0}}};
    for (const auto& m : marks)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Whole(image, OutputAt(r), m.flag), m.values[r]) << m.flag.Offset << " " << r;
    EXPECT_FLOAT_EQ(Real(image, OutputAt(1), output070::LowLowLimit), -2);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(1), output070::LowLimit), -1);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(1), output070::HighLimit), 1);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(1), output070::HighHighLimit), 2.5F);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(1), output070::Hysteresis), 0.25F);
    EXPECT_EQ(Whole(image, OutputAt(1), output070::AlarmDelay), -32768);
    EXPECT_FLOAT_EQ(Real(image, OutputAt(0), output070::HighLimit), 0);  // no alarm
}

TEST_F(WriteEncoding070, SixteenItemsFitWithLogAndCommand) {
    // Ten sensors and six displays fill 16 records. LOG and CMD take none, so the count stays 16.
    for (int i = 0; i < 10; ++i) AddSensor(doc, std::to_string(i), "5");
    for (int i = 0; i < 6; ++i) AddActuator(doc, std::to_string(i), "12", "display");
    AddActuator(doc, "6", "LOG", "log");
    AddActuator(doc, "7", "CMD", "data");
    EXPECT_EQ(System(Write(), system070::ItemCount), 16);
}

TEST_F(WriteEncoding070, TheDocumentIsNotChanged) {
    // Values the image alters, such as the zero factor, stay as they were in the document, whose
    // XML text is compared before and after.
    TZelSensor* meter = AddSensor(doc, "12", "4");
    AddOutput(*meter, "3", "Flow")->Factor = 0;
    AddAlarm(doc, "7", "sensor.12.3");
    const std::string before = test::XmlOf(doc);
    Write();
    EXPECT_EQ(test::XmlOf(doc), before);
}

}  // namespace
}  // namespace zel
