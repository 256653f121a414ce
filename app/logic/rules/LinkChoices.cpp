/*
 * Holds the port page's fixed family list in one static table, finds a family's place in it, and
 * derives what the page preselects for a remembered family from the family traits table.
 */
#include "app/logic/rules/LinkChoices.h"

#include "model/FamilyTraits.h"

namespace zel {

const std::array<FamilyChoice, 4>& FamilyChoices() {
    static constexpr std::array<FamilyChoice, 4> choices = {{
        {"ZEL-93 II / ZEL-93 III / ZEL-520", kFamily935xx},
        {"ZEL-070 / ZEL-062", kFamily070},
        {"ZEL-717 / ZEL-8140", kFamily717},
        {"ZEL-6912", kFamily6912},
    }};
    return choices;
}

int FamilyChoiceIndex(int family) {
    const auto& choices = FamilyChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].Family == family) return static_cast<int>(i);
    }
    return -1;
}

std::string_view DefaultBaudText(int family) { return TraitsOfFamily(family).DefaultBaudText; }

// A family without its own preset entry falls back to index 0, the first choice, so the preset
// never carries -1. The baud text comes from the family's traits in either case.
LinkPreset PresetForProtocol(int protocol) {
    const bool ownEntry = FamilyOffers(protocol, &FamilyTraits::PortPagePreset);
    return {ownEntry ? FamilyChoiceIndex(protocol) : 0, DefaultBaudText(protocol)};
}

}  // namespace zel
