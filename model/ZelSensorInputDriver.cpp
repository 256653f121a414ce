#include "model/ZelSensorInputDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "platform/XmlHelpers.h"

void TZelSensorInputDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    TerminalType = zel::GetAttribute(element, "terminaltype");
    Terminals = zel::GetAttribute(element, "terminals");
    TerminalModes = zel::GetAttribute(element, "terminalmodes");
    BaudRates = zel::GetAttribute(element, "baudrates");
    Protocols = zel::GetAttribute(element, "protocols");
    DefaultAddress = zel::GetAttribute(element, "defaultaddress");
    MinRange = zel::ReadFloatAttribute(element, "minrange");
    MaxRange = zel::ReadFloatAttribute(element, "maxrange");
    DefaultMinRange = zel::ReadFloatAttribute(element, "defaultminrange");
    DefaultMaxRange = zel::ReadFloatAttribute(element, "defaultmaxrange");
}
