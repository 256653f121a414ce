/*
 * Tests the display rules of the GSM/GPS page: the signal and quality bars, band names and the
 * parsing of the device's band answer, the operator list and the command a choice sends, the GPS
 * receiver port, and coordinate text in the user's decimal separator. Document and AddSensor build
 * just enough configuration, a family and sensors with one input each, for the receiver-port
 * rules.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/logic/rules/GsmGpsRules.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"

namespace zel {
namespace {

TEST(GsmGpsRulesTest, BarsFollowTheLevelAndTheClass) {
    const struct {
        int level;
        double position;
        BarColour colour;
    } signal[] = {
        {41, 41, BarColour::Red},     {42, 42, BarColour::Yellow}, {54, 54, BarColour::Yellow},
        {55, 55, BarColour::Green},   {0, 0, BarColour::Red},      {-5, 0, BarColour::Red},
        {130, 100, BarColour::Green},
    };
    for (const auto& c : signal) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const Bar bar = SignalBar(c.level);
        EXPECT_DOUBLE_EQ(bar.Position, c.position);
        EXPECT_EQ(bar.Colour, c.colour);
    }
    const struct {
        int bitErrorClass;
        double position;
        BarColour colour;
    } quality[] = {
        {0, 100, BarColour::Green},  {2, 71.44, BarColour::Green}, {3, 57.16, BarColour::Yellow},
        {4, 42.88, BarColour::Red},  {7, 0.04, BarColour::Red},    {8, 0, BarColour::Red},
        {-1, 100, BarColour::Green},
    };
    for (const auto& c : quality) {
        SCOPED_TRACE("class " + std::to_string(c.bitErrorClass));
        const Bar bar = QualityBar(c.bitErrorClass);
        // Compared with a tolerance because steps of 14.28 are not exact in binary floating point.
        EXPECT_NEAR(bar.Position, c.position, 1e-9);
        EXPECT_EQ(bar.Colour, c.colour);
    }
}

TEST(GsmGpsRulesTest, BandNamesByFamily) {
    EXPECT_EQ(BandName(4, 0), "GSM 900MHz + DCS 1800MHz");
    EXPECT_EQ(BandName(4, 3), "GSM 850MHz + PCS 1900MHz");
    EXPECT_EQ(BandName(4, 4), "????");
    EXPECT_EQ(BandName(1, 5), "dual-band mode 900E (extended) / 1800 MHz");
    EXPECT_EQ(BandName(1, 7), "????");
    EXPECT_EQ(BandName(4, -1), "????");
    EXPECT_EQ(BandName(1, -1), "????");
    ASSERT_EQ(Family4Bands().size(), 4U);
    EXPECT_EQ(Family4Bands()[2].Band, 2);
}

// The answer is split on commas and each field is read by its leading digits, so "2a" is 2 and
// "06" is 6. Empty fields, non-numbers, a leading blank, band 7 and the overlong number all drop
// out of the list.
TEST(GsmGpsRulesTest, TheDevicesBandAnswerGivesTheList) {
    const struct {
        const char* answer;
        std::vector<int> bands;
    } cases[] = {
        {"0,2,5", {0, 2, 5}},
        {"00", {0}},
        {"7", {}},
        {"x", {}},
        {"", {}},
        {"1,x,3", {1, 3}},
        {"2a,06", {2, 6}},
        {"1,,4,99999999999", {1, 4}},
        {"0", {0}},
        {" 0,1", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
        std::vector<int> numbers;
        for (const BandEntry& entry : BandsOfAnswer(c.answer)) {
            // Entries carry family 1 names, whatever the device's family.
            EXPECT_EQ(entry.Name, BandName(1, entry.Band));
            numbers.push_back(entry.Band);
        }
        EXPECT_EQ(numbers, c.bands);
    }
}

TEST(GsmGpsRulesTest, TheBandInUseIsChosenByItsNumber) {
    const std::vector<BandEntry> bands = BandsOfAnswer("0,2,5");
    EXPECT_EQ(bands[2].Name, "dual-band mode 900E (extended) / 1800 MHz");
    // Returns the index of the entry whose band matches, or -1 when none does.
    EXPECT_EQ(BandInUse(bands, 2), 1);  // the entry of band 2, not the third entry
    EXPECT_EQ(BandInUse(bands, 5), 2);
    EXPECT_EQ(BandInUse(bands, 3), -1);
    EXPECT_EQ(BandInUse(bands, -1), -1);
}

TEST(GsmGpsRulesTest, OperatorsAndWhatAChoiceSends) {
    // The automatic entry comes first with number 0, so operator i sits at index i + 1; an
    // unreadable code such as "x" also becomes 0.
    const std::vector<ProviderEntry> entries =
        ProviderEntries("Automatic", {"Telco", "Other", "Odd"}, {"26201", "26202", "x"});
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].Name, "Automatic");
    EXPECT_EQ(entries[0].Number, 0);
    EXPECT_EQ(entries[2].Number, 26202);
    EXPECT_EQ(entries[3].Number, 0);
    EXPECT_EQ(ProviderCommand(entries, 0), "0");
    // Index 0 sends "0"; any operator sends "1,2," followed by its number.
    EXPECT_EQ(ProviderCommand(entries, 1), "1,2,26201");
    // Automatic mode picks entry 0 whatever the name; otherwise the name is looked up and an
    // unknown name gives -1.
    EXPECT_EQ(ProviderInUse(entries, true, "Telco"), 0);
    EXPECT_EQ(ProviderInUse(entries, false, "Other"), 2);
    EXPECT_EQ(ProviderInUse(entries, false, "Nobody"), -1);
}

std::unique_ptr<TZelConfigXml> Document(int family) {
    auto document = std::make_unique<TZelConfigXml>();
    document->DeviceFamily = family;
    document->Sensors = std::make_unique<TZelSensors>();
    return document;
}

void AddSensor(TZelConfigXml& document, const std::string& driver, const std::string& terminal) {
    auto sensor = std::make_unique<TZelSensor>();
    sensor->Driver = driver;
    sensor->Inputs = std::make_unique<TZelSensorInputs>();
    auto input = std::make_unique<TZelSensorInput>();
    input->Terminal = terminal;
    sensor->Inputs->Add(std::move(input));
    document.Sensors->Add(std::move(sensor));
}

// Only driver 3 counts as a GPS sensor here. In family 4 the port is 1 with no GPS sensor and 2
// with GPS sensors on terminals 2 and 4. A non-numeric terminal gives 0, and family 1 stays at 1.
TEST(GsmGpsRulesTest, TheReceiverPort) {
    const auto zel70 = Document(4);
    AddSensor(*zel70, "10", "5");
    EXPECT_FALSE(HasGpsSensor(*zel70));
    EXPECT_EQ(GpsReceiverPort(*zel70), 1);
    AddSensor(*zel70, "3", "2");
    AddSensor(*zel70, "3", "4");
    EXPECT_TRUE(HasGpsSensor(*zel70));
    EXPECT_EQ(GpsReceiverPort(*zel70), 2);

    const auto odd = Document(4);
    AddSensor(*odd, "3", "x");
    EXPECT_EQ(GpsReceiverPort(*odd), 0);

    const auto family1 = Document(1);
    AddSensor(*family1, "3", "2");
    EXPECT_EQ(GpsReceiverPort(*family1), 1);
}

// Six decimals at most with trailing zeros dropped, and a value that rounds to zero prints "0"
// without a sign. The separator comes from the global set here.
TEST(GsmGpsRulesTest, CoordinatesWithTheUsersSeparator) {
    const struct {
        double degrees;
        const char* point;
        const char* comma;
    } cases[] = {
        {52.5, "52.5", "52,5"}, {52.1234567, "52.123457", "52,123457"},
        {0, "0", "0"},          {-11.516667, "-11.516667", "-11,516667"},
        {-0.0000001, "0", "0"},
    };
    for (const char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.degrees) + " with '" + separator + "'");
            EXPECT_EQ(CoordinateText(c.degrees), separator == '.' ? c.point : c.comma);
        }
    }
    // Puts the global separator back to '.', so later tests don't see the comma.
    SetDecimalSeparator('.');
}

}  // namespace
}  // namespace zel
