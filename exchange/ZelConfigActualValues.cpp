// Actual values and SD-card filling of the 935xx and 070 families: the answers read within
// their length, and the document's outputs changed only by an answer that could be read.

#include "exchange/ZelConfigActualValues.h"

#include <algorithm>
#include <limits>

#include "exchange/ZelConfig070.h"
#include "exchange/ZelConfig935xx.h"
#include "link/Zel070Interface.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

// The next ';'-terminated field of `text`, which loses it and its ';'; the rest when no ';'
// follows.
std::string_view NextField(std::string_view& text) {
    const std::size_t end = text.find(';');
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return field;
}

std::int32_t ClampedInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Status bits as the device writes them: a number within 32 bits taken as its bit pattern.
std::uint32_t StatusBits(std::string_view field) {
    const std::int64_t value = std::clamp<std::int64_t>(ReadLeadingInteger(field),
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::uint32_t>::max());
    return static_cast<std::uint32_t>(value);
}

int ClampedInt(std::uint32_t value) {
    return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

std::uint32_t Le32(std::span<const std::uint8_t, 4> bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// Calls `visit` for every output of the list's items, items and outputs in list order.
template <class List, class Visit>
void ForEachOutput(const List* list, Visit&& visit) {
    for (auto& item : ListItems(list))
        for (TZelInternalOutput& output : ListItems(item.Outputs.get())) visit(output);
}

}  // namespace

std::string_view AnswerText(std::span<const std::uint8_t> buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(buffer.data()),
            static_cast<std::size_t>(end - buffer.begin())};
}

std::optional<std::string_view> ActualValueFields(std::string_view answer) {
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
        value.LogId = ClampedInt32(ReadLeadingInteger(NextField(*fields)));
        const std::string_view number = NextField(*fields);
        value.Read = LeadingReal(number).has_value();
        value.Value = ReadLeadingFloat(number);
        value.Status = StatusBits(NextField(*fields));
    }
    return values;
}

std::optional<std::vector<CodedValue070>> ParseActualValues070(std::string_view answer) {
    std::vector<CodedValue070> pairs;
    if (answer.empty()) return pairs;
    std::optional<std::string_view> fields = ActualValueFields(answer);
    if (!fields) return std::nullopt;
    while (!fields->empty()) {
        CodedValue070 pair;
        pair.Code = std::string(NextField(*fields));
        const std::string_view value = NextField(*fields);
        pair.Read = LeadingReal(value).has_value();
        pair.Value = ReadLeadingFloat(value);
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

SdCardFilling SdCardFillingOf935xx(std::uint32_t lastUsed, const SdCardRange935xx& range) {
    SdCardFilling filling;
    filling.Size = ClampedInt(lastUsed / 2);
    const std::uint64_t percent = std::uint64_t{lastUsed} * 100 / range.FullBlocks;
    filling.Percent = ClampedInt(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(percent, std::numeric_limits<std::uint32_t>::max())));
    return filling;
}

SdCardFilling SdCardFillingOf070(std::span<const std::uint8_t, 8> data) {
    return {ClampedInt(Le32(data.subspan<0, 4>())), ClampedInt(Le32(data.subspan<4, 4>()))};
}

void MarkValuesNotCurrent(TZelConfigXml& document) {
    const auto demote = [](TZelInternalOutput& output) {
        if (output.ValueState == TZelInternalOutput::ReadState::Current)
            output.ValueState = TZelInternalOutput::ReadState::NotCurrent;
    };
    ForEachOutput(document.Sensors.get(), demote);
    ForEachOutput(document.Calculations.get(), demote);
}

bool ReadActualValues935xx(TZelConfigXml& document, TZel935XXInterface& link) {
    document.LastError = link.GetActualValues();
    if (!document.LastError.empty()) return false;
    std::vector<TZelInternalOutput*> outputs;
    const auto collect = [&outputs](TZelInternalOutput& output) { outputs.push_back(&output); };
    ForEachOutput(document.Sensors.get(), collect);
    ForEachOutput(document.Calculations.get(), collect);
    const auto values = ParseActualValues935xx(AnswerText(link.DataBuffer), outputs.size());
    if (!values) {
        link.Log("No actual values in answer");
        document.LastError = Text("ACTUAL_VALUES_GET_FAILED");
        return false;
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const ActualValue935xx& value = (*values)[i];
        // An answer short of this output leaves it as it was: no made-up 0.
        if (!value.Read) continue;
        outputs[i]->LogId = value.LogId;
        outputs[i]->Value = value.Value;
        outputs[i]->Status = value.Status;
        outputs[i]->ValueState = TZelInternalOutput::ReadState::Current;
    }
    return true;
}

bool ReadActualValues070(TZelConfigXml& document, TZel070Interface& link) {
    // The answer names sensor outputs only: without sensors there is nothing to ask for.
    if (!document.Sensors || !document.Sensors->Child) {
        document.LastError = Text("ACTUAL_VALUES_NO_SENSORS");
        return false;
    }
    document.LastError = link.GetActualValues();
    if (!document.LastError.empty()) return false;
    const auto pairs = ParseActualValues070(AnswerText(link.DataBuffer));
    if (!pairs) {
        link.Log("No actual values in answer");
        document.LastError = Text("ACTUAL_VALUES_GET_FAILED");
        return false;
    }
    for (const CodedValue070& pair : *pairs) {
        if (!pair.Read) continue;
        TZelInternalOutput* found = nullptr;
        ForEachOutput(document.Sensors.get(), [&](TZelInternalOutput& output) {
            if (found == nullptr && output.Code == pair.Code) found = &output;
        });
        if (found == nullptr) continue;
        found->Value = pair.Value;
        found->LogId = 0;
        found->Status = pair.Status;
        found->ValueState = TZelInternalOutput::ReadState::Current;
    }
    return true;
}

bool GetSdCardFilling935xx(TZelConfigXml& document, TZel935XXInterface& link, int& percent,
                           int& size) {
    const TZelParameter* group = FindListItem(document.Parameters.get(), "HARDWARE");
    if (group == nullptr || FirstListItem(group->Parameters.get()) == nullptr) {
        // The configuration says nothing of a card.
        document.LastError = Text("NO_SDCARD_AVAILABLE");
        return false;
    }
    const TZelParameter* card = FindListItem(group->Parameters.get(), "SDCARD");
    const auto range = SdCardRangeOf935xx(card != nullptr ? ReadLeadingInteger(card->Value) : 0);
    if (!range) {
        document.LastError = Text("NO_SDCARD_AVAILABLE");
        return false;
    }
    // Only the data memory is searched, never the backup.
    std::string error;
    const std::optional<std::uint32_t> lastUsed =
        link.FindLastUsedRecord(error, 0, range->FirstProbe);
    document.LastError = error;
    if (!lastUsed) {
        if (document.LastError.empty()) document.LastError = Text("SDCARD_FILLING_GET_FAILED");
        return false;
    }
    const SdCardFilling filling = SdCardFillingOf935xx(*lastUsed, *range);
    percent = filling.Percent;
    size = filling.Size;
    return true;
}

bool GetSdCardFilling070(TZelConfigXml& document, TZel070Interface& link, int& percent, int& size) {
    document.LastError = link.GetSdCardFilling();
    if (!document.LastError.empty()) return false;
    const SdCardFilling filling =
        SdCardFillingOf070(std::span<const std::uint8_t>(link.DataBuffer).first<8>());
    percent = filling.Percent;
    size = filling.Size;
    return true;
}

}  // namespace zel
