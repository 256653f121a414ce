// Reading and writing every configuration item, with the family-dependent write rules.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/XmlDom.h"
#include "tests/model/ConfigTestUtil.h"
#include "tests/sim/GlobalsGuard.h"

namespace {

using zel::test::CanonicalFile;
using zel::test::CanonicalText;
using zel::test::FixturePath;

// Reads a fixture straight into a document (no catalogue needed) and makes it the current one.
class ConfigItemsTest : public ::testing::Test {
protected:
    // Reads the first "zelconfig" element found, then calls SetDeviceType with the type and
    // version just read, so the tests can check the family through DeviceFamily.
    void ReadFixture(const std::string& name) {
        zel::XmlDocument document;
        ASSERT_TRUE(document.Load(FixturePath(name)));
        auto roots = document.GetElementsByTagName("zelconfig");
        ASSERT_FALSE(roots.empty());
        config_.Read(roots.front());
        config_.SetDeviceType(config_.DeviceType, config_.Major, config_.Minor);
    }

    // Writes the whole document, in the canonical form that is compared with CanonicalFile.
    std::string Written() const {
        zel::XmlDocument document;
        EXPECT_TRUE(config_.Write(document, document.DocumentNode()));
        return CanonicalText(document.SaveToString());
    }

    // Writes one item under a scratch root and returns its canonical form.
    static std::string WriteItem(const TZelXmlNode& item) {
        zel::XmlDocument document;
        zel::XmlNode root = document.DocumentNode().AppendElement("root");
        EXPECT_TRUE(item.Write(document, root));
        return CanonicalText(document.SaveToString());
    }

    template <class T>
    static std::unique_ptr<T> ReadItem(const std::string& xml) {
        zel::XmlDocument document;
        EXPECT_TRUE(document.LoadFromString(xml));
        auto item = std::make_unique<T>();
        item->Read(document.DocumentElement());
        return item;
    }

