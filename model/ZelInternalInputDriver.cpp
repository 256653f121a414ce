#include "model/ZelInternalInputDriver.h"

#include "platform/XmlHelpers.h"

void TZelInternalInputDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Inputs = zel::GetAttribute(element, "inputs");
}
