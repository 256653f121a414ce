/*
 * Helpers the family exchanges share; each failing one leaves its text in a LastError and returns
 * false (or null for the mask), so callers can return its result directly.
 */
#include "exchange/FamilyExchange.h"

#include "link/ZelInterface.h"
#include "model/DocumentDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"

namespace zel {

bool NotForThisFamily(std::string& lastError) {
    lastError = Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE");
    return false;
}

bool FailWithKey(TZelConfigXml& document, const char* key) {
    document.LastError = Text(key);
    return false;
}

bool IdentifyByReportedType(TZelConfigXml& document, TZelInterface& link) {
    std::string type;
    int major = 0;
    int minor = 0;
    // A non-empty text from the link is its failure; it stays in LastError and SetDeviceType is
    // not tried.
    document.LastError = link.GetDeviceType(type, major, minor);
    if (!document.LastError.empty()) return false;
    if (!document.SetDeviceType(type, major, minor))
        return FailWithKey(document, "CONFIGURATION_NOT_COMPATIBLE");
    return true;
}

const TZelDeviceMask* MaskOrVersionError(const TZelProgramXml* catalogue, TZelConfigXml& document) {
    const TZelDeviceMask* mask = DeviceMaskOf(catalogue, document);
    if (mask == nullptr) document.LastError = Text("DEVICE_CONFIGURATION_VERSION_ERROR");
    return mask;
}

}  // namespace zel
