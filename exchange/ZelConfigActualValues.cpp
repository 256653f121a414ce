// The answers of the actual-values and SD-card requests of the 935xx and 070 families, read
// within their length.

#include "exchange/ZelConfigActualValues.h"

#include <algorithm>
#include <limits>

#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

// The next ';'-terminated field of `text`, which loses it and its ';'; the rest when no ';'
// follows.
std::string_view NextField(std::string_view& text) {
    // Example: on "12;3.5;" the field is "12" and the text becomes "3.5;"; on "7" the field is "7"
    // and the text empties; empty text keeps giving empty fields.
    const std::size_t end = text.find(';');
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return field;
}

// Saturates instead of wrapping: 5000000000 becomes 2147483647.
std::int32_t ClampedInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Status bits as the device writes them: a number within 32 bits taken as its bit pattern.
std::uint32_t StatusBits(std::string_view field) {
    // Negative numbers down to the int32 minimum keep their two's-complement pattern (-1 gives
    // 0xFFFFFFFF); anything above 4294967295 saturates to it.
    const std::int64_t value = std::clamp<std::int64_t>(ReadLeadingInteger(field),
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::uint32_t>::max());
    return static_cast<std::uint32_t>(value);
}

int ClampedInt(std::uint32_t value) {
    return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

// Byte 0 is the lowest: 01 00 00 00 gives 1.
std::uint32_t Le32(std::span<const std::uint8_t, 4> bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

}  // namespace

std::string_view AnswerText(std::span<const std::uint8_t> buffer) {
    // Without a NUL the whole buffer is the answer.
    const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(buffer.data()),
            static_cast<std::size_t>(end - buffer.begin())};
}

std::optional<std::string_view> ActualValueFields(std::string_view answer) {
    // Only the first "D;" counts and text before it is skipped: "xD;120000;5;" gives "5;".
    const std::size_t mark = answer.find("D;");
    if (mark == std::string_view::npos) return std::nullopt;
    answer.remove_prefix(mark + 2);
    const std::size_t stampEnd = answer.find(';');
    if (stampEnd == std::string_view::npos) return std::nullopt;
    return answer.substr(stampEnd + 1);
}

std::optional<std::vector<ActualValue935xx>> ParseActualValues935xx(std::string_view answer,
                                                                    std::size_t outputs) {
    std::optional<std::string_view> fields = ActualValueFields(answer);
    if (!fields) return std::nullopt;
    std::vector<ActualValue935xx> values(outputs);
    for (ActualValue935xx& value : values) {
        // Each output takes exactly three fields in turn; fields past `outputs` times three are
        // ignored.
        value.LogId = ClampedInt32(ReadLeadingInteger(NextField(*fields)));
        const std::string_view number = NextField(*fields);
        // Read comes from whether the field parses as a number, while Value takes
        // ReadLeadingFloat's result either way.
        value.Read = LeadingReal(number).has_value();
        value.Value = ReadLeadingFloat(number);
        value.Status = StatusBits(NextField(*fields));
    }
    return values;
}

std::optional<std::vector<CodedValue070>> ParseActualValues070(std::string_view answer) {
    std::vector<CodedValue070> pairs;
    // An empty answer is caught before the "D;" search, so it gives an empty list rather than
    // nothing.
    if (answer.empty()) return pairs;
    std::optional<std::string_view> fields = ActualValueFields(answer);
    if (!fields) return std::nullopt;
    // Pairs are taken two fields at a time until the fields run out; a trailing code without a
    // value field still makes a pair.
    while (!fields->empty()) {
        CodedValue070 pair;
        pair.Code = std::string(NextField(*fields));
        const std::string_view value = NextField(*fields);
        pair.Read = LeadingReal(value).has_value();
        pair.Value = ReadLeadingFloat(value);
        // Example: "12.5*A" gives Status 'A' as its character code; a '*' as the last character
        // leaves Status 0.
        const std::size_t star = value.find('*');
        if (star != std::string_view::npos && star + 1 < value.size())
            pair.Status = static_cast<unsigned char>(value[star + 1]);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::optional<SdCardRange935xx> SdCardRangeOf935xx(std::int64_t cardType) {
    switch (cardType) {
        case 1:
            return SdCardRange935xx{131072, 262144};
        case 2:
            return SdCardRange935xx{2097152, 4194304};
        case 3:
            return SdCardRange935xx{1048576, 2097152};
        default:
            return std::nullopt;
    }
}

std::optional<SdCardRange935xx> SdCardRangeOfText935xx(std::string_view value) {
    // A one-character value names the type of its digit; any other character no known type.
    if (value.size() != 1) return std::nullopt;
    // "2" gives type 2; a non-digit character maps to a number outside 1 to 3 and so to nothing.
    return SdCardRangeOf935xx(value[0] - '0');
}

SdCardFilling SdCardFillingOf935xx(std::uint32_t lastUsed, const SdCardRange935xx& range) {
    SdCardFilling filling;
    // Two blocks make a kilobyte: 1000 blocks give 500.
    filling.Size = ClampedInt(lastUsed / 2);
    // The product is taken in 64 bits so that lastUsed times 100 cannot overflow; with type 1
    // (262144 full blocks) and 131072 used, this gives 50. The percent is not capped at 100.
    const std::uint64_t percent = std::uint64_t{lastUsed} * 100 / range.FullBlocks;
    filling.Percent = ClampedInt(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(percent, std::numeric_limits<std::uint32_t>::max())));
    return filling;
}

SdCardFilling SdCardFillingOf070(std::span<const std::uint8_t, 8> data) {
    // The first four bytes give the percent and the next four the kilobytes, in the order of
    // SdCardFilling's members.
    return {ClampedInt(Le32(data.subspan<0, 4>())), ClampedInt(Le32(data.subspan<4, 4>()))};
}

void MarkValuesNotCurrent(TZelConfigXml& document) {
    const auto demote = [](TZelInternalOutput& output) {
        // Only Current values are demoted; any other state stays as it was.
        if (output.ValueState == TZelInternalOutput::ReadState::Current)
            output.ValueState = TZelInternalOutput::ReadState::NotCurrent;
    };
    // Outputs of both sensors and calculations are demoted.
    ForEachOutput(document.Sensors.get(), demote);
    ForEachOutput(document.Calculations.get(), demote);
}

}  // namespace zel
