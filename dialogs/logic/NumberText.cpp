#include "dialogs/logic/NumberText.h"

#include <charconv>
#include <cmath>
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
    const std::optional<double> value = ReadValue(text);
    const bool inRange = value && std::isfinite(*value) &&
                         (field.AboveMin ? *value > field.Min : *value >= field.Min) &&
                         *value <= field.Max && (!field.Whole || std::trunc(*value) == *value);
    if (inRange) return {value, {}};
    const std::string_view key =
        field.Whole ? "TYPED_WHOLE_NUMBER_REFUSED" : "TYPED_NUMBER_REFUSED";
    return {std::nullopt, FormatText(Text(key), {field.Name, Trim(text), RangeText(field)})};
}

}  // namespace zel
