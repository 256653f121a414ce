/*
 * Reads a terminal definition from its attributes: its terminal type, three lists of allowed
 * terminals, modes and baud rates, and its range. OffersChoice is true when any one of the three
 * lists offers a choice under zel::OffersChoice. That is what makes a terminal binding's check
 * mark the item as not fixed.
 */
#include "model/ZelTerminalDefinition.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelValidation.h"
#include "platform/XmlHelpers.h"

void TZelTerminalDefinition::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    TerminalType = zel::GetAttribute(element, "terminaltype");
    Terminals = zel::GetAttribute(element, "terminals");
    TerminalModes = zel::GetAttribute(element, "terminalmodes");
    BaudRates = zel::GetAttribute(element, "baudrates");
    MinRange = zel::ReadFloatAttribute(element, "minrange");
    MaxRange = zel::ReadFloatAttribute(element, "maxrange");
}

bool TZelTerminalDefinition::OffersChoice() const {
    return zel::OffersChoice(Terminals) || zel::OffersChoice(TerminalModes) ||
           zel::OffersChoice(BaudRates);
}
