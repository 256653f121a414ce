#include "dialogs/logic/NumberText.h"

#include <algorithm>
#include <limits>

#include "platform/Numbers.h"

namespace zel {

std::string NumberText(double value) { return FormatValue(value); }

double NumberFromText(std::string_view text, double fallback) {
    return ReadValue(text).value_or(fallback);
}

float FloatFromText(std::string_view text, float fallback) {
    const std::optional<double> value = ReadValue(text);
    if (!value) return fallback;
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(*value, -kLargest, kLargest));
}

}  // namespace zel
