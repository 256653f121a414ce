/*
 * Loads an alarm-driver definition: its starting limits, hysteresis and delay from attributes,
 * plus its chain of input drivers, which the two lookups below search.
 */
#include "model/ZelAlarmDriver.h"

#include "model/ZelCatalogueAttributes.h"

void TZelAlarmDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    // The reals go through ReadFloatAttribute; a missing delay reads as 0.
    LowLowLimit = zel::ReadFloatAttribute(element, "lowlowlimit");
    LowLimit = zel::ReadFloatAttribute(element, "lowlimit");
    HighLimit = zel::ReadFloatAttribute(element, "highlimit");
    HighHighLimit = zel::ReadFloatAttribute(element, "highhighlimit");
    Hysteresis = zel::ReadFloatAttribute(element, "hysteresis");
    AlarmDelay = zel::ReadIntAttribute(element, "alarmdelay", 0);
}

void TZelAlarmDriver::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Inputs = zel::ReadChain<TZelInternalInputDrivers>(element);
}

// Alarm validation uses this first input driver to name the watched input.
TZelInternalInputDriver* TZelAlarmDriver::FirstInput() const {
    return zel::FirstListItem<TZelInternalInputDrivers>(Inputs.get());
}

TZelInternalInputDriver* TZelAlarmDriver::FindInput(std::string_view id) const {
    return zel::FindListItem<TZelInternalInputDrivers>(Inputs.get(), id);
}
