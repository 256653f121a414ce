// The family 2 input channels in both directions against the simulated device: what a read
// makes of each kind of channel, what a write sends, the refusals before anything is sent,
// and a record-level round trip.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "model/ZelAlarms.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "tests/exchange/Family2World.h"

namespace zel::test {
namespace {

using sim::Family2Sim;
using DeviceSetup = std::function<void(Family2Sim&)>;

// Values go through FormatValue, so 60 shows as "60" in the expected texts.
std::string Number(double value) { return FormatValue(value); }

// A sensor as one line: driver, input, interval, warm-up, then its outputs.
std::string Describe(const TZelSensor& s) {
    // Only the first input is described, and it must exist; every sensor the table expects has
    // one.
    const TZelSensorInput& i = *s.Inputs->First();
    std::string text = s.Driver + " t=" + i.Terminal + " type=" + i.TerminalType +
                       " mode=" + i.TerminalMode + " baud=" + i.BaudRate +
                       " every=" + Number(s.NormalInterval);
    // Sensors without parameters, such as the E and P channels' in the table, show no " warm="
    // part at all.
    if (s.Parameters)
        text += " warm=" + TZelParameters::GetValue(s.Parameters->Child.get(), "WARM_UP");
    for (const TZelInternalOutput& o : s.Outputs->Items()) {
        text += " | " + o.Id + " " + o.Code + " " + o.Name + " [" + o.Unit + "] out=" + o.OutputId +
                " dec=" + std::to_string(o.Decimals) + " " + Number(o.LowBoundary) + ".." +
                Number(o.HighBoundary);
        // Each coefficient's value is followed by ';', so the values 0, 1, 0, 1, 0 read as "
        // coeff=0;1;0;1;0;".
        if (o.Parameters) {
            text += " coeff=";
            for (const TZelParameter& p : o.Parameters->Items()) text += p.Value + ";";
        }
    }
    return text;
}

// The lines sent for channel `code`: from its "CHLO" up to the next channel's first record.
Lines ChannelLines(const Lines& sent, const std::string& code) {
    Lines lines;
    bool in = false;
    for (const std::string& line : sent) {
        // The start is an exact match, so "CHLO A1" does not begin A10's lines. The "CHLO" line
        // itself is kept as the first.
        if (line == "CHLO " + code) {
            in = true;
        } else if (in && (line.starts_with("CHLO ") || line.starts_with("OULO ") ||
                          line.starts_with("CHAV "))) {
            // An output or average request also ends the block, so those records are never counted
            // with an input channel.
            break;
        }
        if (in) lines.push_back(line);
    }
    return lines;
}

Lines Records(const std::string& code, const std::vector<std::string>& commands) {
    Lines lines;
    // "INSP" requests and "INMO" carry no channel code and go in as given: Records("C1", {"CHLO",
    // "INSP 6,2"}) gives {"CHLO C1", "INSP 6,2"}.
    for (const std::string& c : commands)
        lines.push_back(c.starts_with("INSP") || c == "INMO" ? c : c + " " + code);
    return lines;
}

// These are the records read after the head of a channel that yields a sensor. Rows where the read
// stops early list their own shorter sequence instead of using With.
const std::vector<std::string> kTail = {"CHEX", "ALAC", "CHSC", "CHRE", "CHTR"};
std::vector<std::string> With(std::vector<std::string> head) {
    head.insert(head.end(), kTail.begin(), kTail.end());
    return head;
}

TEST(Zel717InputChannels, ReadTable) {
    struct Row {
        const char* name;
        DeviceSetup setup;
        std::string code;
        std::string sensor;  // empty: the channel makes no sensor
        Lines lines;
    };
    const auto none = [](Family2Sim&) {};
    const std::string coefficients = " coeff=0;1;0;1;0;";
    // A row's lines also show where the read stops for a skipped channel: "CHLO" alone for A3, or
    // "CHLO" and "CHTY" when the driver or output id is unknown.
    const Row rows[] = {
        {"A on 1,05: terminal 105, driver AM", none, "A2",
         "AM t=105 type=AIN mode=0 baud= every=60 warm=0 | 1 A2 Pressure [bar] out= dec=0 0..100" +
             coefficients,
         Records("A2", With({"CHLO", "CHTY", "CHTE", "CHIN", "CHCO"}))},
        {"A on 1,3: terminal 13, driver A", none, "A1",
         "A t=13 type=AIN mode=0 baud= every=60 warm=0 | 1 A1 Level [m] out= dec=0 0..100" +
             coefficients,
         Records("A1", With({"CHLO", "CHTY", "CHTE", "CHIN", "CHCO"}))},
        {"C on 6,12 type 2: terminal 62, CTTY, port 6,2", none, "C1",
         "CTTY t=62 type=TTY mode= baud=B9600 every=60 warm=0 | 12 C1 Wind [m/s] out= dec=0 "
         "0..100 | 13 C2 Gust [m/s] out= dec=0 0..100",
         Records("C1", With({"CHLO", "CHTY", "CHTE", "CHIN", "INSP 6,2"}))},
        {"second C output of the same sensor: no CHIN, no INSP", none, "C2",
         "CTTY t=62 type=TTY mode= baud=B9600 every=60 warm=0 | 12 C1 Wind [m/s] out= dec=0 "
         "0..100 | 13 C2 Gust [m/s] out= dec=0 0..100",
         Records("C2", With({"CHLO", "CHTY", "CHTE"}))},
        {"C below 60: CSSI",
         [](Family2Sim& d) {
             // C3 on "2,5" with type 1, plus a port 2,1 record at 19200, gives the CSSI sensor on
             // terminal 21 with output id 5.
             sim::family2::SetInputChannel(d.Store(), "C3", "2,5", "1", "Angle", "deg");
             d.Store().Set("INSP 2,1", "2,1,19200");
         },
         "C3",
         "CSSI t=21 type=SSI mode= baud=B19200 every=60 warm=0 | 5 C3 Angle [deg] out= dec=0 "
         "0..100",
         Records("C3", With({"CHLO", "CHTY", "CHTE", "CHIN", "INSP 2,1"}))},
        {"E on 1,7: output id 2", none, "E1",
         "E t=11 type=CNT mode= baud=B9600 every=60 | 2 E1 Flow [l/s] out= dec=0 0..100" +
             coefficients,
         Records("E1", With({"CHLO", "CHTY", "CHTE", "CHIN", "INSP 1,1", "CHCO"}))},
        {"E of type 3: driver E3",
         [](Family2Sim& d) {
             // Type 3 turns the E channel's driver into E3, and its port request becomes "INSP
             // 3,1".
             sim::family2::SetInputChannel(d.Store(), "E2", "3,4", "3", "Heat", "kWh");
         },
         "E2", "E3 t=31 type=CNT mode= baud=B9600 every=60 | 4 E2 Heat [kWh] out= dec=0 0..100",
         Records("E2", With({"CHLO", "CHTY", "CHTE", "CHIN", "INSP 3,1"}))},
        {"E on the modem's port 12: no sensor",
         [](Family2Sim& d) { sim::family2::SetInputChannel(d.Store(), "E2", "1,6", "2", "X", ""); },
         "E2", "", Records("E2", {"CHLO", "CHTY", "INMO"})},
        {"E on port 12 with the modem off keeps its sensor",
         [](Family2Sim& d) {
             // This is the row before's channel, but with INMO at 0 the read goes past "INMO" and
             // makes a sensor. Its record list stops at "CHRE" with no "CHTR".
             sim::family2::SetInputChannel(d.Store(), "E2", "1,6", "2", "X", "");
             d.Store().Set("INMO", "0");
         },
         "E2",
         "E t=12 type=CNT mode= baud=B9600 every=60 | 1 E2 X [] out= dec=0 0..100" + coefficients,
         Records("E2", {"CHLO", "CHTY", "INMO", "CHTE", "CHIN", "INSP 1,2", "CHCO", "CHEX", "ALAC",
                        "CHSC", "CHRE"})},
        {"P: no CHTY", none, "P1",
         "P t=31 type=PIN mode= baud= every=60 | 1 P1 Rain [mm] out= dec=0 0..100",
         Records("P1", With({"CHLO", "CHTE", "CHIN"}))},
        {"driver missing from the mask: skipped",
         [](Family2Sim& d) { sim::family2::SetInputChannel(d.Store(), "E2", "3,4", "7", "X", ""); },
         "E2", "", Records("E2", {"CHLO", "CHTY"})},
        {"output id the driver lacks: skipped",
         [](Family2Sim& d) {
             // Output id 15 is not one the driver has, so the read stops after "CHTY" and makes no
             // sensor.
             sim::family2::SetInputChannel(d.Store(), "C3", "2,15", "1", "X", "");
         },
         "C3", "", Records("C3", {"CHLO", "CHTY"})},
        {"cleared channel below a configured one: skipped",
         [](Family2Sim& d) { sim::family2::SetInputChannel(d.Store(), "A4", "1,4", "0", "X", ""); },
         "A3", "", Records("A3", {"CHLO"})},
        {"device texts of a single blank: tag from the code, no unit, no output id",
         [](Family2Sim& d) {
             // Each text field is a single blank: the tag falls back to the code D1 and the unit
             // stays empty.
             d.Store().Set("CHTE D1", "D1,\" \",\" \",\"\"");
             d.Store().Set("CHTY D1", "D1,1,\"D-7\"");
             d.Store().Set("CHIN D1", "D1,5,0");
             // The scale record's third number, 2, becomes the output's two decimals, as A1's does
             // in ReadLinks.
             d.Store().Set("CHSC D1", "D1,1,0,2,-1,1");
         },
         "D1", "D t=21 type=DIN mode=1 baud= every=1 | 1 D1 D1 [] out=D-7 dec=2 0..100",
         Records("D1", With({"CHLO", "CHTY", "CHTE", "CHIN"}))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        // Unlike the write tables, the setup runs before the read, because the stored records are
        // what the read must turn into sensors.
        row.setup(bench.device);
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        // ChannelOf gives the sensor and output holding `code`; the sensor is null when the read
        // made none.
        const auto [sensor, output] = ChannelOf(bench.doc, row.code);
        EXPECT_EQ(sensor ? Describe(*sensor) : std::string(), row.sensor);
        EXPECT_EQ(ChannelLines(bench.Sent(), row.code), row.lines);
        EXPECT_TRUE(bench.device.Errors().empty());
    }
}

TEST(Zel717InputChannels, ReadFailsOnAFieldThatMustBeANumber) {
    for (const auto& [code, terminal] : std::vector<std::pair<std::string, std::string>>{
             {"A3", "A3,x,1"}, {"C3", "C3,6x,2"}, {"E2", "E2,one,7"}}) {
        SCOPED_TRACE(code);
        Family2Bench bench;
        // A complete channel is stored first, and then only its "CHLO" record is replaced, so the
        // one malformed field ("x", "6x" or "one") is the only fault.
        sim::family2::SetInputChannel(bench.device.Store(), code, "1,1", "1", "X", "");
        bench.device.Store().Set("CHLO " + code, terminal);
        EXPECT_FALSE(bench.Read());
        EXPECT_TRUE(bench.doc.LastError.starts_with(Text("SYS_CONFIG_GET_FAILED")))
            << bench.doc.LastError;
        EXPECT_NE(bench.log.Raw().find("is not a whole number"), std::string::npos);
        // The processed log line is absent: the read ended at the bad field.
        EXPECT_FALSE(bench.log.Has("CONFIG data processed"));
    }
}

// Alarm, relays and the modem as one table of what the channel's records make.
TEST(Zel717InputChannels, ReadLinks) {
    Family2Bench bench;
    sim::RecordStore& store = bench.device.Store();
    // ALAC 65 is read as alarm mode 17; the write table's alarm row turns 17 back into 65.
    store.Set("ALAC A1", "A1,65");
    // Range 20 and 4 read as min 4 and max 16 (20 minus 4). The 2 is the decimals, and -5 and 50
    // become both low limits and both high limits.
    store.Set("CHSC A1", "A1,20,4,2,-5,50");
    store.Set("CHRE A1", "A1,P,5,Q,2,R,0,S,1");    // P1, P4, Q2; S1 has no definition
    store.Set("CHRE A2", "A2,P,257,Q,0,R,0,S,0");  // low byte 1: P1 again
    // A1 is linked over "S", the modem, with output id "9" and transmission time 60.
    store.Set("CHTR A1", "A1,\"9\",S,60");
    // A2 also links to the modem, but its 30 does not replace the 60 taken from A1.
    store.Set("CHTR A2", "A2,\"4\",S,30");
    store.Set("CHTR D1", "D1,\" \",S,0");   // not sent
    store.Set("CHTR P1", "P1,\" \",R,45");  // not "S"
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;

    const auto [a1, out1] = ChannelOf(bench.doc, "A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->Inputs->First()->MinRange, 4.0F);
    EXPECT_EQ(a1->Inputs->First()->MaxRange, 16.0F);
    EXPECT_EQ(out1->Decimals, 2);
    EXPECT_EQ(out1->OutputId, "9");
    ASSERT_TRUE(bench.doc.Alarms);
    const TZelAlarm& alarm = *bench.doc.Alarms->First();
    EXPECT_EQ(alarm.AlarmModes, 17);
    EXPECT_EQ(alarm.Driver, "1");
    EXPECT_EQ(alarm.Hysteresis, 1.0F);
    EXPECT_EQ(alarm.LowLowLimit, -5.0F);
    EXPECT_EQ(alarm.LowLimit, -5.0F);
    EXPECT_EQ(alarm.HighLimit, 50.0F);
    EXPECT_EQ(alarm.HighHighLimit, 50.0F);
    EXPECT_EQ(alarm.Inputs->First()->Input, "sensor.1.1");
    EXPECT_EQ(alarm.Inputs->First()->Id, "1");
    EXPECT_EQ(alarm.Next, nullptr);  // no other channel has an alarm

    std::map<std::string, std::vector<std::string>> links;
    // Actuators without inputs are left out, so the map holds only the relays and the modem that
    // the records link.
    for (const TZelActuator& a : bench.doc.Actuators->Items())
        if (a.Inputs)
            for (const TZelInternalInput& i : a.Inputs->Items())
                links[a.Driver].push_back(i.Id + "=" + i.Input);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"E", {"1=sensor.1.1", "2=sensor.2.1"}},
        {"P1", {"1=sensor.1.1", "2=sensor.2.1"}},
        {"P4", {"1=sensor.1.1"}},
        {"Q2", {"1=sensor.1.1"}},
    };
    EXPECT_EQ(links, expected);
    const TZelActuator& modem = ActuatorWithDriver(bench.doc, "E");
    EXPECT_EQ(TZelParameters::GetValue(modem.Parameters->Child.get(), "TRANSMISSION_TIME"), "60");
}

// Every line a write sends for the input channels after "SYSI" (modem, output and average
// channels left out).
Lines InputLines(const Lines& sent) {
    // Lines count only once "SYSI" has been seen. "SYSI" itself and the modem, output and average
    // lines are skipped, while "INSP" for ports other than 1,2 belongs to input channels and
    // stays.
    Lines kept;
    bool after = false;
    for (const std::string& line : sent) {
        if (line == "SYSI") after = true;
        const std::string command = line.substr(0, 4);
        if (!after || command == "SYSI" || command == "INMO" || command == "OULO" ||
            command == "OUTY" || command == "CHAV" || line.starts_with("INSP 1,2,"))
            continue;
        kept.push_back(line);
    }
    return kept;
}

// The lines after "CHLO code,..." up to the next channel.
Lines WrittenChannel(const Lines& sent, const std::string& code) {
    Lines lines;
    bool in = false;
    for (const std::string& line : InputLines(sent)) {
        // The ',' after the code keeps "CHLO A1," from matching "CHLO A10,".
        if (line.starts_with("CHLO " + code + ",")) {
            in = true;
        } else if (in && line.starts_with("CHLO ")) {
            break;
        }
        if (in) lines.push_back(line);
    }
    return lines;
}

TEST(Zel717InputChannels, WriteOfTheDefaultChannels) {
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    ASSERT_TRUE(bench.Write()) << bench.doc.LastError;
    // An analog channel is written as location, type, interval, texts, coefficients, extremes,
    // alarm, scale, the four relay masks one per line, then the transmission record. Terminal 105
    // goes out as "1,05".
    EXPECT_EQ(WrittenChannel(bench.Sent(), "A2"),
              (Lines{"CHLO A2,1,05", "CHTY A2,0,\" \"", "CHIN A2,0.000000,60",
                     "CHTE A2,\"Pressure\",\"bar\",\"\"",
                     "CHCO A2,0.000000,1.000000,0.000000,1.000000,0.000000",
                     "CHEX A2,0.000000,100.000000", "ALAC A2,0",
                     "CHSC A2,1.000000,0.000000,0,-99999,99999", "CHRE A2,P,0", "CHRE A2,Q,0",
                     "CHRE A2,R,0", "CHRE A2,S,0", "CHTR A2,\" \",S,0"}));
    // A C channel sends no "CHCO" and writes its scale as plain "1,0". Its port speed "INSP
    // 6,2,9600" goes between the scale and the relay masks.
    EXPECT_EQ(WrittenChannel(bench.Sent(), "C2"),
              (Lines{"CHLO C2,6,13", "CHTY C2,2,\" \"", "CHIN C2,0.000000,60",
                     "CHTE C2,\"Gust\",\"m/s\",\"\"", "CHEX C2,0.000000,100.000000", "ALAC C2,0",
                     "CHSC C2,1,0,0,-99999,99999", "INSP 6,2,9600", "CHRE C2,P,0", "CHRE C2,Q,0",
                     "CHRE C2,R,0", "CHRE C2,S,0", "CHTR C2,\" \",S,0"}));
    EXPECT_EQ(WrittenChannel(bench.Sent(), "E1").front(), "CHLO E1,1,7");
    EXPECT_EQ(WrittenChannel(bench.Sent(), "E1")[1], "CHTY E1,1,\" \"");
    // D1 has no "CHCO", so its scale is the seventh line, carrying the limits -0.01 and 1.01.
    EXPECT_EQ(WrittenChannel(bench.Sent(), "D1")[6], "CHSC D1,1,0,0,-0.01,1.01");
    // P1 has no "CHTY", so its "CHIN" is the second line.
    EXPECT_EQ(WrittenChannel(bench.Sent(), "P1")[0], "CHLO P1,3,1");
    EXPECT_EQ(WrittenChannel(bench.Sent(), "P1")[1], "CHIN P1,0,60");
    EXPECT_TRUE(bench.device.Errors().empty());
}

// A sensor of `driver` with one output coded `code` on `terminal`, as the read makes it.
TZelSensor& AddChannel(TZelConfigXml& doc, const std::string& driver, const std::string& code,
                       const std::string& terminal, const std::string& outputId = "1") {
    auto sensor = std::make_unique<TZelSensor>();
    // The id is one above the highest in the list, so it never repeats an existing sensor's id.
    sensor->Id = std::to_string(TZelXmlNode::MaxId(doc.Sensors->Child.get()) + 1);
    sensor->Driver = driver;
    sensor->NormalInterval = 60;
    auto input = std::make_unique<TZelSensorInput>();
    input->Id = "1";
    input->Terminal = terminal;
    sensor->Inputs = std::make_unique<TZelSensorInputs>();
    sensor->Inputs->Add(std::move(input));
    auto output = std::make_unique<TZelInternalOutput>();
    output->Id = outputId;
    output->Code = code;
    output->Name = code;
    sensor->Outputs = std::make_unique<TZelInternalOutputs>();
    sensor->Outputs->Add(std::move(output));
    // The returned reference points into the document, which now owns the sensor, so edits made
    // through it change the document.
    return *doc.Sensors->Add(std::move(sensor));
}

TZelInternalOutput& Output(TZelConfigXml& doc, const std::string& code) {
    // Both helpers dereference what ChannelOf finds, so `code` must name a channel the document
    // holds.
    return *ChannelOf(doc, code).second;
}
TZelSensor& Sensor(TZelConfigXml& doc, const std::string& code) {
    return *ChannelOf(doc, code).first;
}
void Link(std::unique_ptr<TZelInternalInputs>& inputs, const std::string& reference) {
    // The input list is created on first use. Each link takes the next id, so two links get "1"
    // and "2".
    if (!inputs) inputs = std::make_unique<TZelInternalInputs>();
    auto input = std::make_unique<TZelInternalInput>();
    input->Id = std::to_string(TZelXmlNode::MaxId(inputs->Child.get()) + 1);
    input->Input = reference;
    inputs->Add(std::move(input));
}

TEST(Zel717InputChannels, WriteTable) {
    using Edit = std::function<void(TZelConfigXml&)>;
    struct Row {
        const char* name;
        DeviceSetup setup;
        Edit edit;
        std::string code;  // the channel whose lines are compared; empty: every input line
        Lines lines;       // all of them, or those of `code` that `pick` names
        std::vector<std::size_t> pick;
    };
    const auto none = [](Family2Sim&) {};
    // In the first row the device holds A channels up to A8 while three are configured, so the
    // write clears A8 down to A4, highest first, before "CHLO A1,1,3".
    const Row rows[] = {
        {"a count of 8 with 3 configured clears A8 to A4 first",
         [](Family2Sim& d) { sim::family2::SetInputChannel(d.Store(), "A8", "2,2", "0", "X", ""); },
         [](TZelConfigXml& d) { AddChannel(d, "A", "A3", "15"); },
         "",
         {"CHLO A8,0,0", "CHLO A7,0,0", "CHLO A6,0,0", "CHLO A5,0,0", "CHLO A4,0,0", "CHLO A1,1,3"},
         {0, 1, 2, 3, 4, 5}},
        {"5 configured with a count of 4 clears nothing",
         [](Family2Sim& d) { sim::family2::SetInputChannel(d.Store(), "A4", "2,2", "0", "X", ""); },
         [](TZelConfigXml& d) {
             // Five channels are configured against a device count of 4, so no clearing line comes
             // before A1's.
             for (const char* code : {"A3", "A4", "A5"}) AddChannel(d, "A", code, "15");
         },
         "",
         {"CHLO A1,1,3"},
         {0}},
        {"terminal 61 of kind A",
         none,
         [](TZelConfigXml& d) { Sensor(d, "A1").Inputs->First()->Terminal = "61"; },
         "A1",
         {"CHLO A1,6,1"},
         {0}},
        {"terminal 2051 of kind A",
         none,
         [](TZelConfigXml& d) { Sensor(d, "A1").Inputs->First()->Terminal = "2051"; },
         "A1",
         {"CHLO A1,205,1"},
         {0}},
        {"C on 192 keeps port 19",
         [](Family2Sim& d) { d.Store().Set("INSP 19,2", "19,2,9600"); },
         [](TZelConfigXml& d) { Sensor(d, "C1").Inputs->First()->Terminal = "192"; },
         "C1",
         {"CHLO C1,19,12", "CHTY C1,2,\" \"", "INSP 19,2,9600"},
         {0, 1, 7}},
        {"A with mode and output id",
         none,
         [](TZelConfigXml& d) {
             // Mode 4 and output id "LV1" go out together in the type record: "CHTY A1,4,\"LV1\"".
             Sensor(d, "A1").Inputs->First()->TerminalMode = "4";
             Output(d, "A1").OutputId = "LV1";
         },
         "A1",
         {"CHTY A1,4,\"LV1\""},
         {1}},
        {"E3 sends its type",
         none,
         [](TZelConfigXml& d) { Sensor(d, "E1").Driver = "E3"; },
         "E1",
         {"CHTY E1,3,\" \""},
         {1}},
        {"no WARM_UP among the sensor's parameters",
         none,
         [](TZelConfigXml& d) { Sensor(d, "A1").Parameters->First()->Id = "OTHER"; },
         "A1",
         {"CHIN A1,0,60"},
         {2}},
        {"WARM_UP written with ',' goes with '.'",
         none,
         [](TZelConfigXml& d) { Sensor(d, "A1").Parameters->First()->Value = "2,5"; },
         "A1",
         {"CHIN A1,2.500000,60"},
         {2}},
        {"coefficients: missing ones and one that is not a number",
         none,
         [](TZelConfigXml& d) {
             // COEFF_1 "1,5" is written as 1.500000. The missing COEFF_2, COEFF_3 and COEFF_5 go
             // out as a bare 0, and COEFF_4, which is not a number, as 1.000000.
             auto& p = Output(d, "A1").Parameters;
             p = std::make_unique<TZelParameters>();
             p->Add(std::make_unique<TZelParameter>("COEFF_1", "1,5"));
             p->Add(std::make_unique<TZelParameter>("COEFF_4", "many"));
         },
         "A1",
         {"CHCO A1,1.500000,0,0,1.000000,0"},
         {4}},
        {"alarm: mode 65 and its outer limits",
         none,
         [](TZelConfigXml& d) {
             d.Alarms = std::make_unique<TZelAlarms>();
             auto unlinked = std::make_unique<TZelAlarm>();  // passed over
             unlinked->Id = "1";
             d.Alarms->Add(std::move(unlinked));
             // Modes 17 and 8 are written as ALAC 65. The scale record takes LowLowLimit and
             // HighHighLimit, while LowLimit -1 and HighLimit 9 appear nowhere.
             auto alarm = std::make_unique<TZelAlarm>();
             alarm->Id = "2";
             alarm->AlarmModes = 17 | 8;  // 8 is not a device bit
             alarm->LowLowLimit = -2.5F;
             alarm->LowLimit = -1;
             alarm->HighLimit = 9;
             alarm->HighHighLimit = 12;
             Link(alarm->Inputs, "sensor.1.1");
             d.Alarms->Add(std::move(alarm));
         },
         "A1",
         {"ALAC A1,65", "CHSC A1,1.000000,0.000000,0,-2.500000,12.000000"},
         {6, 7}},
        {"analog range 4 to 20",
         none,
         [](TZelConfigXml& d) {
             // Min 4 and max 16 are written as scale "20.000000,4.000000": the first number is min
             // plus max, the inverse of the read in ReadLinks.
             Sensor(d, "A1").Inputs->First()->MinRange = 4;
             Sensor(d, "A1").Inputs->First()->MaxRange = 16;
         },
         "A1",
         {"CHSC A1,20.000000,4.000000,0,-99999,99999"},
         {7}},
        {"relay masks",
         none,
         [](TZelConfigXml& d) {
             // Relays P1 and P4 both link A1, giving P mask 5, and Q2 gives Q mask 2. The added
             // "E" actuator leaves A1's transmission record in the unlinked form with a quoted
             // blank.
             for (const char* driver : {"P1", "P4", "Q2", "E"}) {
                 auto relay = std::make_unique<TZelActuator>();
                 relay->Id = std::to_string(TZelXmlNode::MaxId(d.Actuators->Child.get()) + 1);
                 relay->Driver = driver;
                 Link(relay->Inputs, "sensor.1.1");
                 d.Actuators->Add(std::move(relay));
             }
         },
         "A1",
         {"CHRE A1,P,5", "CHRE A1,Q,2", "CHRE A1,R,0", "CHRE A1,S,0", "CHTR A1,\" \",S,0"},
         {8, 9, 10, 11, 12}},
        {"linked to the modem",
         none,
         [](TZelConfigXml& d) {
             // When the modem links A1 with time 90, the record carries an unquoted blank id and
             // that time: "CHTR A1, ,S,90".
             TZelActuator& modem = ActuatorWithDriver(d, "E");
             Link(modem.Inputs, "sensor.1.1");
             SetActuatorParameter(modem, "TRANSMISSION_TIME", "90");
         },
         "A1",
         {"CHTR A1, ,S,90"},
         {12}},
        {"linked to the modem with an output id",
         none,
         [](TZelConfigXml& d) {
             TZelActuator& modem = ActuatorWithDriver(d, "E");
             Link(modem.Inputs, "sensor.1.1");
             // With output id "9", the modem link writes "CHTR A1,9,S,0".
             Output(d, "A1").OutputId = "9";
         },
         "A1",
         {"CHTR A1,9,S,0"},
         {12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        // This is applied before the read, so the document the rows edit already reflects it.
        SendNothingOverTheModem(bench.device.Store());
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        // The device setup runs after the read, so the first row's A8 is on the device but not in
        // the document. That gap is what makes the write clear A8 to A4.
        row.setup(bench.device);
        row.edit(bench.doc);
        EXPECT_TRUE(bench.Write()) << bench.doc.LastError;
        const Lines all =
            row.code.empty() ? InputLines(bench.Sent()) : WrittenChannel(bench.Sent(), row.code);
        Lines picked;
        // An index past the end picks "none", so a missing line fails the comparison instead of
        // reading out of range.
        for (const std::size_t at : row.pick) picked.push_back(at < all.size() ? all[at] : "none");
        EXPECT_EQ(picked, row.lines);
        EXPECT_TRUE(bench.device.Errors().empty());
    }
}

TEST(Zel717InputChannels, RefusedWritesSendNothing) {
    // The refusals' texts with what they name: the keys' own texts carry no place for them.
    const ScopedTextLookup texts([](std::string_view key) {
        if (key == "VALUE_SPLITS_VALUE") return std::string("%s splits at %s");
        if (key == "VALUE_HOLDS_CONTROL_CHARACTER") return std::string("%s holds control %s");
        // Any other key maps to itself, so Text(key) gives the key's own name and the expected
        // errors can be written out in full.
        return std::string(key);
    });
    using Edit = std::function<void(TZelConfigXml&)>;
    struct Row {
        const char* name;
        Edit edit;
        std::string error;
    };
    // The first four rows fail on the channel list: a gap in a kind's codes, or a channel whose
    // terminal is empty or whose input is missing.
    const Row rows[] = {
        {"codes A1, A2, A4", [](TZelConfigXml& d) { AddChannel(d, "A", "A4", "15"); },
         Text("CODE_NBRS_NOT_IN_SEQUENCE")},
        {"a P channel missing below another", [](TZelConfigXml& d) { Output(d, "P1").Code = "P2"; },
         Text("CODE_NBRS_NOT_IN_SEQUENCE")},
        {"empty terminal",
         [](TZelConfigXml& d) { Sensor(d, "D1").Inputs->First()->Terminal.clear(); },
         Text("INPUT_CHANNEL_WITHOUT_TERMINAL") + "\nD1"},
        {"no sensor input", [](TZelConfigXml& d) { Sensor(d, "C1").Inputs.reset(); },
         Text("INPUT_CHANNEL_WITHOUT_TERMINAL") + "\nC1"},
        // Named by the item, the field and the character: the device would take a '"' as a
        // quote and a ',' as the value's end.
        {"tag with a double quote", [](TZelConfigXml& d) { Output(d, "A1").Name = "5\" pipe"; },
         "SYS_CONFIG_UPDATE_FAILED\nA1, TAG_NAME splits at '\"'"},
        {"unit with a comma", [](TZelConfigXml& d) { Output(d, "E1").Unit = "l,s"; },
         "SYS_CONFIG_UPDATE_FAILED\nE1, UNIT splits at ','"},
        // Named where it would end the line: the output id goes out with the channel's type.
        {"output id with a line end", [](TZelConfigXml& d) { Output(d, "A1").OutputId = "a\rb"; },
         "SYS_CONFIG_UPDATE_FAILED\nA1, OUTPUT_IDENTIFIER holds control CR (0x0D)"},
        // It goes to every channel the modem sends: named as the modem's, as the mask names
        // both.
        {"transmission time with a quote",
         [](TZelConfigXml& d) {
             // A quote in the modem's transmission time is refused, because that value goes into
             // each linked channel's transmission record.
             SetActuatorParameter(ActuatorWithDriver(d, "E"), "TRANSMISSION_TIME", "6\"0");
         },
         "SYS_CONFIG_UPDATE_FAILED\nModem, Transmission time splits at '\"'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        SendNothingOverTheModem(bench.device.Store());
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        row.edit(bench.doc);
        EXPECT_FALSE(bench.Write({}, false));
        EXPECT_EQ(bench.doc.LastError, row.error);
        // Only "SYID" is sent: the write is refused before any record goes to the device.
        EXPECT_EQ(bench.Sent(), Lines{"SYID"});
    }
}

// A device whose channel records are not in the form the program writes: the first write
// changes only what the forms say, and from then on a read and a write keep every field.
TEST(Zel717InputChannels, RecordRoundTrip) {
    Family2Bench bench;
    sim::RecordStore& store = bench.device.Store();
    SendNothingOverTheModem(store);
    store.Set("CHTE A1", "A1,\"Level\",\"m\",\"note\"");  // field 3 goes back empty
    store.Set("CHSC C1", "C1,5,2,1,-99999,99999");        // scale of non-A goes back 1,0
    store.Set("CHEX D1", "D1,0,1");                       // numbers in "%f" form
    // The interval record "1.5" is written back as "1.500000".
    store.Set("CHIN A1", "A1,1.5,30");
    store.Set("CHCO E1", "E1,1,2,3,4,5");
    // ALAC 65 and the relay masks 5 and 2 come back unchanged, so they are absent from the
    // expected changes.
    store.Set("ALAC A2", "A2,65");
    store.Set("CHSC A2", "A2,20,4,1,-5,50");
    store.Set("CHRE A2", "A2,P,5,Q,2,R,0,S,0");
    // The quoted id "7" goes back unquoted: "P1,7,S,120".
    store.Set("CHTR P1", "P1,\"7\",S,120");
    // The type record with output id "DX" is written back exactly as stored.
    store.Set("CHTY D1", "D1,1,\"DX\"");
    const sim::RecordStore::Map s0 = store.All();
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    ASSERT_TRUE(bench.Write()) << bench.doc.LastError;
    const sim::RecordStore::Map s1 = store.All();
    const std::map<std::string, std::string> expected = {
        {"CHTE A1", "A1,\"Level\",\"m\",\"\""},
        {"CHSC C1", "C1,1,0,1,-99999,99999"},
        {"CHEX D1", "D1,0.000000,1.000000"},
        {"CHIN A1", "A1,1.500000,30"},
        {"CHCO E1", "E1,1.000000,2.000000,3.000000,4.000000,5.000000"},
        {"CHSC A2", "A2,20.000000,4.000000,1,-5.000000,50.000000"},
        {"CHTR P1", "P1,7,S,120"},
    };
    // The first write changes exactly these seven records, and every other stored record stays as
    // it was.
    EXPECT_EQ(ChangedRecords(s0, s1), expected);

    // The document saved after the first write must come out the same from a second read.
    const std::string firstRead = bench.Saved();
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    EXPECT_EQ(bench.Saved(), firstRead);
    ASSERT_TRUE(bench.Write()) << bench.doc.LastError;
    // The second write leaves every record exactly as the first write left it.
    EXPECT_EQ(store.All(), s1);
    EXPECT_TRUE(bench.device.Errors().empty());
}

}  // namespace
}  // namespace zel::test
