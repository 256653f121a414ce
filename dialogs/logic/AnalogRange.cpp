/*
 * Parses the analog span and unit out of a terminal-mode name, computes a parameter range on the
 * straight line through two measured points, and reads the typed range edits into single-precision
 * numbers.
 */
#include "dialogs/logic/AnalogRange.h"

#include <cmath>
#include <limits>

#include "dialogs/logic/NumberText.h"
#include "platform/Numbers.h"

namespace zel {

AnalogMode ParseModeName(std::string_view name) {
    AnalogMode mode;
    const std::size_t dots = name.find("..");
    mode.Min = ReadLeadingReal(name.substr(0, dots));
    // Without "..", Max stays 0. For "4..20 mA", Min is read from "4" and Max from "20 mA", giving
    // 20.
    if (dots != std::string_view::npos) mode.Max = ReadLeadingReal(name.substr(dots + 2));

    const std::size_t blank = name.find(' ');
    const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
    const std::size_t end = name.find(';');
    // For "4..20 mA" the blank is at 5, so the unit starts at 6 and, with no ';', is "mA"; "0..2.5
    // V;differential" gives "V".
    if (end == std::string_view::npos)
        mode.Unit = std::string(name.substr(start));
    else if (end > start)
        mode.Unit = std::string(name.substr(start, end - start));
    return mode;
}

std::optional<ParameterRange> TwoPointRange(double parameter1, double parameter2, double analog1,
                                            double analog2, const AnalogMode& mode) {
    // Equal analog values would make the slope a division by zero.
    if (analog1 == analog2) return std::nullopt;
    const double slope = (parameter2 - parameter1) / (analog2 - analog1);
    const double offset = parameter1 - slope * analog1;
    // Example: points (4 -> 0) and (20 -> 100) give slope 6.25 and offset -25, so a 4..20 mode
    // yields the range 0..100.
    const double min = slope * mode.Min + offset;
    const double max = slope * mode.Max + offset;
    const auto fits = [](double value) {
        // The result is stored as float, so anything beyond float's largest magnitude is rejected
        // rather than cast.
        return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
    };
    if (!fits(min) || !fits(max)) return std::nullopt;
    return ParameterRange{static_cast<float>(min), static_cast<float>(max)};
}

std::string ReadParameterRange(std::string_view minText, std::string_view maxText,
                               ParameterRange& range) {
    const TypedNumber min =
        ReadTypedNumber(minText, FloatField(FieldName("PARAMETER_RANGE", "MIN")));
    if (!min) return min.Refusal;
    const TypedNumber max =
        ReadTypedNumber(maxText, FloatField(FieldName("PARAMETER_RANGE", "MAX")));
    if (!max) return max.Refusal;
    // Both edits are read before `range` is assigned, so either refusal leaves it untouched.
    range = {min.AsFloat(), max.AsFloat()};
    return {};
}

}  // namespace zel
