#pragma once
// The answers of the actual-values and SD-card requests, read without a link: answer in,
// values out. The family readers on the link (exchange/Zel935xxServices.cpp,
// Zel070Services.cpp) apply them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ZelDefinitionList.h"
#include "model/ZelInternalOutput.h"

class TZelConfigXml;

namespace zel {

// The text a link left in its data buffer: up to the first NUL, never past the buffer.
std::string_view AnswerText(std::span<const std::uint8_t> buffer);

// The fields of an actual-values answer ("D;", a time stamp, ";", fields): what follows the
// ';' after the time stamp; nothing when the answer lacks "D;" or that ';'.
std::optional<std::string_view> ActualValueFields(std::string_view answer);

// One output's value as the 935xx family reports it. `Read` is false when the answer did not
// give the value (its field missing or not a number): such an output is not read, never 0.
struct ActualValue935xx {
    std::int32_t LogId = 0;
    float Value = 0;
    std::uint32_t Status = 0;
    bool Read = true;
    bool operator==(const ActualValue935xx&) const = default;
};

// The values of `outputs` outputs in the answer's order, three ';'-terminated fields each (log
// identifier, value, status); other fields the answer does not hold read as 0. Nothing when
// the answer has no fields part.
std::optional<std::vector<ActualValue935xx>> ParseActualValues935xx(std::string_view answer,
                                                                    std::size_t outputs);

// One code-and-value pair of a 070 answer; the status is the character after a '*' in the
// value, 0 without one. `Read` is false when the value field is missing or not a number.
struct CodedValue070 {
    std::string Code;
    float Value = 0;
    std::uint32_t Status = 0;
    bool Read = true;
    bool operator==(const CodedValue070&) const = default;
};

// Calls `visit` for every output of the list's items, items and outputs in list order.
template <class List, class Visit>
void ForEachOutput(const List* list, Visit&& visit) {
    for (auto& item : ListItems(list))
        for (TZelInternalOutput& output : ListItems(item.Outputs.get())) visit(output);
}

// Before a refresh: every value the last one gave is no longer current until this one gives it
// again (the values themselves stay, to be shown as not current).
void MarkValuesNotCurrent(TZelConfigXml& document);

// The pairs of a 070 answer in its order. An empty answer (the device had nothing to report)
// gives no pairs; an answer without a fields part gives nothing.
std::optional<std::vector<CodedValue070>> ParseActualValues070(std::string_view answer);

struct SdCardFilling {
    int Percent = 0;
    int Size = 0;  // kilobytes
    bool operator==(const SdCardFilling&) const = default;
};

// A 935xx card type ("SDCARD" of the "HARDWARE" group): the first block the search probes and
// the blocks that make the card full. Nothing for a type without a card.
struct SdCardRange935xx {
    std::uint32_t FirstProbe = 0;
    std::uint32_t FullBlocks = 0;
};
std::optional<SdCardRange935xx> SdCardRangeOf935xx(std::int64_t cardType);
// The same for the "SDCARD" text as it stands: only exactly "1", "2" or "3" names a card (the
// download takes the value so, the filling reads its leading integer).
std::optional<SdCardRange935xx> SdCardRangeOfText935xx(std::string_view value);

// The filling of a 935xx card whose last used block is `lastUsed` (two 512-byte blocks a
// kilobyte).
SdCardFilling SdCardFillingOf935xx(std::uint32_t lastUsed, const SdCardRange935xx& range);

// The 8 data bytes of the 070 answer: percent and kilobytes, little-endian 32-bit unsigned;
// values beyond the int range clamp.
SdCardFilling SdCardFillingOf070(std::span<const std::uint8_t, 8> data);

}  // namespace zel
