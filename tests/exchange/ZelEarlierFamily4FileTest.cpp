// A family 4 configuration file saved by an earlier version, whose catalogue numbered the
// Modbus sensor "3" before the GPS receiver took that number: read with the shipped catalogue,
// its Modbus sensor becomes "10" with every value it holds, the configuration validates and
// makes the device image the file saved today makes. A sensor "3" that the receiver's own
// definition fits (a real GPS receiver) stays as it is.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exchange/Zel070Config.h"
#include "exchange/Zel070Image.h"
#include "model/EarlierSensorNumbers.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/XmlDom.h"
#include "tests/exchange/ShippedCatalogue.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

// Saved by the program today: a Modbus sensor "10" with every attribute at a value of its own,
// a GPS receiver "3", a logging data output and an alarm on them.
constexpr const char* kToday = "config_every_attribute_family4_shipped.xml";
// The same file as an earlier version saved it: the Modbus sensor numbered "3".
constexpr const char* kEarlier = "config_every_attribute_family4_earlier.xml";

class EarlierFamily4File : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        catalogue = LoadShippedCatalogue(&error);
        ASSERT_NE(catalogue, nullptr) << error;
        ProgramXml = catalogue.get();
    }

    // The fixture loaded as the window loads a file, before anything is renumbered.
    std::unique_ptr<TZelConfigXml> Loaded(const char* name) {
        auto document = std::make_unique<TZelConfigXml>();
        EXPECT_TRUE(document->LoadFromFile(sim::FixturesDir() + name)) << document->LastError;
        return document;
    }

    TZelDeviceMask* MaskOf(const TZelConfigXml& document) const {
        for (TZelDeviceMask& mask : catalogue->DeviceMaskItems())
            if (document.MatchesDeviceMask(mask.DeviceType, mask.Major, mask.Minor,
                                           mask.MinorMax))
                return &mask;
        return nullptr;
    }

    static std::string TextOf(const TZelConfigXml& document) {
        XmlDocument xml;
        EXPECT_TRUE(document.Write(xml, xml.DocumentNode()));
        return xml.SaveToString();
    }

    static std::vector<std::uint8_t> ImageOf(TZelConfigXml& document) {
        ConfigurationImage070 image;
        EXPECT_TRUE(WriteConfiguration070(document, ProgramXml, kStandardLayout070, image))
            << document.LastError;
        return image.Bytes;
    }

    static TZelSensor* SensorOfDriver(TZelConfigXml& document, const std::string& driver) {
        for (TZelSensor& sensor : document.Sensors->Items())
            if (sensor.Driver == driver) return &sensor;
        return nullptr;
    }

    sim::GlobalsGuard guard;
    std::unique_ptr<TZelProgramXml> catalogue;
};

TEST_F(EarlierFamily4File, TheModbusSensorNumberedThreeLoadsAsTenWithEveryValue) {
    const std::unique_ptr<TZelConfigXml> today = Loaded(kToday);
    // The file saved today holds a real GPS receiver "3": nothing is renumbered.
    const SensorsRenumbered none = RenumberEarlierSensors(*today, *catalogue);
    EXPECT_EQ(none.Count, 0);
    // The file as the program writes it today (behind its comment).
    const std::string todaysText = TextOf(*today);
    const std::string file = ReadWholeFile(sim::FixturesDir() + kToday);
    EXPECT_EQ(todaysText, file.substr(file.find("<zelconfig")));

    const std::unique_ptr<TZelConfigXml> earlier = Loaded(kEarlier);
    ASSERT_NE(TextOf(*earlier), todaysText);
    const SensorsRenumbered renumbered = RenumberEarlierSensors(*earlier, *catalogue);
    EXPECT_EQ(renumbered.Count, 1);
    EXPECT_EQ(renumbered.DriverName, "Modbus sensor");
    EXPECT_EQ(renumbered.From, "3");
    EXPECT_EQ(renumbered.To, "10");
    // Every value kept: the configuration is the one saved today, to the byte.
    EXPECT_EQ(TextOf(*earlier), todaysText);

    TZelDeviceMask* mask = MaskOf(*earlier);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(ValidationFailure(*earlier, mask), "");
    EXPECT_EQ(ValidationFailure(*today, mask), "");
    const std::vector<std::uint8_t> image = ImageOf(*earlier);
    EXPECT_FALSE(image.empty());
    EXPECT_EQ(image, ImageOf(*today));
}

