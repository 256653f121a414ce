/*
 * Builds the combo-box entries for baud rates, providers and device types from the catalogue, and
 * maps a stored device-type reference back to its catalogue entry and mask. Each search walks the
 * catalogue in order and returns the first match.
 */
#include "app/logic/rows/CatalogueChoices.h"

#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"

namespace zel {

namespace {

template <class Range>
std::vector<CatalogueChoice> Choices(const Range& items) {
    std::vector<CatalogueChoice> choices;
    // Each item gives its name as the text and its id as the key.
    for (const auto& item : items) choices.push_back({item.Name, item.Id});
    return choices;
}

DeviceTypeRef RefOf(const TZelDeviceType& entry) {
    // Id plus version range tells apart device types that share an id.
    return {entry.Id, entry.Major, entry.Minor, entry.MinorMax};
}

}  // namespace

std::vector<CatalogueChoice> BaudRateChoices(const TZelProgramXml& catalogue) {
    return Choices(catalogue.BaudRateItems());
}

std::vector<CatalogueChoice> ProviderChoices(const TZelProgramXml& catalogue) {
    return Choices(catalogue.ProviderItems());
}

std::vector<DeviceTypeChoice> DeviceTypeChoices(const TZelProgramXml& catalogue) {
    std::vector<DeviceTypeChoice> choices;
    for (const TZelDeviceType& entry : catalogue.DeviceTypeItems()) {
        choices.push_back({entry.Name, RefOf(entry)});
    }
    return choices;
}

int ConfiguredDeviceTypeIndex(const std::vector<DeviceTypeRef>& entries,
                              const TZelConfigXml& document) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DeviceTypeRef& entry = entries[i];
        // Entries are tried in order, so when several match, the index of the first is returned.
        if (document.MatchesDeviceMask(entry.Id, entry.Major, entry.Minor, entry.MinorMax)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const TZelDeviceType* FindDeviceType(const TZelProgramXml& catalogue, const DeviceTypeRef& ref) {
    for (const TZelDeviceType& entry : catalogue.DeviceTypeItems()) {
        // The defaulted comparison checks id, Major, Minor and MinorMax, so the same id with
        // another range does not match.
        if (RefOf(entry) == ref) return &entry;
    }
    return nullptr;
}

TZelDeviceMask* DeviceMaskOf(const TZelProgramXml& catalogue, const DeviceTypeRef& ref) {
    const TZelDeviceType* entry = FindDeviceType(catalogue, ref);
    // With no matching entry the mask is never asked for.
    return entry ? catalogue.DeviceMaskFor(*entry) : nullptr;
}

}  // namespace zel
