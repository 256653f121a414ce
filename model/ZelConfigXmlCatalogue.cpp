// The configuration document against the program-definition catalogue: the
// device-mask match of a loaded file and the validation of the whole document.

#include "model/ValidationPass.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"

bool TZelConfigXml::CatalogueAccepts(const TZelProgramXml& catalogue, const std::string& type,
                                     int major, int minor) {
    for (const TZelDeviceMask& mask : catalogue.DeviceMaskItems())
        if (zel::DeviceMaskAccepts(type, major, minor, mask.DeviceType, mask.Major, mask.Minor,
                                   mask.MinorMax))
            return true;
    return false;
}

bool TZelConfigXml::CatalogueKnows(const TZelProgramXml& catalogue, const std::string& type) {
    for (const TZelDeviceMask& mask : catalogue.DeviceMaskItems())
        if (mask.DeviceType == type) return true;
    return false;
}

std::string TZelConfigXml::ValidateAll(bool& Ok, TZelDeviceMask* mask, TZelProgramXml* catalogue) {
    Ok = true;
    // The items check against this document's family, the mask and the catalogue; tags, codes
    // and references are looked up in one index of the document, and the rates every data
    // output is a multiple of are worked out once, all for the whole run.
    const zel::ValidationPass pass(*this, mask, catalogue);
    // Marks left by validators on other definitions (terminals used by sensor
    // inputs, for example) live from here to the end, across the lists.
    if (catalogue != nullptr) catalogue->ClearUsed();
    const struct {
        TZelXmlNode* list;
        TZelXmlNode* definitions;
    } lists[] = {
        {Parameters.get(), mask != nullptr ? mask->Parameters.get() : nullptr},
        {Hardware.get(), mask != nullptr ? mask->Hardware.get() : nullptr},
        {Sensors.get(), mask != nullptr ? mask->SensorDrivers.get() : nullptr},
        {Calculations.get(), mask != nullptr ? mask->CalculationDrivers.get() : nullptr},
        {Actuators.get(), mask != nullptr ? mask->ActuatorDrivers.get() : nullptr},
        {Alarms.get(), mask != nullptr ? mask->AlarmDrivers.get() : nullptr},
    };
    std::string text;
    for (const auto& entry : lists) {
        if (entry.list == nullptr) continue;
        if (!Ok) break;
        // Whether the document leaves the user a choice is nobody's question here, so the
        // checks do not work it out.
        text = ValidateChain(entry.list, Ok, nullptr, entry.definitions, true);
    }
    return text;
}
