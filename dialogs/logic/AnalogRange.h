#pragma once
// The arithmetic of the analog dialogs: the analog span and unit a terminal-mode name carries
// ("4..20 mA", "0..2.5 V;differential"), and the parameter range of a straight line through
// two measured points.

#include <optional>
#include <string>
#include <string_view>

namespace zel {

struct AnalogMode {
    double Min = 0;
    double Max = 0;
    std::string Unit;
};

// Minimum: the number before the first "..", maximum: the number after it, each read from
// the start of its text with '.' as the point whatever the locale (0 when there is none).
// Unit: the text after the first blank, ending before the first ';' (a name without a blank
// starts its unit at its first character).
AnalogMode ParseModeName(std::string_view name);

struct ParameterRange {
    float Min = 0;
    float Max = 0;
};

// The line through (analog1 -> parameter1) and (analog2 -> parameter2), taken at the mode's
// analog minimum and maximum. No range when the analog values are equal or the result is not
// a finite single-precision number.
std::optional<ParameterRange> TwoPointRange(double parameter1, double parameter2, double analog1,
                                            double analog2, const AnalogMode& mode);

// The "Parameter range" edits of the analog dialogs as typed: `range` set and an empty text
// when both are numbers, else the refusal that names the field (`range` untouched).
std::string ReadParameterRange(std::string_view minText, std::string_view maxText,
                               ParameterRange& range);

}  // namespace zel
