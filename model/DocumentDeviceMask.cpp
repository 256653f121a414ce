/*
 * Finds the catalogue's device mask for a document by asking the document, mask by mask, whether
 * it matches that mask's type and version range.
 */
#include "model/DocumentDeviceMask.h"

#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"

namespace zel {

const TZelDeviceMask* DeviceMaskOf(const TZelProgramXml* catalogue, const TZelConfigXml& document) {
    if (catalogue == nullptr) return nullptr;
    for (const TZelDeviceMask& mask : catalogue->DeviceMaskItems()) {
        // The first match wins, so a document that several masks accept gets the earliest one.
        if (document.MatchesDeviceMask(mask.DeviceType, mask.Major, mask.Minor, mask.MinorMax))
            return &mask;
    }
    return nullptr;
}

}  // namespace zel
