/*
 * Turns the modem's raw numbers and answers into bar positions and colours, band and operator
 * lists, and the texts a chosen entry sends, and finds the GPS receiver in a configuration. Band
 * names come from one of two tables, chosen by the family trait FixedGsmBands; selections are
 * indexes into the BandEntry and ProviderEntry vectors built here. Both GPS functions rely on
 * GpsSensor, the first sensor of driver "3".
 */
#include "app/logic/rules/GsmGpsRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

constexpr std::string_view kUnknownBand = "????";
constexpr std::string_view kGpsDriver = "3";

// Indexed by band number for families whose traits set FixedGsmBands.
constexpr std::array<std::string_view, 4> kFamily4BandNames = {
    "GSM 900MHz + DCS 1800MHz",
    "GSM 900MHz + PCS 1900MHz",
    "GSM 850MHz + DCS 1800MHz",
    "GSM 850MHz + PCS 1900MHz",
};

constexpr std::array<std::string_view, 7> kBandNames = {
    "mono-band mode 850 MHz",
    "mono-band mode 900 extended MHz (900E)",
    "mono-band mode 1800 MHz",
    "mono-band mode 1900 MHz",
    "dual-band mode 850/1900 MHz",
    "dual-band mode 900E (extended) / 1800 MHz",
    "dual-band mode 900E (extended) / 1900 MHz",
};

double Clamped(double position) { return std::clamp(position, 0.0, 100.0); }

const TZelSensor* GpsSensor(const TZelConfigXml& document) {
    for (const TZelSensor& sensor : ListItems(document.Sensors.get()))
        if (sensor.Driver == kGpsDriver) return &sensor;
    return nullptr;
}

bool FixedBands(int family) {
    // A family without traits counts as not fixed and uses kBandNames.
    const FamilyTraits* traits = FamilyTraitsOf(family);
    return traits != nullptr && traits->FixedGsmBands;
}

}  // namespace

Bar SignalBar(int level) {
    const BarColour colour =
        level < 42 ? BarColour::Red : (level < 55 ? BarColour::Yellow : BarColour::Green);
    return {Clamped(level), colour};
}

Bar QualityBar(int bitErrorClass) {
    const BarColour colour = bitErrorClass >= 4   ? BarColour::Red
                             : bitErrorClass == 3 ? BarColour::Yellow
                                                  : BarColour::Green;
    // Class 3: 100 - 42.84 = 57.16, yellow; a negative class would pass 100 and is clamped, green.
    return {Clamped(100 - bitErrorClass * 14.28), colour};
}

std::string BandName(int family, int band) {
    if (FixedBands(family)) {
        if (band < 0 || band >= static_cast<int>(kFamily4BandNames.size()))
            return std::string(kUnknownBand);
        return std::string(kFamily4BandNames[static_cast<std::size_t>(band)]);
    }
    if (band < 0 || band >= static_cast<int>(kBandNames.size())) return std::string(kUnknownBand);
    return std::string(kBandNames[static_cast<std::size_t>(band)]);
}

std::vector<BandEntry> Family4Bands() {
    std::vector<BandEntry> bands;
    for (int band = 0; band < static_cast<int>(kFamily4BandNames.size()); ++band)
        bands.push_back({std::string(kFamily4BandNames[static_cast<std::size_t>(band)]), band});
    return bands;
}

std::vector<BandEntry> BandsOfAnswer(std::string_view answer) {
    std::vector<BandEntry> bands;
    while (true) {
        const std::size_t comma = answer.find(',');
        // Without a comma the whole rest is one item; an empty answer or trailing comma leaves an
        // empty item that adds nothing.
        const std::string_view item = answer.substr(0, comma);
        std::size_t digits = 0;
        while (digits < item.size() && std::isdigit(static_cast<unsigned char>(item[digits])))
            ++digits;
        // More digits than any band needs is a number above 6.
        const int band = digits == 0 ? -1 : (digits > 3 ? 999 : ReadInt(item.substr(0, digits)));
        // For "1,12,x" only 1 is listed: 12 is above 6 and x reads as -1.
        if (band >= 0 && band < static_cast<int>(kBandNames.size()))
            bands.push_back({BandName(0, band), band});
        if (comma == std::string_view::npos) break;
        answer.remove_prefix(comma + 1);
    }
    return bands;
}

int BandInUse(const std::vector<BandEntry>& bands, int band) {
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (bands[i].Band == band) return static_cast<int>(i);
    return -1;
}

std::vector<ProviderEntry> ProviderEntries(const std::string& automaticText,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& codes) {
    std::vector<ProviderEntry> entries{{automaticText, 0}};
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.push_back({names[i], i < codes.size() ? ReadInt(codes[i], 0) : 0});
    return entries;
}

int ProviderInUse(const std::vector<ProviderEntry>& entries, bool automatic,
                  const std::string& operatorName) {
    if (automatic) return entries.empty() ? -1 : 0;
    // Starts at 1, so the automatic entry never matches an operator name; with equal names the
    // first wins.
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].Name == operatorName) return static_cast<int>(i);
    return -1;
}

std::string ProviderCommand(const std::vector<ProviderEntry>& entries, int index) {
    // Index 0, the -1 of ProviderInUse and indexes past the list all send "0"; an operator
    // numbered 123 sends "1,2,123".
    if (index <= 0 || index >= static_cast<int>(entries.size())) return "0";
    return "1,2," + std::to_string(entries[static_cast<std::size_t>(index)].Number);
}

bool HasGpsSensor(const TZelConfigXml& document) { return GpsSensor(document) != nullptr; }

int GpsReceiverPort(const TZelConfigXml& document) {
    const FamilyTraits* traits = FamilyTraitsOf(document.DeviceFamily);
    // Without traits or the GpsOnlyAsSensor trait, and below without a driver-3 sensor, the port
    // is 1.
    if (traits == nullptr || !traits->GpsOnlyAsSensor) return 1;
    const TZelSensor* sensor = GpsSensor(document);
    if (sensor == nullptr) return 1;
    // A sensor without inputs, or a terminal that is no number, gives 0, not 1.
    const TZelSensorInput* input = sensor->Inputs ? sensor->Inputs->First() : nullptr;
    return input != nullptr ? ReadInt(input->Terminal, 0) : 0;
}

std::string CoordinateText(double degrees) { return FormatValue(degrees); }

}  // namespace zel