    zel::sim::GlobalsGuard globals_;
    TZelConfigXml config_;
    // Each test starts with config_ as the current document. Item writing depends on it.
    void SetUp() override { ConfigXml = &config_; }
};

TEST_F(ConfigItemsTest, EveryItemKindReadsAndWritesBackUnchanged) {
    ReadFixture("config_full.xml");
    EXPECT_EQ(config_.DeviceFamily, 2);
    const std::string expected = CanonicalFile(FixturePath("config_full.xml"));
    // Makes sure the fixture holds the second alarm, so that the comparison covers it.
    ASSERT_NE(expected.find("alarm id=\"2\""), std::string::npos);
    EXPECT_EQ(Written(), expected);
}

TEST_F(ConfigItemsTest, Family4FileKeepsFactorAndOffset) {
    ReadFixture("config_family4.xml");
    EXPECT_EQ(config_.DeviceFamily, 4);
    EXPECT_EQ(Written(), CanonicalFile(FixturePath("config_family4.xml")));
}

TEST_F(ConfigItemsTest, FieldsOfTheFullFixture) {
    ReadFixture("config_full.xml");
    EXPECT_EQ(config_.Id, "7");
    EXPECT_EQ(config_.Name, "Pump station North");
    EXPECT_EQ(config_.DeviceType, "ZEL717");
    EXPECT_EQ(config_.Major, 1);
    EXPECT_EQ(config_.Minor, 2);

    ASSERT_TRUE(config_.Parameters);
    TZelParameter* commset = static_cast<TZelParameter*>(
        TZelXmlNode::FindById(config_.Parameters->Child.get(), "commset"));
    ASSERT_NE(commset, nullptr);
    ASSERT_TRUE(commset->Parameters);
    auto* gprs = static_cast<TZelParameter*>(commset->Parameters->First());
    ASSERT_TRUE(gprs->Parameters);
    EXPECT_EQ(TZelParameters::GetValue(gprs->Parameters->Child.get(), "user"), "pump & co <north>");
    // PIN is read as an empty value.
    EXPECT_EQ(TZelParameters::GetValue(config_.Parameters->Child.get(), "PIN"), "");

    ASSERT_TRUE(config_.Hardware);
    EXPECT_EQ(config_.Hardware->Id, "HW717");
    EXPECT_EQ(TZelXmlNode::FindById(config_.Hardware->Child.get(), "rs485")->Name, "RS-485 board");

    TZelSensor* sensor = config_.Sensors->First();
    EXPECT_EQ(sensor->Driver, "A");
    EXPECT_FLOAT_EQ(sensor->NormalInterval, 60);
    EXPECT_FLOAT_EQ(sensor->AlarmInterval, 10);
    TZelSensorInput* input = sensor->Inputs->First();
    EXPECT_TRUE(input->IsAnalog());
    EXPECT_FLOAT_EQ(input->MinRange, 4);
    EXPECT_FLOAT_EQ(input->MaxRange, 20);
    EXPECT_FLOAT_EQ(input->InitialValue, 0);  // no calibration in the file: off
    EXPECT_FALSE(input->AutoCalibration);
    TZelInternalOutput* output = sensor->Outputs->First();
    EXPECT_EQ(output->Code, "A1");
    EXPECT_EQ(output->Decimals, 2);
    EXPECT_FLOAT_EQ(output->Factor, 1.0F);
    EXPECT_FLOAT_EQ(output->HighBoundary, 10.5F);
    EXPECT_EQ(TZelParameters::GetValue(output->Parameters->Child.get(), "SCALE"), "1.5");

    // Items of one list are chained through Next, so the second sensor is the first one's Next.
    auto* modbus = static_cast<TZelSensor*>(sensor->Next.get());
    TZelSensorInput* bus = modbus->Inputs->First();
    EXPECT_EQ(bus->Protocol, "MODBUS");
    EXPECT_EQ(bus->Address, "17");
    EXPECT_FALSE(bus->IsAnalog());

    TZelCalculation* average = config_.Calculations->First();
    EXPECT_EQ(average->Type, "middle");
    EXPECT_FLOAT_EQ(average->CalculationInterval, 600);
    EXPECT_EQ(average->Inputs->First()->Input, "sensor.1.1");

    TZelActuator* analog = config_.Actuators->First();
    TZelActuatorOutput* aout = analog->Outputs->First();
    EXPECT_EQ(aout->TerminalType, "AOUT");
    EXPECT_FLOAT_EQ(aout->MaxRange, 20);

    TZelAlarm* alarm = config_.Alarms->First();
    EXPECT_FLOAT_EQ(alarm->LowLowLimit, -10);
    EXPECT_FLOAT_EQ(alarm->Hysteresis, 0.5F);
    EXPECT_EQ(alarm->AlarmDelay, 5);
    EXPECT_EQ(alarm->AlarmModes, 3);
    auto* second = static_cast<TZelAlarm*>(alarm->Next.get());
    EXPECT_EQ(second->Inputs->First()->Input, "calculation.1.1");
}

// Which number attributes an output writes, by the family of the current document.
TEST_F(ConfigItemsTest, OutputNumbersFollowTheCurrentFamily) {
    struct Case {
        const char* deviceType;
        float factor, offset, low, high;
        const char* expected;
    };
    // Under ZEL93II, ZEL6912 and ZEL62, an output writes neither pair. ZEL717 writes the
    // boundaries, but not when both are 0. ZEL8140 with both boundaries at 7 writes neither pair.
    // ZEL70 writes factor and offset but not the boundaries.
    const Case cases[] = {
        {"ZEL93II", 2, 3, -10, 50, "root\n  output decimals=\"0\"\n"},
        {"ZEL6912", 2, 3, -10, 50, "root\n  output decimals=\"0\"\n"},
        {"ZEL717", 2, 3, -10, 50,
         "root\n  output decimals=\"0\" lowboundary=\"-10.000000\" highboundary=\"50.000000\"\n"},
        {"ZEL717", 1, 0, 0, 0, "root\n  output decimals=\"0\"\n"},
        {"ZEL8140", 1, 0, 7, 7, "root\n  output decimals=\"0\"\n"},
        {"ZEL70", 2, 3, -10, 50,
         "root\n  output decimals=\"0\" factor=\"2.000000\" offset=\"3.000000\"\n"},
        {"ZEL62", 1, 0, -10, 50, "root\n  output decimals=\"0\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        // The family is taken from the device type, here with version 1.0.
        ASSERT_TRUE(config_.SetDeviceType(c.deviceType, 1, 0));
        TZelInternalOutput output;
        output.Factor = c.factor;
        output.Offset = c.offset;
        output.LowBoundary = c.low;
        output.HighBoundary = c.high;
        EXPECT_EQ(WriteItem(output), c.expected);
    }
}

TEST_F(ConfigItemsTest, Family4RepairsAZeroFactorWhenWriting) {
    config_.SetDeviceType("ZEL70", 2, 0);
    TZelInternalOutput output;
    output.Factor = 0;
    // Writing under this type leaves out a zero factor and also sets the item's own Factor to 1,
    // so Write changes the item.
    EXPECT_EQ(WriteItem(output), "root\n  output decimals=\"0\"\n");
    EXPECT_FLOAT_EQ(output.Factor, 1.0F);
}

TEST_F(ConfigItemsTest, NoCurrentDocumentWritesNoFamilyAttributes) {
    ConfigXml = nullptr;
    TZelInternalOutput output;
    output.Factor = 0;
    output.LowBoundary = -1;
    // With no current document, a zero factor is neither written nor changed.
    EXPECT_EQ(WriteItem(output), "root\n  output decimals=\"0\"\n");
    EXPECT_FLOAT_EQ(output.Factor, 0);
}

TEST_F(ConfigItemsTest, AbsentAndMalformedAttributesReadAsTheirDefaults) {
    // The default Factor of an absent attribute is 1, not 0.
    auto output = ReadItem<TZelInternalOutput>("<output/>");
    EXPECT_EQ(output->Type, "");
    EXPECT_EQ(output->Decimals, 0);
    EXPECT_FLOAT_EQ(output->Factor, 1.0F);
    EXPECT_FLOAT_EQ(output->Offset, 0);
    EXPECT_FALSE(output->Parameters);

    output = ReadItem<TZelInternalOutput>(
        R"(<output decimals="2x" factor="abc" offset="12.5kg" lowboundary=" -3 "/>)");
    EXPECT_EQ(output->Decimals, 0);
    EXPECT_FLOAT_EQ(output->Factor, 0);  // given but not a number
    EXPECT_FLOAT_EQ(output->Offset, 12.5F);
    EXPECT_FLOAT_EQ(output->LowBoundary, -3);

    auto sensor = ReadItem<TZelSensor>(R"(<sensor id="4" normalinterval="1,5"/>)");
    EXPECT_FLOAT_EQ(sensor->NormalInterval, 1);  // the leading number, '.' as the point
    EXPECT_FALSE(sensor->Parameters);
    EXPECT_FALSE(sensor->Inputs);
    EXPECT_FALSE(sensor->Outputs);

    auto alarm = ReadItem<TZelAlarm>(R"(<alarm alarmdelay="x" alarmmodes="12"/>)");
    // A delay that is not a number reads as 0.
    EXPECT_EQ(alarm->AlarmDelay, 0);
    EXPECT_EQ(alarm->AlarmModes, 12);
}

// A value beyond the float range (a hand-edited file) is held at the largest float, so that it
// stays a number when it is checked, written back and read again.
TEST_F(ConfigItemsTest, HugeNumbersStayWithinTheFloatRange) {
    const std::string huge = "1e300";
    const float largest = std::numeric_limits<float>::max();
    auto sensor = ReadItem<TZelSensor>("<sensor normalinterval=\"" + huge + "\" alarminterval=\"-" +
                                       huge + "\"/>");
    // 1e300 is held at the largest float, and -1e300 at its negative. The same holds for every
    // number attribute below.
    EXPECT_EQ(sensor->NormalInterval, largest);
    EXPECT_EQ(sensor->AlarmInterval, -largest);

    auto output = ReadItem<TZelInternalOutput>("<output factor=\"" + huge + "\" offset=\"" + huge +
                                               "\" lowboundary=\"" + huge + "\" highboundary=\"" +
                                               huge + "\"/>");
    for (float value : {output->Factor, output->Offset, output->LowBoundary, output->HighBoundary})
        EXPECT_EQ(value, largest);

    auto calculation =
        ReadItem<TZelCalculation>("<calculation calculationinterval=\"" + huge + "\"/>");
    EXPECT_EQ(calculation->CalculationInterval, largest);

    auto input =
        ReadItem<TZelSensorInput>("<input minrange=\"-" + huge + "\" maxrange=\"" + huge + "\"/>");
    EXPECT_EQ(input->MinRange, -largest);
    EXPECT_EQ(input->MaxRange, largest);

    auto actuatorOutput = ReadItem<TZelActuatorOutput>("<output minrange=\"-" + huge +
                                                       "\" maxrange=\"" + huge + "\"/>");
    EXPECT_EQ(actuatorOutput->MinRange, -largest);
    EXPECT_EQ(actuatorOutput->MaxRange, largest);

    auto alarm = ReadItem<TZelAlarm>("<alarm lowlowlimit=\"-" + huge + "\" highhighlimit=\"" +
                                     huge + "\" hysteresis=\"" + huge + "\"/>");
    EXPECT_EQ(alarm->LowLowLimit, -largest);
    EXPECT_EQ(alarm->HighHighLimit, largest);
    EXPECT_EQ(alarm->Hysteresis, largest);
}

TEST_F(ConfigItemsTest, OptionalAttributesAreLeftOut) {
    TZelSensor sensor;
    sensor.Id = "1";
    // A sensor with only an id writes only that attribute.
    EXPECT_EQ(WriteItem(sensor), "root\n  sensor id=\"1\"\n");

    TZelSensorInput digital;
    digital.TerminalType = "DI";
    digital.MinRange = 1;
    // A digital input writes no range, even with MinRange 1. An analog one writes both ranges,
    // even at 0.
    EXPECT_EQ(WriteItem(digital), "root\n  input terminaltype=\"DI\"\n");
    TZelSensorInput analog;
    analog.TerminalType = "AIN2";
    EXPECT_EQ(WriteItem(analog),
              "root\n  input terminaltype=\"AIN2\" minrange=\"0.000000\" maxrange=\"0.000000\"\n");

    TZelActuatorOutput relay;
    relay.TerminalType = "AOUTX";  // only exactly "AOUT" carries a range
    EXPECT_EQ(WriteItem(relay), "root\n  output terminaltype=\"AOUTX\"\n");

    TZelAlarm alarm;
    alarm.HighLimit = 12.5F;
    alarm.AlarmDelay = -1;
    alarm.Hysteresis = -1;
    // A negative delay and a negative hysteresis are left out. All four limits and the modes are
    // always written.
    EXPECT_EQ(WriteItem(alarm),
              "root\n  alarm lowlowlimit=\"0.000000\" lowlimit=\"0.000000\" "
              "highlimit=\"12.500000\" highhighlimit=\"0.000000\" alarmmodes=\"0\"\n");

    TZelParameter parameter("SYSID", "");
    parameter.Name = "System id";
    // An empty value is left out. The id and name are still written.
    EXPECT_EQ(WriteItem(parameter), "root\n  parameter id=\"SYSID\" name=\"System id\"\n");

    TZelCalculation calculation;
    calculation.CalculationInterval = -5;
    calculation.Type = "sum";
    // A negative calculation interval is left out.
    EXPECT_EQ(WriteItem(calculation), "root\n  calculation type=\"sum\"\n");
}

// An analog input's calibration lives in the file, each attribute only when it is not at its
// default; an input without them (an older file) reads with calibration off.
TEST_F(ConfigItemsTest, AnalogCalibrationIsKeptInTheFile) {
    TZelSensorInput analog;
    analog.TerminalType = "AIN1";
    analog.InitialValue = -2.25F;
    analog.AutoCalibration = true;
    const std::string written = WriteItem(analog);
    // An analog input writes its calibration after the ranges. autocalibration is written as "1".
    EXPECT_EQ(written,
              "root\n  input terminaltype=\"AIN1\" minrange=\"0.000000\" maxrange=\"0.000000\" "
              "initialvalue=\"-2.250000\" autocalibration=\"1\"\n");
    auto back = ReadItem<TZelSensorInput>(
        R"(<input terminaltype="AIN1" initialvalue="-2.250000" autocalibration="1"/>)");
    EXPECT_FLOAT_EQ(back->InitialValue, -2.25F);
    EXPECT_TRUE(back->AutoCalibration);

    // Each one alone.
    analog.AutoCalibration = false;
    // Ending the match at the newline proves that initialvalue is the last attribute, so
    // autocalibration is left out when it is false.
    EXPECT_NE(WriteItem(analog).find("initialvalue=\"-2.250000\"\n"), std::string::npos);
    analog.InitialValue = 0;
    analog.AutoCalibration = true;
    // With InitialValue at 0, that attribute is left out and autocalibration follows maxrange
    // directly.
    EXPECT_NE(WriteItem(analog).find("maxrange=\"0.000000\" autocalibration=\"1\"\n"),
              std::string::npos);

    // Only analog inputs carry it.
    TZelSensorInput digital;
    digital.TerminalType = "COMPORT";
    digital.InitialValue = 3;
    digital.AutoCalibration = true;
    // A COMPORT input writes neither calibration attribute, whatever their values.
    EXPECT_EQ(WriteItem(digital), "root\n  input terminaltype=\"COMPORT\"\n");

    // Each of these reads with calibration off: no calibration attributes, an autocalibration of
    // "0" with an initialvalue that is not a number, or an autocalibration of "yes".
    for (const char* xml : {R"(<input terminaltype="AIN1" minrange="1" maxrange="2"/>)",
                            R"(<input terminaltype="AIN1" autocalibration="0" initialvalue="x"/>)",
                            R"(<input terminaltype="AIN1" autocalibration="yes"/>)"}) {
        SCOPED_TRACE(xml);
        auto old = ReadItem<TZelSensorInput>(xml);
        EXPECT_FLOAT_EQ(old->InitialValue, 0);
        EXPECT_FALSE(old->AutoCalibration);
    }
}

TEST_F(ConfigItemsTest, NameIdReadsAsTheText) {
    // The lookup applies only for this scope. Keys other than SENSOR_NAME come back as the key
    // itself.
    zel::ScopedTextLookup texts([](std::string_view key) {
        return key == "SENSOR_NAME" ? std::string("Level sensor") : std::string(key);
    });
    auto sensor = ReadItem<TZelSensor>(R"(<sensor id="1" nameid="SENSOR_NAME" name="x"/>)");
    EXPECT_EQ(sensor->Name, "Level sensor");
    // nameid wins over name when reading. The text is written back as name, and nameid is dropped.
    EXPECT_EQ(WriteItem(*sensor), "root\n  sensor id=\"1\" name=\"Level sensor\"\n");
}

TEST_F(ConfigItemsTest, OutputAssignCopiesTheFileFieldsAndEveryParameter) {
    config_.SetDeviceType("ZEL717", 1, 0);
    // The second parameters element becomes the first list's Next. The nested parameters element
    // becomes the sub-parameters of "P".
    auto source = ReadItem<TZelInternalOutput>(
        R"(<output id="2" name="Tag" type="T" unit="m" code="A3" outputid="9" decimals="3"
                   factor="2" offset="1" lowboundary="-1" highboundary="1">
             <parameters>
               <parameter id="P" name="P" value="5"><parameters><parameter id="S"/></parameters></parameter>
             </parameters>
             <parameters><parameter id="SECOND"/></parameters>
           </output>)");
    // Value and Status are set only to prove that Assign does not copy them. They come back as 0.
    source->Value = 42;
    source->Status = 7;
    TZelInternalOutput copy;
    copy.Parameters = std::make_unique<TZelParameters>();
    copy.Parameters->Add(std::make_unique<TZelParameter>("OLD", "1"));
    // Assign replaces the target's existing parameters ("OLD") with copies of both source lists.
    copy.Assign(*source);

    EXPECT_EQ(copy.Id, "2");
    EXPECT_EQ(copy.Name, "Tag");
    EXPECT_EQ(copy.Code, "A3");
    EXPECT_EQ(copy.Decimals, 3);
    EXPECT_FLOAT_EQ(copy.Factor, 2);
    EXPECT_FLOAT_EQ(copy.LowBoundary, -1);
    EXPECT_FLOAT_EQ(copy.Value, 0);
    EXPECT_EQ(copy.Status, 0U);
    ASSERT_TRUE(copy.Parameters);
    EXPECT_TRUE(copy.Parameters->Next);  // the second list is copied too
    TZelParameter* p = copy.Parameters->First();
    EXPECT_EQ(p->Id, "P");
    EXPECT_EQ(p->Value, "5");
    EXPECT_TRUE(p->Parameters);  // and the sub-parameters
    EXPECT_FALSE(p->Next);       // and the old parameters are gone
}

TEST(InputReferenceTest, SplitsKindItemAndOutput) {
    struct Case {
        const char* reference;
        const char* kind;
        const char* item;
        const char* output;
    };
    // The first two dots split the reference, and the rest is the output id, so
    // "calculation.12.out.2" gives "out.2". Missing parts are empty, and ".." gives three empty
    // parts.
    const Case cases[] = {
        {"sensor.3.1", "sensor", "3", "1"},
        {"calculation.12.out.2", "calculation", "12", "out.2"},
        {"sensor.3", "sensor", "3", ""},
        {"sensor", "sensor", "", ""},
        {"", "", "", ""},
        {"..", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        zel::InputReference parts = zel::SplitInputReference(c.reference);
        EXPECT_EQ(parts.Kind, c.kind);
        EXPECT_EQ(parts.ItemId, c.item);
        EXPECT_EQ(parts.OutputId, c.output);
    }
}

TEST(InternalInputTest, AssignCopiesIdNameAndReferenceOnly) {
    TZelInternalInput source;
    source.Id = "1";
    source.Name = "Source";
    source.Input = "sensor.1.1";
    source.NormalInterval = 10;
    TZelInternalInput copy;
    // Only Id, Name and Input are copied. NormalInterval stays at the target's 0.
    copy.Assign(source);
    EXPECT_EQ(copy.Id, "1");
    EXPECT_EQ(copy.Name, "Source");
    EXPECT_EQ(copy.Input, "sensor.1.1");
    EXPECT_FLOAT_EQ(copy.NormalInterval, 0);
}

}  // namespace
