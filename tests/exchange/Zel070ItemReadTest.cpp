/*
 * Tests how the reader turns the item, attribute and output records of a configuration image into
 * the document's sensors, data outputs, alarms and log columns. Each test builds on the standard
 * configuration image with the builder helpers and sets the record counts with Counts. It then
 * reads the image into the fixture's document, or into a local target when looping over cases, and
 * checks the result. The fixture's lookups find sensors and data outputs by id in the document
 * read, and tests use a null result to show that a record was dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family4World.h"

namespace zel {
namespace {

using test::AttributeRecord;
using test::ConfigImage;
using test::Counts;
using test::DataOutputRecord;
using test::Find;
using test::Ids;
using test::Image070Builder;
using test::InputReferences;
using test::OutputRecord;
using test::ParameterTexts;
using test::SensorRecord;
using Strings = std::vector<std::string>;

// The drivers of the data outputs, in order.
Strings Drivers(const std::unique_ptr<TZelActuators>& list) {
    Strings drivers;
    // A null list gives an empty vector, so two documents without data outputs still compare
    // equal.
    if (list)
        for (const TZelActuator& item : list->Items()) drivers.push_back(item.Driver);
    return drivers;
}

class ItemRead070 : public ::testing::Test, public test::Family4World {
protected:
    // Callers treat a null result as a sensor the reader dropped or never made.
    TZelSensor* Sensor(const std::string& id) { return Find(doc.Sensors, id); }
    TZelActuator* DataOutput(const std::string& id) { return Find(doc.Actuators, id); }
    TZelSensorInput* Input(const std::string& sensor) {
        TZelSensor* s = Sensor(sensor);
        // Null when the sensor is missing or has no input list; otherwise its first input, the
        // only one these tests check.
        return s != nullptr && s->Inputs ? s->Inputs->First() : nullptr;
    }
};

TEST_F(ItemRead070, SensorRecordFields) {
    Image070Builder image = ConfigImage();
    // SensorRecord(image, record, id, driver): record 0 becomes sensor "5" with driver 2; the name
    // item is written but the reader leaves Name empty.
    SensorRecord(image, 0, 5, 2)
        .Item(0, item070::Name, "not read back")
        .Item(0, item070::NormalInterval, 2400)
        .Item(0, item070::AlarmInterval, 1)
        .Item(0, item070::WarmUp, 10)
        .Item(0, item070::PowerTwo, 1)
        .Item(0, item070::IndependentLog, 1)
        .Item(0, item070::Terminal, 8)
        .Item(0, item070::TerminalMode, 1)
        .Item(0, item070::Address, 17)
        .Item(0, item070::BaudRate, 1200);
    // Driver 5 gives no inputs and no parameters, so the power and terminal items of this record
    // leave no trace.
    SensorRecord(image, 1, 6, 5).Item(1, item070::PowerOne, 1).Item(1, item070::Terminal, -1);
    SensorRecord(image, 2, 7, 1).Item(2, item070::PowerOne, 1).Item(2, item070::PowerTwo, 1);
    // Counts(image, items, attributes, outputs): the three item records and no attribute or output
    // records are read.
    Counts(image, 3, 0, 0);
    ASSERT_TRUE(Read(image)) << doc.LastError;
    EXPECT_EQ(Ids(doc.Sensors), (Strings{"5", "6", "7"}));

    const TZelSensor* probe = Sensor("5");
    EXPECT_EQ(probe->Name, "");
    EXPECT_EQ(probe->Driver, "2");
    // Intervals read as a quarter of the stored value: 2400 reads as 600, 1 as 0.25, and a warm-up
    // of 10 as WARMUP=2.5.
    EXPECT_FLOAT_EQ(probe->NormalInterval, 600);
    EXPECT_FLOAT_EQ(probe->AlarmInterval, 0.25F);
    // PowerTwo alone gives POWER=2, and the parameters come in the order POWER, WARMUP,
    // INDEPENDENTLOG.
    EXPECT_EQ(ParameterTexts(probe->Parameters),
              (Strings{"POWER=2", "WARMUP=2.5", "INDEPENDENTLOG=1"}));
    const TZelSensorInput* input = Input("5");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->Id, "1");
    EXPECT_EQ(input->Name, "");
    // Terminal, mode and address come back as decimal text.
    EXPECT_EQ(input->Terminal, "8");
    EXPECT_EQ(input->TerminalMode, "1");
    EXPECT_EQ(input->Protocol, "");
    EXPECT_EQ(input->Address, "17");
    EXPECT_EQ(input->BaudRate, "");  // only serial ports carry a rate

    // A driver without input definitions and without parameters.
    EXPECT_FALSE(Sensor("6")->Inputs);
    EXPECT_FALSE(Sensor("6")->Parameters);
    // Both power bytes set: the first one wins.
    EXPECT_EQ(ParameterTexts(Sensor("7")->Parameters), (Strings{"POWER=1", "WARMUP=0"}));
}

TEST_F(ItemRead070, AnalogRangesByTerminal) {
    // Terminals 0 to 5 have analog settings, and every one is filled below; on terminal 7 the
    // input is still AIN but every range value must read as zero.
    const struct {
        int terminal;
        bool ranged;
    } cases[] = {{0, true}, {2, true}, {4, true}, {5, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        TZelConfigXml target;
        Image070Builder image = ConfigImage();
        SensorRecord(image, 0, 1, 1).Item(0, item070::Terminal, c.terminal);
        for (int t = 0; t <= 5; ++t) {
            // Each terminal gets its own values so a value taken from the wrong terminal shows:
            // terminal 2 gets range -3 to 12, initial value 1 and no auto-calibration.
            image.Analog(t, analog070::MinRange, -1.0 - t)
                .Analog(t, analog070::MaxRange, 10.0 + t)
                .Analog(t, analog070::InitialValue, 0.5 * t)
                .Analog(t, analog070::AutoCalibration, t % 2);
        }
        Counts(image, 1, 0, 0);
        ASSERT_TRUE(Read(target, image.Bytes())) << target.LastError;
        const TZelSensorInput* input = target.Sensors->First()->Inputs->First();
        EXPECT_EQ(input->TerminalType, "AIN");
        const int t = c.terminal;
        EXPECT_FLOAT_EQ(input->MinRange, c.ranged ? -1.0F - t : 0.0F);
        EXPECT_FLOAT_EQ(input->MaxRange, c.ranged ? 10.0F + t : 0.0F);
        EXPECT_FLOAT_EQ(input->InitialValue, c.ranged ? 0.5F * t : 0.0F);
        EXPECT_EQ(input->AutoCalibration, c.ranged && t % 2 == 1);
    }
}

TEST_F(ItemRead070, Sdi12AddressesDependOnTheDriversProtocols) {
    Image070Builder image = ConfigImage();
    // Drivers 2 and 3 get the same mode and address items; only driver 2 yields the SDI12 protocol
    // and an address. Here 0x31 is the character '1', read as the address "1".
    SensorRecord(image, 0, 1, 2).Item(0, item070::TerminalMode, 4).Item(0, item070::Address, 0x31);
    SensorRecord(image, 1, 2, 3).Item(1, item070::TerminalMode, 4).Item(1, item070::Address, 0x31);
    SensorRecord(image, 2, 3, 2).Item(2, item070::TerminalMode, 4).Item(2, item070::Address, 0);
    // Only the low byte of 0x1E9 becomes the address character.
    SensorRecord(image, 3, 4, 2).Item(3, item070::TerminalMode, 4).Item(3, item070::Address, 0x1E9);
    Counts(image, 4, 0, 0);
    ASSERT_TRUE(Read(image)) << doc.LastError;
    EXPECT_EQ(Input("1")->Protocol, "SDI12");
    EXPECT_EQ(Input("1")->Address, "1");
    EXPECT_EQ(Input("2")->Protocol, "");
    EXPECT_EQ(Input("2")->Address, "");
    EXPECT_EQ(Input("3")->Protocol, "SDI12");
    EXPECT_EQ(Input("3")->Address, "");          // no NUL character in the file
    EXPECT_EQ(Input("4")->Address, "\xC3\xA9");  // low byte 0xE9 in Windows-1252
}

TEST_F(ItemRead070, SerialPortBaudRates) {
    const struct {
        std::int64_t rate;
        const char* id;
    } cases[] = {{19200, "B19200"}, {9600, "B9600"}, {4800, ""}, {0, "FAST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        TZelConfigXml target;
        Image070Builder image = ConfigImage();
        SensorRecord(image, 0, 1, 4).Item(0, item070::BaudRate, c.rate);
        // Driver 10 is a transponder; no output record is transponded into it, so the reader drops
        // it.
        DataOutputRecord(image, 1, 2, 10).Item(1, item070::BaudRate, c.rate);
        Counts(image, 2, 0, 0);
        ASSERT_TRUE(Read(target, image.Bytes())) << target.LastError;
        EXPECT_EQ(target.Sensors->First()->Inputs->First()->BaudRate, c.id);
        // The transponder got no input and goes.
        EXPECT_EQ(Ids(target.Actuators), (Strings{}));
    }
    Image070Builder image = ConfigImage();
    // Driver 11 reads as a data output of type data, whose terminal item makes one DOUT port with
    // id 1.
    DataOutputRecord(image, 0, 2, 11)
        .Item(0, item070::BaudRate, 9600)
        .Item(0, item070::Terminal, 1);
    // Driver 12 keeps the data output but gives it no outputs and no parameters.
    DataOutputRecord(image, 1, 3, 12);
    Counts(image, 2, 0, 0);
    ASSERT_TRUE(Read(image));
    const TZelActuator* relay = DataOutput("2");
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->Type, "data");
    const TZelActuatorOutput* port = relay->Outputs->First();
    EXPECT_EQ(port->Id, "1");
    EXPECT_EQ(port->TerminalType, "DOUT");
    EXPECT_EQ(port->Terminal, "1");
    EXPECT_EQ(port->BaudRate, "");  // not a serial port
    EXPECT_FALSE(DataOutput("3")->Outputs);
    EXPECT_FALSE(DataOutput("3")->Parameters);
}

TEST_F(ItemRead070, UnknownDriversDropTheirRecordsWithTheirAttributesAndOutputs) {
    Image070Builder image = ConfigImage();
    // Driver 99 is unknown: sensor 1 and data output 3 are dropped, along with attribute record 0
    // and output record 0, which point at sensor 1.
    SensorRecord(image, 0, 1, 99);
    SensorRecord(image, 1, 2, 4);
    DataOutputRecord(image, 2, 3, 99);
    // Record 3 is written by hand with kind 7; no sensor or data output with id 4 comes out of it,
    // and output record 2 aimed at it is lost.
    image.Item(3, item070::Kind, 7).Item(3, item070::Id, 4).Item(3, item070::Driver, 4);
    // AttributeRecord(image, record, index, target id, value): the parameter name is index plus
    // one, so index 0 with value 22 on sensor 2 reads as "1=22".
    AttributeRecord(image, 0, 0, 1, 11);
    AttributeRecord(image, 1, 0, 2, 22);
    AttributeRecord(image, 2, 0, 3, 33);
    // Target 9 matches no record, so this attribute is dropped.
    AttributeRecord(image, 3, 0, 9, 99);
    OutputRecord(image, 0, 1, 1);
    OutputRecord(image, 1, 1, 2);
    OutputRecord(image, 2, 2, 4);
    Counts(image, 4, 4, 3);
    ASSERT_TRUE(Read(image));
    EXPECT_EQ(Ids(doc.Sensors), (Strings{"2"}));
    EXPECT_EQ(Ids(doc.Actuators), (Strings{}));
    EXPECT_EQ(ParameterTexts(Sensor("2")->Parameters), (Strings{"POWER=0", "1=22"}));
    EXPECT_EQ(Ids(Sensor("2")->Outputs), (Strings{"1"}));
}

// A count above the table is cut to its size (17 item records read as 16, 65 attribute or output
// records as 64), and a negative count reads as none.
TEST_F(ItemRead070, CountsAreBoundedByTheTables) {
    const struct {
        int count;
        std::size_t read;
    } cases[] = {{17, 16}, {-1, 0}};
    const struct {
        int count;
        std::size_t read;
    } records[] = {{65, 64}, {-5, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TZelConfigXml target;
        Image070Builder image = ConfigImage();
        for (int r = 0; r < kItemRecords070; ++r) SensorRecord(image, r, r, 4);
        // Attribute record r has index r and targets sensor 0, so sensor 0 gets one numbered
        // parameter per record read, besides POWER.
        for (int r = 0; r < kAttributeRecords070; ++r) AttributeRecord(image, r, r, 0, r);
        // Output record r gives sensor 0 an output with id r.
        for (int r = 0; r < kOutputRecords070; ++r) OutputRecord(image, r, r, 0);
        Counts(image, cases[i].count, records[i].count, records[i].count);
        ASSERT_TRUE(Read(target, image.Bytes()));
        EXPECT_EQ(test::Ids(target.Sensors).size(), cases[i].read);
        // In the negative case no sensor is read, so first is null and both expected sizes are
        // zero.
        const TZelSensor* first = Find(target.Sensors, "0");
        EXPECT_EQ(first != nullptr && first->Outputs ? Ids(first->Outputs).size() : 0u,
                  records[i].read);
        EXPECT_EQ(first != nullptr ? ParameterTexts(first->Parameters).size() : 0u,
                  records[i].read == 0 ? 0u : records[i].read + 1);  // with "POWER"
    }
}

TEST_F(ItemRead070, AttributesGoToTheSensorFirstThenToTheDataOutput) {
    Image070Builder image = ConfigImage();
    SensorRecord(image, 0, 4, 5);
    DataOutputRecord(image, 1, 4, 10);
    DataOutputRecord(image, 2, 5, 10);
    // Id 4 names both sensor 4 and data output 4; the sensor takes the attribute.
    AttributeRecord(image, 0, 0, 4, -7);
    // Index 9 on data output 5 reads as parameter "10".
    AttributeRecord(image, 1, 9, 5, 300);
    // OutputRecord(image, record, output id, sensor id): output 1 of sensor 4 is transponded, so
    // it becomes input 1 of the transponder.
    OutputRecord(image, 0, 1, 4).Output(0, output070::Transponded, 1);
    Counts(image, 3, 2, 1);
    ASSERT_TRUE(Read(image));
    EXPECT_EQ(ParameterTexts(Sensor("4")->Parameters), (Strings{"1=-7"}));
    // The first transponder got no input and goes; the last one is the transponder.
    EXPECT_EQ(Ids(doc.Actuators), (Strings{"5"}));
    EXPECT_EQ(ParameterTexts(DataOutput("5")->Parameters),
              (Strings{"POWER=0", "WARMUP=0", "10=300"}));
    EXPECT_EQ(InputReferences(DataOutput("5")), (Strings{"1:sensor.4.1"}));
}

// Two transponders and no output record flagged for either: both go at the first read, so
// that writing the document back and reading it again gives the same document.
TEST_F(ItemRead070, EveryTransponderWithoutInputsGoesAtTheFirstRead) {
    Image070Builder image = ConfigImage();
    SensorRecord(image, 0, 1, 4);
    DataOutputRecord(image, 1, 2, 10);
    DataOutputRecord(image, 2, 3, 11);
    DataOutputRecord(image, 3, 4, 10);
    // Only the Logged flag is set, so the log gets the one input and neither transponder gets any.
    OutputRecord(image, 0, 1, 1).Output(0, output070::Logged, 1);
    Counts(image, 4, 0, 1);
    ASSERT_TRUE(Read(image)) << doc.LastError;
    // The relay (driver 11) and "LOG" stay; neither transponder does.
    EXPECT_EQ(Ids(doc.Actuators), (Strings{"3", "5"}));
    // LOG takes id 5, one above the highest record id, 4.
    EXPECT_EQ(DataOutput("5")->Driver, "LOG");

    // Written back and read again: the same data outputs (the image renumbers their ids), and
    // nothing changes any more.
    ConfigurationImage070 written;
    // The second read is compared by drivers because writing renumbers data-output ids; the second
    // write must then match the first byte for byte.
    ASSERT_TRUE(WriteConfiguration070(doc, ProgramXml, kStandardLayout070, written))
        << doc.LastError;
    TZelConfigXml again;
    ASSERT_TRUE(Read(again, written.Bytes)) << again.LastError;
    EXPECT_EQ(Drivers(again.Actuators), Drivers(doc.Actuators));
    ConfigurationImage070 rewritten;
    ASSERT_TRUE(WriteConfiguration070(again, ProgramXml, kStandardLayout070, rewritten))
        << again.LastError;
    EXPECT_EQ(rewritten.Bytes, written.Bytes);
}

TEST_F(ItemRead070, OutputRecordsAlarmsAndTheirInputs) {
    Image070Builder image = ConfigImage();
    SensorRecord(image, 0, 3, 4);
    DataOutputRecord(image, 1, 7, 10);
    DataOutputRecord(image, 2, 4, 11);
    // A 32-character tag name is kept whole.
    OutputRecord(image, 0, 1, 3)
        .Output(0, output070::Code, "FL")
        .Output(0, output070::TagName, std::string(32, 'T'))
        .Output(0, output070::Unit, "m3/h")
        .Output(0, output070::Decimals, 2)
        .Output(0, output070::Factor, 2.5)
        .Output(0, output070::Offset, -1.0)
        .Output(0, output070::AlarmMode1, 1)
        .Output(0, output070::AlarmMode64, 1)
        .Output(0, output070::LowLowLimit, -2.0)
        .Output(0, output070::LowLimit, -1.0)
        .Output(0, output070::HighLimit, 1.0)
        .Output(0, output070::HighHighLimit, 2.0)
        .Output(0, output070::Hysteresis, 0.25)
        .Output(0, output070::AlarmDelay, -30)
        .Output(0, output070::Logged, 1);
    // Output 2 is only transponded: it feeds transponder 7 and makes no alarm.
    OutputRecord(image, 1, 2, 3).Output(1, output070::Transponded, 1);
    OutputRecord(image, 2, 5, 99).Output(2, output070::AlarmMode2, 1);  // no such sensor
    // Output 9 is logged and transponded, so it becomes input 2 of both the log and transponder 7;
    // its alarm bits 2 and 8 give AlarmModes 10.
    OutputRecord(image, 3, 9, 3)
        .Output(3, output070::AlarmMode2, 1)
        .Output(3, output070::AlarmMode8, 1)
        .Output(3, output070::Logged, 1)
        .Output(3, output070::Transponded, 1);
    // The log's intervals read as a quarter of these system items: 2400 as 600 and 240 as 60.
    image.System(system070::LogInterval, 2400).System(system070::AlarmLogInterval, 240);
    Counts(image, 3, 0, 4);
    ASSERT_TRUE(Read(image));

    const TZelSensor* meter = Sensor("3");
    // Outputs keep the record order under their sensor.
    EXPECT_EQ(Ids(meter->Outputs), (Strings{"1", "2", "9"}));
    const TZelInternalOutput* flow = meter->Outputs->First();
    EXPECT_EQ(flow->Code, "FL");
    EXPECT_EQ(flow->Name, std::string(32, 'T'));
    EXPECT_EQ(flow->Unit, "m3/h");
    EXPECT_EQ(flow->Decimals, 2);
    EXPECT_FLOAT_EQ(flow->Factor, 2.5F);
    EXPECT_FLOAT_EQ(flow->Offset, -1.0F);
    EXPECT_FLOAT_EQ(Find(meter->Outputs, "2")->Factor, 1.0F);  // 0 stands for 1
    EXPECT_EQ(Find(meter->Outputs, "2")->OutputId, "");

    // Alarm ids are the records' positions; record 2 names no sensor and makes none.
    EXPECT_EQ(Ids(doc.Alarms), (Strings{"0", "3"}));
    const TZelAlarm* first = Find(doc.Alarms, "0");
    EXPECT_EQ(first->Driver, "1");
    // AlarmMode1 and AlarmMode64 add up to 65.
    EXPECT_EQ(first->AlarmModes, 65);
    EXPECT_FLOAT_EQ(first->LowLowLimit, -2);
    EXPECT_FLOAT_EQ(first->LowLimit, -1);
    EXPECT_FLOAT_EQ(first->HighLimit, 1);
    EXPECT_FLOAT_EQ(first->HighHighLimit, 2);
    EXPECT_FLOAT_EQ(first->Hysteresis, 0.25F);
    EXPECT_EQ(first->AlarmDelay, -30);
    EXPECT_EQ(InputReferences(first), (Strings{"1:sensor.3.1"}));
    EXPECT_EQ(Find(doc.Alarms, "3")->AlarmModes, 10);

    // Data outputs of the records, then "LOG" numbered after the highest id.
    EXPECT_EQ(Ids(doc.Actuators), (Strings{"7", "4", "8"}));
    const TZelActuator* log = DataOutput("8");
    EXPECT_EQ(log->Driver, "LOG");
    EXPECT_EQ(log->Type, "log");
    EXPECT_FLOAT_EQ(log->NormalInterval, 600);
    EXPECT_FLOAT_EQ(log->AlarmInterval, 60);
    EXPECT_EQ(InputReferences(log), (Strings{"1:sensor.3.1", "2:sensor.3.9"}));
    EXPECT_EQ(InputReferences(DataOutput("7")), (Strings{"1:sensor.3.2", "2:sensor.3.9"}));
    // Data output 4 has driver 11, so the transponded outputs do not reach it.
    EXPECT_EQ(InputReferences(DataOutput("4")), (Strings{}));  // not a transponder
}

TEST_F(ItemRead070, CommandChannelAndAnEmptyLogWithoutRecords) {
    Image070Builder image = ConfigImage();
    // The flag makes a CMD data output: CommandInterval 1200 reads as NormalInterval 300, and the
    // expected texts show WakeTime 600 as 2.5 and CheckTime 30 as 7.5.
    image.System(system070::CommandChannel, 1)
        .System(system070::CommandInterval, 1200)
        .System(system070::WakeTime, 600)
        .System(system070::CheckTime, 30);
    ASSERT_TRUE(Read(image));
    EXPECT_FALSE(doc.Sensors);
    ASSERT_EQ(Ids(doc.Actuators), (Strings{"2"}));  // "LOG" (id 1) had no input and went
    const TZelActuator* command = DataOutput("2");
    EXPECT_EQ(command->Driver, "CMD");
    EXPECT_EQ(command->Type, "data");
    EXPECT_FLOAT_EQ(command->NormalInterval, 300);
    EXPECT_FLOAT_EQ(command->AlarmInterval, 0);
    EXPECT_EQ(ParameterTexts(command->Parameters), (Strings{"WAKE_TIME=2.5", "CHECK_TIME=7.5"}));
    EXPECT_TRUE(Logged("SYSTEM drivers processed"));

    // Without the flag there is no command channel, and an empty actuator list stays.
    TZelConfigXml plain;
    // The standard image alone leaves the actuator list present but empty, and makes no alarm
    // list.
    ASSERT_TRUE(Read(plain, ConfigImage().Bytes()));
    ASSERT_TRUE(plain.Actuators);
    EXPECT_EQ(Ids(plain.Actuators), (Strings{}));
    EXPECT_FALSE(plain.Alarms);
}

TEST_F(ItemRead070, LogColumnsOfTheUsedOutputRecords) {
    Image070Builder image = ConfigImage();
    for (int r = 0; r < kOutputRecords070; ++r) {
        // Each record points at missing sensor 77, yet still yields a log column of its code, tag
        // name and unit.
        OutputRecord(image, r, r, 77)  // no such sensor: still a column
            .Output(r, output070::Code, "C" + std::to_string(r))
            .Output(r, output070::TagName, "Tag " + std::to_string(r))
            .Output(r, output070::Unit, "u");
    }
    Counts(image, 0, 0, 65);
    // The stale entry must be replaced, not kept, by the read.
    LogColumns070 columns{{"stale", "", ""}};
    ASSERT_TRUE(Read(image, &columns));
    // The output count of 65 is cut to the table's 64.
    ASSERT_EQ(columns.size(), 64u);
    EXPECT_EQ(columns[0], (LogColumn070{"C0", "Tag 0", "u"}));
    EXPECT_EQ(columns[63], (LogColumn070{"C63", "Tag 63", "u"}));

    // The same column vector, read again with two output records, shrinks to two.
    Counts(image, 0, 0, 2);
    TZelConfigXml other;
    ASSERT_TRUE(Read(other, image.Bytes(), &columns));
    EXPECT_EQ(columns.size(), 2u);
}

}  // namespace
}  // namespace zel
