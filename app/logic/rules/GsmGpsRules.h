#pragma once
// What the GSM and GPS pages show of the device's answers: the signal and quality bars, the
// band names of each family, the band list parsed from the device's answer, the operator list
// and the texts a selection sends; the GPS receiver's port and the coordinates' text.

#include <string>
#include <string_view>
#include <vector>

class TZelConfigXml;

namespace zel {

enum class BarColour { Red, Yellow, Green };

struct Bar {
    double Position = 0;  // 0 to 100
    BarColour Colour = BarColour::Red;
};

// Signal level: red below 42, yellow below 55, green from 55; the position is the level.
Bar SignalBar(int level);
// Bit-error class: green up to 2, yellow at 3, red from 4; the position 100 - class x 14.28
// (class 7, no value from the modem, leaves 0.04). Positions are kept within 0 to 100; the
// colours follow the raw values.
Bar QualityBar(int bitErrorClass);

// The name of a band number in the table of the family (family 4 has its own); "????" for a
// number the table lacks, -1 (none from the modem) included.
std::string BandName(int family, int band);

struct BandEntry {
    std::string Name;
    int Band = 0;
};

// The four bands of family 4, in number order.
std::vector<BandEntry> Family4Bands();
// The bands a device of the other families lists in its answer: numbers separated by ','.
// Each item's leading decimal digits give its number: 1 to 6 are listed, 0 only when the item
// starts with the digit '0'; numbers above 6 and items without leading digits are skipped.
std::vector<BandEntry> BandsOfAnswer(std::string_view answer);
// The entry of the band in use; -1 when none has its number.
int BandInUse(const std::vector<BandEntry>& bands, int band);

struct ProviderEntry {
    std::string Name;
    int Number = 0;  // 0 for the automatic choice and for a code that is not a number
};

// The automatic entry (`automaticText`) first, then one per operator name with the number of
// the code at the same place.
std::vector<ProviderEntry> ProviderEntries(const std::string& automaticText,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& codes);
// The entry to show chosen: the automatic one when the modem chooses by itself, else the one
// named as the operator in use; -1 when it is not listed.
int ProviderInUse(const std::vector<ProviderEntry>& entries, bool automatic,
                  const std::string& operatorName);
// What choosing entry `index` sends to the device: "0" for the automatic entry (index 0),
// "1,2,<number>" for an operator.
std::string ProviderCommand(const std::vector<ProviderEntry>& entries, int index);

// Whether the configuration has a sensor of the GPS receiver driver ("3").
bool HasGpsSensor(const TZelConfigXml& document);
// The internal port of the GPS receiver: on family 4 the terminal of the first input of the
// first sensor of driver "3" (0 when it is no number), else and without one port 1.
int GpsReceiverPort(const TZelConfigXml& document);
// A coordinate as shown: at most six decimals, trailing zeros dropped, the user's separator.
std::string CoordinateText(double degrees);

}  // namespace zel
