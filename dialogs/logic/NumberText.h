#pragma once
// Numbers in the edits of the dialogs and pages: shown "0.######" with the user's decimal
// separator, and typed by the user under one rule. A typed text counts only when it is, as a
// whole, a decimal number ('.' or ',' as the point, an exponent allowed: "1e2" is 100) inside
// the field's range, and a whole number where the field counts things; anything else, the
// empty text included, is refused with a text that names the field and its range, and the
// caller keeps the value it had.
//
//     const zel::TypedNumber decimals =
//         zel::ReadTypedNumber(text, zel::WholeField(zel::Text("DECIMALS"), 0, 6));
//     if (!decimals) return zel::AcceptResult::Failed(decimals.Refusal);

#include <limits>
#include <optional>
#include <string>
#include <string_view>

class TZelDeviceParameter;

namespace zel {

std::string NumberText(double value);

// One typed field: its name as the user sees it and what it accepts.
struct NumberField {
    std::string Name;
    double Min = -std::numeric_limits<float>::max();
    double Max = std::numeric_limits<float>::max();
    bool AboveMin = false;  // Min itself is refused (a rate must be more than 0)
    bool Whole = false;     // counts, samples, decimals: no fraction
};
// A value stored as a 32-bit float: any finite one.
NumberField FloatField(std::string name);
NumberField WholeField(std::string name, double min, double max);
// A catalogue "number" parameter: its name and the limits it gives; fractions allowed.
NumberField NumberFieldOf(const TZelDeviceParameter& definition);

// What the user typed into a field: the number, or why it is refused.
struct TypedNumber {
    std::optional<double> Value;
    std::string Refusal;

    explicit operator bool() const { return Value.has_value(); }
    float AsFloat() const { return static_cast<float>(Value.value_or(0)); }
    int AsInt() const { return static_cast<int>(Value.value_or(0)); }
};
TypedNumber ReadTypedNumber(std::string_view text, const NumberField& field);

// The field's range as the refusal words it ("from 0 to 6", "above 0 up to 60").
std::string RangeText(const NumberField& field);

// A field's name made of a group caption and the caption of the field ("Parameter range,
// Minimum"), both message keys.
std::string FieldName(std::string_view groupKey, std::string_view fieldKey);

}  // namespace zel
