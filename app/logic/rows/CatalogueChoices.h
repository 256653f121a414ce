#pragma once
// The entries of the combo boxes filled from the catalogue. An entry names its catalogue node
// by id (and a device type also by its version range, since several share an id), never by
// pointer: the catalogue is replaced at every language switch.

#include <optional>
#include <string>
#include <vector>

class TZelConfigXml;
class TZelDeviceMask;
class TZelDeviceType;
class TZelProgramXml;

namespace zel {

struct CatalogueChoice {
    std::string Text;
    std::string Id;
};

// Baud rates and providers in catalogue order, text their name.
std::vector<CatalogueChoice> BaudRateChoices(const TZelProgramXml& catalogue);
std::vector<CatalogueChoice> ProviderChoices(const TZelProgramXml& catalogue);

// One device-type entry of the catalogue.
struct DeviceTypeRef {
    std::string Id;
    int Major = 0;
    int Minor = 0;
    int MinorMax = 0;
    bool operator==(const DeviceTypeRef&) const = default;
};

struct DeviceTypeChoice {
    std::string Text;
    DeviceTypeRef Ref;
};

// Device types in catalogue order, text their name.
std::vector<DeviceTypeChoice> DeviceTypeChoices(const TZelProgramXml& catalogue);

// The first entry whose device mask the document matches; -1 when none does.
int ConfiguredDeviceTypeIndex(const std::vector<DeviceTypeRef>& entries,
                              const TZelConfigXml& document);

// The device-type entry and the device mask it names (the first mask of exactly its type and
// version range); null when the catalogue has none.
const TZelDeviceType* FindDeviceType(const TZelProgramXml& catalogue, const DeviceTypeRef& ref);
TZelDeviceMask* DeviceMaskOf(const TZelProgramXml& catalogue, const DeviceTypeRef& ref);

}  // namespace zel
