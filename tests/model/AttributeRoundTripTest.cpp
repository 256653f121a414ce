// Every attribute of every item class read and written back: files holding each attribute at a
// value other than its default load and save to the same bytes, and an element without
// attributes reads as a new item.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelAlarm.h"
#include "model/ZelCalculation.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalInput.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelParameter.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSettings.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStation.h"
#include "platform/DataPaths.h"
#include "platform/XmlDom.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace {

// The fixture as the program writes it: without the comment that describes it.
std::string WithoutLeadingComment(const std::string& text) {
    // Only a comment at the very start is removed, and only when it closes with "-->" and a
    // newline. Otherwise the text comes back whole. For example, "<!-- x -->\n<a/>" gives "<a/>",
    // because end + 4 skips the four characters "-->\n".
    if (!text.starts_with("<!--")) return text;
    const std::size_t end = text.find("-->\n");
    return end == std::string::npos ? text : text.substr(end + 4);
}

// Loads the fixture catalogue and points the globals ProgramXml and ConfigXml at this test's
// catalogue and document. globals_ is declared first, so it is constructed before, and destroyed
// after, the members those globals point at.
class AttributeRoundTrip : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        catalogue_ = zel::sim::LoadFixtureCatalogue(&error);
        // A fatal failure in SetUp makes googletest skip the test body.
        ASSERT_TRUE(catalogue_) << error;
        ProgramXml = catalogue_.get();
        ConfigXml = &config_;
    }

    zel::sim::GlobalsGuard globals_;
    zel::test::TempFolder folder_;
    std::unique_ptr<TZelProgramXml> catalogue_;
    TZelConfigXml config_;
};

TEST_P(AttributeRoundTrip, LoadAndSaveGiveBackTheSameBytes) {
    const std::string fixture = zel::sim::FixturesDir() + GetParam();
    // The fixture minus its leading comment is what a save must reproduce. The empty check keeps a
    // missing or unreadable fixture from matching an empty save.
    const std::string expected = WithoutLeadingComment(zel::test::ReadWholeFile(fixture));
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(config_.LoadFromFile(fixture)) << config_.LastError;

    const std::string saved = folder_.File("saved.xml");
    ASSERT_TRUE(config_.SaveToFile(saved)) << config_.LastError;
    EXPECT_EQ(zel::test::ReadWholeFile(saved), expected);

    // And once more from what was saved.
    TZelConfigXml again;
    // The second document becomes the current one before it loads, because writing items depends
    // on the current document's family.
    ConfigXml = &again;
    ASSERT_TRUE(again.LoadFromFile(saved)) << again.LastError;
    const std::string savedAgain = folder_.File("again.xml");
    ASSERT_TRUE(again.SaveToFile(savedAgain)) << again.LastError;
    // The saved file must itself be stable: loading and saving it again gives the same bytes.
    EXPECT_EQ(zel::test::ReadWholeFile(savedAgain), expected);
}

// One run for each family's fixture, 2 and 4.
INSTANTIATE_TEST_SUITE_P(Config, AttributeRoundTrip,
                         testing::Values("config_every_attribute_family2.xml",
                                         "config_every_attribute_family4.xml"),
                         zel::test::PrintedName());

