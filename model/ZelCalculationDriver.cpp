/*
 * Reads a calculation driver's attributes and adds its type to the base ones.
 */
#include "model/ZelCalculationDriver.h"

#include "platform/XmlHelpers.h"

void TZelCalculationDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Type = zel::GetAttribute(element, "type");
}
