/*
 * Reads an input definition: the terminal-definition attributes first, then its protocol list,
 * default bus address and starting range, with both range bounds read as floats.
 */
#include "model/ZelSensorInputDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "platform/XmlHelpers.h"

void TZelSensorInputDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelTerminalDefinition::ReadAttributes(element);
    Protocols = zel::GetAttribute(element, "protocols");
    DefaultAddress = zel::GetAttribute(element, "defaultaddress");
    DefaultMinRange = zel::ReadFloatAttribute(element, "defaultminrange");
    DefaultMaxRange = zel::ReadFloatAttribute(element, "defaultmaxrange");
}
