#include "dialogs/logic/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "model/ZelDeviceParameter.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// A limit as the refusal shows it: "0.######", or a short exponent form for the far ends of a
// float ("3.4e38"), which "0.######" would spell out in 39 digits.
std::string LimitText(double value) {
    if (std::fabs(value) < 1e9) return FormatValue(value);
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1);
    if (error != std::errc()) return FormatValue(value);
    std::string text(buffer, end);
    // "3.4e+38" reads as "3.4e38"; the point follows the user's separator.
    if (const std::size_t plus = text.find("e+"); plus != std::string::npos)
        text.erase(plus + 1, 1);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = DecimalSeparator();
    return text;
}

// A field that takes any value the device stores: no limit but the 32-bit float's own.
bool WithoutDeviceRange(const NumberField& field) {
    constexpr double floatMax = std::numeric_limits<float>::max();
    return !field.Whole && !field.AboveMin && field.Min <= -floatMax && field.Max >= floatMax;
}

// Whether the number lies beyond the limit the float sets on its side, with no nearer limit of
// the field there: then what the user learns is that the device cannot store it.
bool BeyondTheFloat(double value, const NumberField& field) {
    constexpr double floatMax = std::numeric_limits<float>::max();
    return (value > floatMax && field.Max >= floatMax) ||
           (value < -floatMax && field.Min <= -floatMax);
}

// A text of a number beyond a double, which ReadValue refuses: too large (an infinity of its
// sign) or too near 0 (a zero of its sign).
struct BeyondADouble {
    double Value;
    bool TooSmall;
};
std::optional<BeyondADouble> OutOfRangeOf(std::string_view text) {
    std::string number = Trim(text);
    for (char& c : number)
        if (c == ',') c = '.';
    std::string_view view = number;
    const bool negative = !view.empty() && view[0] == '-';
    if (!view.empty() && (view[0] == '-' || view[0] == '+')) view.remove_prefix(1);
    if (view.empty() || !(IsDecimalDigit(view[0]) || view[0] == '.')) return std::nullopt;
    double ignored = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), ignored,
                                              std::chars_format::general);
    if (error != std::errc::result_out_of_range || end != view.data() + view.size())
        return std::nullopt;
    // From where the first significant digit stands and the exponent, the decimal order of
    // magnitude tells too large from too small.
    const std::size_t exponentAt = view.find_first_of("eE");
    const std::string_view mantissa = view.substr(0, exponentAt);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return std::nullopt;
    long long order = first < point ? static_cast<long long>(point - first)
                                    : -static_cast<long long>(first - point - 1);
    if (exponentAt != std::string_view::npos) {
        std::string_view exponent = view.substr(exponentAt + 1);
        const bool down = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+'))
            exponent.remove_prefix(1);
        // An exponent past a long long is far beyond either end all the same.
        long long shift = 0;
        if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), shift).ec !=
            std::errc())
            shift = std::numeric_limits<int>::max();
        shift = std::min<long long>(shift, std::numeric_limits<int>::max());
        order += down ? -shift : shift;
    }
    if (order <= 0) return BeyondADouble{negative ? -0.0 : 0.0, true};
    return BeyondADouble{negative ? -HUGE_VAL : HUGE_VAL, false};
}

}  // namespace

std::string NumberText(double value) { return FormatValue(value); }

NumberField FloatField(std::string name) {
    NumberField field;
    field.Name = std::move(name);
    return field;
}

NumberField WholeField(std::string name, double min, double max) {
    NumberField field;
    field.Name = std::move(name);
    field.Min = min;
    field.Max = max;
    field.Whole = true;
    return field;
}

NumberField NumberFieldOf(const TZelDeviceParameter& definition) {
    NumberField field = FloatField(definition.Name);
    if (definition.HasMinRange) field.Min = definition.MinRange;
    if (definition.HasMaxRange) field.Max = definition.MaxRange;
    return field;
}

std::string RangeText(const NumberField& field) {
    return FormatText(Text(field.AboveMin ? "NUMBER_RANGE_ABOVE_UP_TO" : "NUMBER_RANGE_FROM_TO"),
                      {LimitText(field.Min), LimitText(field.Max)});
}

std::string FieldName(std::string_view groupKey, std::string_view fieldKey) {
    return Text(groupKey) + ", " + Text(fieldKey);
}

TypedNumber ReadTypedNumber(std::string_view text, const NumberField& field) {
    std::optional<double> value = ReadValue(text);
    const bool inRange = value && std::isfinite(*value) &&
                         (field.AboveMin ? *value > field.Min : *value >= field.Min) &&
                         *value <= field.Max && (!field.Whole || std::trunc(*value) == *value);
    if (inRange) return {value, {}};
    const std::string typed = Trim(text);
    if (!value) {
        const std::optional<BeyondADouble> beyond = OutOfRangeOf(text);
        // Too near 0 to be held at all; a field of whole numbers names its range instead.
        if (beyond && beyond->TooSmall && !field.Whole)
            return {std::nullopt,
                    FormatText(Text("TYPED_NUMBER_TOO_SMALL_REFUSED"), {field.Name, typed})};
        if (beyond && !beyond->TooSmall) value = beyond->Value;
    }
    if (value && BeyondTheFloat(*value, field))
        return {std::nullopt,
                FormatText(Text("TYPED_NUMBER_TOO_LARGE_REFUSED"), {field.Name, typed})};
    // A range of the float's own limits would only tell the user what a number is.
    if (!value && WithoutDeviceRange(field))
        return {std::nullopt, FormatText(Text("TYPED_NO_NUMBER_REFUSED"), {field.Name, typed})};
    const std::string_view key =
        field.Whole ? "TYPED_WHOLE_NUMBER_REFUSED" : "TYPED_NUMBER_REFUSED";
    return {std::nullopt, FormatText(Text(key), {field.Name, typed, RangeText(field)})};
}

}  // namespace zel
