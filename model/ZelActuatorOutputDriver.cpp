/*
 * Reads an actuator output definition's terminal attributes after the base node's, keeping the
 * terminal, mode and baud-rate lists as raw text.
 */
#include "model/ZelActuatorOutputDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "platform/XmlHelpers.h"

void TZelActuatorOutputDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    TerminalType = zel::GetAttribute(element, "terminaltype");
    Terminals = zel::GetAttribute(element, "terminals");
    TerminalModes = zel::GetAttribute(element, "terminalmodes");
    BaudRates = zel::GetAttribute(element, "baudrates");
    // The range is read for every output, analogue or not.
    MinRange = zel::ReadFloatAttribute(element, "minrange");
    MaxRange = zel::ReadFloatAttribute(element, "maxrange");
}
