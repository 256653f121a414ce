#pragma once
// The ZEL-6912 configuration: ten whole numbers kept as the members of the parameter group
// "SYSCFG". The device reports them as the ten tagged lines of one "#CF" answer and takes them
// back one command each, then "##S" saves them. One table serves both directions.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ParamTree.h"

class TZel6912Interface;
class TZelConfigXml;
class TZelDeviceMask;
class TZelDeviceParameter;
class TZelProgramXml;

namespace zel {

struct ConfigField6912 {
    std::string_view Id;       // member of "SYSCFG"
    int Line;                  // line of the "#CF" answer, from 0
    std::string_view Command;  // sets the value; the value text follows without a blank
};

// In the order the group holds its members and the writer sends them. The writer switches the
// line speed after the "#BD" command, whose value is the device's baud rate.
inline constexpr std::array<ConfigField6912, 10> kConfigFields6912{{
    {"SYSID", 2, "#ID"},
    {"SL", 3, "#SL"},
    {"BD", 0, "#BD"},
    {"IV", 1, "#IV"},
    {"PT", 4, "#PT"},
    {"RT", 5, "#RT"},
    {"SA", 6, "#SA"},
    {"EA", 7, "#EA"},
    {"SB", 8, "#SB"},
    {"EB", 9, "#EB"},
}};

inline constexpr std::string_view kConfigGroup6912 = "SYSCFG";
inline constexpr std::string_view kRateId6912 = "BD";
inline constexpr std::string_view kReadCommand6912 = "#CF";
inline constexpr int kReadLines6912 = 10;
inline constexpr std::string_view kSaveCommand6912 = "##S";

// A decimal integer as the device's answers and the catalogue's texts carry it: leading
// blanks and a sign allowed, reading stops at the first character that is no digit; 0 when
// there is no digit or the number lies beyond the 32-bit range.
std::int32_t LeadingInt6912(std::string_view text);

// The value of one "#CF" answer line: the number after the two-character tag, as decimal
// text ("0" for a line shorter than three characters).
std::string ConfigLineValue6912(std::string_view line);

// The "SYSCFG" group of the "#CF" answer's lines; a line the answer lacks reads as 0.
ParamNode DecodeConfig6912(const std::vector<std::string>& lines);

// The value texts to send, in table order, when the "SYSCFG" group holds every member and
// each value is a whole number (an optional sign and digits) within the 32-bit range. Else
// `why` tells what is wrong and the result is false.
bool ConfigValues6912(const ParamList& parameters, std::array<std::string, 10>& values,
                      std::string& why);

// The "BD" definition under "SYSCFG" of the mask; null when either is missing.
TZelDeviceParameter* RateDefinition6912(const TZelDeviceMask& mask);

// --- The document's device side for family 3. ---
// The device type and version the link reports, through SetDeviceType.
bool IdentifyDevice6912(TZelConfigXml& document, TZel6912Interface& link);
// The reads and writes below check the document's version against its device mask in
// `catalogue` first.
// The "#CF" answer into the "SYSCFG" group and the document's name. After a read over a modem
// or TCP the catalogue's "BD" definition is marked read-only.
bool ReadConfiguration6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           TZel6912Interface& link);
// The "SYSCFG" values one command each, then "##S". Refused before anything is sent when a
// value is missing or not a whole number, or (direct link) "BD" gives no usable rate; on a
// direct link the port follows the device to its new rate after "#BD".
bool WriteConfiguration6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            TZel6912Interface& link);
// After ReadConfigurationFromDevice emptied the document: identification, the read (the
// link's own error text appended on failure), snapshot 3.
bool ReadFromDevice6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                        TZel6912Interface& link);
// After the device named its type and version: the write (the link's own error text
// appended on failure), snapshot 3.
bool WriteToDevice6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                       TZel6912Interface& link);

}  // namespace zel
