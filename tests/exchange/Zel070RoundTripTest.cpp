/*
 * Tests that a configuration image and a document survive conversion in both directions for each
 * listed model. The parameterised tests read the model's canonical image after its full
 * information image, write it back and expect the same bytes, then check that the document
 * survives its XML file. A second parameterised test edits everything the image cannot keep and
 * expects the written image to read back as the unedited document. A last test builds a document
 * by hand and checks how its non-numeric ids, time zone and command-channel times come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/ZelParameters.h"
#include "tests/exchange/Family4World.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/TestNames.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Model {
    const char* type;
    std::uint32_t minor;
};
// Shows the parameter by its type alone in test output.
void PrintTo(const Model& c, std::ostream* os) { *os << c.type; }
// Each model is used at major version 1 with the minor given here.
const Model kModels[] = {{"ZEL70", 5}, {"ZEL62", 2}};

class RoundTrip070 : public ::testing::TestWithParam<Model>, public test::Family4World {
protected:
    Bytes Canonical() const {
        return sim::CanonicalImage070(GetParam().type, 1, GetParam().minor).Bytes();
    }

    bool ReadInto(TZelConfigXml& target, const Bytes& image) {
        // The global ConfigXml is pointed at the document being filled before the read.
        ConfigXml = &target;
        // System info comes first, from the full information image of the same type and version;
        // if that fails, the configuration is not read.
        if (!ReadSystemInfo070(target,
                               sim::FullInfo070(GetParam().type, 1, GetParam().minor).Bytes()))
            return false;
        // No log columns are requested here.
        return ReadConfiguration070(target, ProgramXml, image, kStandardLayout070, nullptr, Log());
    }
    Bytes Write(TZelConfigXml& source) {
        ConfigXml = &source;
        ConfigurationImage070 image;
        // A failed write is reported, but its bytes are still returned and compared.
        EXPECT_TRUE(WriteConfiguration070(source, ProgramXml, kStandardLayout070, image))
            << source.LastError;
        return image.Bytes;
    }
};

TEST_P(RoundTrip070, WritingWhatWasReadGivesTheImageBack) {
    const Bytes canonical = Canonical();
    ASSERT_TRUE(ReadInto(doc, canonical)) << doc.LastError;
    const Bytes written = Write(doc);
    ASSERT_EQ(written.size(), canonical.size());
    // Compared byte by byte so a failure names the first differing offset.
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], canonical[i]) << "first difference at byte " << i;

    // And the document survives its own configuration file.
    const std::string path = sim::WriteTempFile(test::XmlOf(doc));
    TZelConfigXml loaded;
    ConfigXml = &loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path)) << loaded.LastError;
    EXPECT_EQ(test::XmlOf(loaded), test::XmlOf(doc));
}

// What the image cannot keep: data-output, alarm and input ids are renumbered, item names,
// alarm-mode bits without a flag and an alarm interval equal to the normal one are not kept,
// parameters come back in the reader's order.
TEST_P(RoundTrip070, ReadingWhatWasWrittenGivesTheDocumentBackButForTheDocumentedChanges) {
    ASSERT_TRUE(ReadInto(doc, Canonical())) << doc.LastError;
    const std::string asRead = test::XmlOf(doc);

    TZelConfigXml edited;
    // edited starts as a second read of the same image, so the edits are checked against asRead.
    ASSERT_TRUE(ReadInto(edited, Canonical()));
    // Data-output ids from 40 upward, which the image does not keep.
    int next = 40;
    for (TZelActuator& item : edited.Actuators->Items()) {
        const std::string old = item.Id;
        item.Id = std::to_string(next++);
        item.Name = "Output " + old;
    }
    for (TZelSensor& sensor : edited.Sensors->Items()) {
        sensor.Name = "Sensor " + sensor.Id;
        // An alarm interval of 0 is set equal to the normal one, which reads back as 0 again.
        if (sensor.AlarmInterval == 0) sensor.AlarmInterval = sensor.NormalInterval;
        if (sensor.Inputs) sensor.Inputs->First()->Name = "Input";
        // Numbered parameters first: the reader puts them after the driver's own again.
        if (sensor.Parameters && sensor.Parameters->Child && sensor.Parameters->Child->Next) {
            auto first = std::move(sensor.Parameters->Child);
            sensor.Parameters->Child = std::move(first->Next);
            TZelXmlNode::Append(sensor.Parameters->Child, std::move(first));
        }
    }
    for (TZelAlarm& alarm : edited.Alarms->Items()) {
        alarm.Id = "A" + alarm.Id;
        // Extra mode bits that the write does not keep.
        alarm.AlarmModes |= 4 | 16;
        // Input ids are renumbered on reading, so 9 comes back as in asRead.
        alarm.Inputs->First()->Id = "9";
    }
    // Makes sure the edits changed the document, so the final comparison is not passed trivially.
    ASSERT_NE(test::XmlOf(edited), asRead);

    TZelConfigXml back;
    ASSERT_TRUE(ReadInto(back, Write(edited))) << back.LastError;
    EXPECT_EQ(test::XmlOf(back), asRead);
}

// Runs both parameterised tests once for each entry of kModels.
INSTANTIATE_TEST_SUITE_P(Models, RoundTrip070, ::testing::ValuesIn(kModels), test::PrintedName());

// A document made by hand, as the dialogs make it, written and read back.
TEST(RoundTrip070Document, WakeTimeFractionsAndIdsThatAreNoNumbers) {
    test::Family4World world;
    TZelConfigXml& doc = world.doc;
    ASSERT_TRUE(world.Identify(doc));
    // A time zone of -3.75 hours, which the write stores as TimeOffset -15.
    test::AddParameter(test::AddGroup(doc.Parameters, "SYSCFG")->Parameters, "TZ", "-3.75");
    // A sensor id that is not a number.
    TZelSensor* sensor = test::AddSensor(doc, "level", "5", 90, 30);
    test::AddOutput(*sensor, "1", "Level", "LV", "m", 2);
    TZelActuator* log = test::AddActuator(doc, "LOGGER", "LOG", "log");
    // The log's input id 7 is renumbered on reading.
    test::AddInput(*log, "7", "sensor.level.1");
    TZelActuator* command = test::AddActuator(doc, "C", "CMD", "data");
    test::AddParameter(command->Parameters, "WAKE_TIME", "2.5");
    test::AddParameter(command->Parameters, "CHECK_TIME", "0.25");
    test::AddAlarm(doc, "high", "sensor.level.1")->AlarmModes = 1;

    ConfigurationImage070 image;
    ASSERT_TRUE(WriteConfiguration070(doc, ProgramXml, kStandardLayout070, image)) << doc.LastError;
    // -3.75 times four gives -15.
    EXPECT_EQ(image.TimeOffset, -15);
    TZelConfigXml back;
    ASSERT_TRUE(world.Identify(back));
    // Read without a column list.
    ASSERT_TRUE(ReadConfiguration070(back, ProgramXml, image.Bytes, kStandardLayout070))
        << back.LastError;

    // The sensor whose id is no number took identifier 0, and its references followed it.
    EXPECT_EQ(test::Ids(back.Sensors), (std::vector<std::string>{"0"}));
    // LOGGER and C become 1 and 2, in the order they were added.
    EXPECT_EQ(test::Ids(back.Actuators), (std::vector<std::string>{"1", "2"}));
    // The log's input comes back as input 1, and its reference follows the sensor to id 0.
    EXPECT_EQ(test::InputReferences(test::Find(back.Actuators, "1")),
              (std::vector<std::string>{"1:sensor.0.1"}));
    // CHECK_TIME 0.25 comes back unchanged.
    EXPECT_EQ(test::ParameterTexts(test::Find(back.Actuators, "2")->Parameters),
              (std::vector<std::string>{"WAKE_TIME=2.5", "CHECK_TIME=0.25"}));
    EXPECT_EQ(test::InputReferences(back.Alarms->First()),
              (std::vector<std::string>{"1:sensor.0.1"}));
    const auto* sys =
        static_cast<TZelParameter*>(TZelXmlNode::FindById(back.Parameters->Child.get(), "SYSCFG"));
    // The SYSCFG group's TZ text comes back exactly as written.
    EXPECT_EQ(TZelParameters::GetValue(sys->Parameters->Child.get(), "TZ"), "-3.75");
}

}  // namespace
}  // namespace zel