// Which sensors "3" were meant as the Modbus sensor: those holding something the receiver's
// definition does not offer and the Modbus sensor's does. Each row changes the GPS receiver of
// the file saved today.
TEST_F(EarlierFamily4File, OnlyWhatTheReceiverDoesNotOfferMakesASensorTheModbusSensor) {
    struct Case {
        const char* what;
        void (*change)(TZelSensor& receiver);
        bool renumbered;
    };
    const Case cases[] = {
        {"the receiver as saved", [](TZelSensor&) {}, false},
        {"a baud rate both offer",
         [](TZelSensor& s) { s.Inputs->First()->BaudRate = "5"; }, false},
        {"a parameter both have",
         [](TZelSensor& s) { s.Parameters->First()->Value = "2"; }, false},
        {"a terminal the receiver does not offer",
         [](TZelSensor& s) { s.Inputs->First()->Terminal = "0"; }, true},
        {"a mode the receiver does not offer",
         [](TZelSensor& s) { s.Inputs->First()->TerminalMode = "2"; }, true},
        {"a baud rate only the Modbus sensor offers",
         [](TZelSensor& s) { s.Inputs->First()->BaudRate = "7"; }, true},
        {"the Modbus protocol",
         [](TZelSensor& s) { s.Inputs->First()->Protocol = "MODBUS"; }, true},
        {"a numbered parameter",
         [](TZelSensor& s) {
             auto parameter = std::make_unique<TZelParameter>();
             parameter->Id = "1";
             parameter->Value = "40001";
             s.Parameters->Add(std::move(parameter));
         },
         true},
        // Neither driver offers it: nothing tells the file meant the Modbus sensor.
        {"a terminal neither offers", [](TZelSensor& s) { s.Inputs->First()->Terminal = "9"; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TZelConfigXml> document = Loaded(kToday);
        TZelSensor* receiver = SensorOfDriver(*document, "3");
        ASSERT_NE(receiver, nullptr);
        c.change(*receiver);
        const std::string before = TextOf(*document);
        EXPECT_EQ(RenumberEarlierSensors(*document, *catalogue).Count, c.renumbered ? 1 : 0);
        EXPECT_EQ(receiver->Driver, c.renumbered ? "10" : "3");
        // Nothing but the driver's number changes.
        std::string expected = before;
        if (c.renumbered) {
            const std::string was = "driver=\"3\"";
            expected.replace(expected.find(was), was.size(), "driver=\"10\"");
        }
        EXPECT_EQ(TextOf(*document), expected);
    }
}

// Only family 4 changed its numbers: a file of another family keeps its sensors whatever they
// hold.
TEST_F(EarlierFamily4File, OtherFamiliesAreNeverRenumbered) {
    const std::unique_ptr<TZelConfigXml> document = Loaded(kToday);
    TZelSensor* receiver = SensorOfDriver(*document, "3");
    ASSERT_NE(receiver, nullptr);
    receiver->Inputs->First()->Terminal = "0";
    for (const char* type : {"ZEL93III", "ZEL717", "ZEL6912"}) {
        SCOPED_TRACE(type);
        document->DeviceFamily = DeviceFamilyOf(type);
        EXPECT_EQ(RenumberEarlierSensors(*document, *catalogue).Count, 0);
        EXPECT_EQ(receiver->Driver, "3");
    }
}

}  // namespace
}  // namespace zel::test