TEST(SettingsAttributeRoundTrip, LoadAndSaveGiveBackTheSameBytes) {
    zel::test::TempFolder folder;
    // Settings use the file "zelsettings.xml" in the data folder that ScopedDataPaths sets for
    // this scope. That is why LoadFromFile and SaveToFile take no path.
    const zel::ScopedDataPaths paths{folder.Dir()};
    const std::string file =
        "<zelsettings>\n"
        "\t<settings language=\"SLO\" comport=\"/dev/ttyUSB1\" modem=\"/dev/ttyACM0\" "
        "protocol=\"4\" zel093path=\"/opt/zel/zel093\" zeleditorpath=\"/opt/zel/editor\" />\n"
        "\t<substations>\n"
        "\t\t<substation id=\"3\" name=\"Dam\" protocol=\"2\" portnbr=\"dam.example.net:5000\" "
        "lastdownload=\"2024-05-01 10:00\" />\n"
        "\t</substations>\n"
        "</zelsettings>\n";
    folder.Write("zelsettings.xml", file);
    TZelSettingsXml settings;
    ASSERT_TRUE(settings.LoadFromFile()) << settings.LastError;
    ASSERT_TRUE(settings.SaveToFile()) << settings.LastError;
    // The expected text keeps the tabs, newlines and " />" element ends exactly as given.
    EXPECT_EQ(folder.Read("zelsettings.xml"), file);
}

// Written under a family's document: a new item, and one read from an element without
// attributes, give the same element.
struct EmptyElementCase {
    const char* name;
    // Called twice in each pass, so the fresh item and the read item are separate objects.
    std::function<std::unique_ptr<TZelXmlNode>()> make;
};
// googletest shows a case by this name in test names and failure messages.
void PrintTo(const EmptyElementCase& c, std::ostream* os) { *os << c.name; }

const EmptyElementCase EmptyElementCases[] = {
    {"Parameter", [] { return std::make_unique<TZelParameter>(); }},
    {"OptionBoard", [] { return std::make_unique<TZelOptionBoard>(); }},
    {"Hardware", [] { return std::make_unique<TZelHardware>(); }},
    {"Sensor", [] { return std::make_unique<TZelSensor>(); }},
    {"SensorInput", [] { return std::make_unique<TZelSensorInput>(); }},
    {"InternalOutput", [] { return std::make_unique<TZelInternalOutput>(); }},
    {"Calculation", [] { return std::make_unique<TZelCalculation>(); }},
    {"InternalInput", [] { return std::make_unique<TZelInternalInput>(); }},
    {"Actuator", [] { return std::make_unique<TZelActuator>(); }},
    {"ActuatorOutput", [] { return std::make_unique<TZelActuatorOutput>(); }},
    {"Alarm", [] { return std::make_unique<TZelAlarm>(); }},
    {"Settings", [] { return std::make_unique<TZelSettings>(); }},
    {"SubStation", [] { return std::make_unique<TZelSubStation>(); }},
};

// Writes the node straight under the document node of a new document. A failed Write is recorded
// as a test failure, but the text is still returned.
std::string Written(const TZelXmlNode& node) {
    zel::XmlDocument document;
    EXPECT_TRUE(node.Write(document, document.DocumentNode()));
    return document.SaveToString();
}

class EmptyElement : public testing::TestWithParam<EmptyElementCase> {};

TEST_P(EmptyElement, ReadsAsANewItem) {
    zel::sim::GlobalsGuard globals;
    // Repeated under four device types, because writing depends on the current document's family.
    for (const char* type : {"ZEL93II", "ZEL717", "ZEL6912", "ZEL70"}) {
        SCOPED_TRACE(type);
        TZelConfigXml document;
        ASSERT_TRUE(document.SetDeviceType(type, 2, 0));
        ConfigXml = &document;
        const std::unique_ptr<TZelXmlNode> fresh = GetParam().make();
        zel::XmlDocument empty;
        // The element is named by the fresh item's Tag, so each class reads its own element kind
        // with no attributes.
        ASSERT_TRUE(empty.LoadFromString("<" + fresh->Tag + "/>"));
        const std::unique_ptr<TZelXmlNode> read = GetParam().make();
        read->Read(empty.DocumentElement());
        // Reading an element without attributes must leave every written field where a new item
        // has it, or the two texts differ.
        EXPECT_EQ(Written(*read), Written(*fresh));
    }
}

INSTANTIATE_TEST_SUITE_P(Item, EmptyElement, testing::ValuesIn(EmptyElementCases),
                         zel::test::PrintedName());

}  // namespace
