/*
 * Reads an internal-output definition of the catalogue: its attributes, then its device parameters
 * as a child list, and gives access to the first of those parameters.
 */
#include "model/ZelInternalOutputDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "platform/MessageText.h"
#include "platform/XmlHelpers.h"

void TZelInternalOutputDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    const std::string typeKey = zel::GetAttribute(element, "typeid");
    // A non-empty "typeid" is a text key translated through zel::Text and takes precedence over
    // the literal "type" attribute.
    Type = typeKey.empty() ? zel::GetAttribute(element, "type") : zel::Text(typeKey);
    Unit = zel::GetAttribute(element, "unit");
    Code = zel::GetAttribute(element, "code");
    OutputId = zel::GetAttribute(element, "outputid");
    // Decimals is 0 when the attribute is absent.
    Decimals = zel::ReadIntAttribute(element, "decimals", 0);
    LowBoundary = zel::ReadFloatAttribute(element, "lowboundary");
    HighBoundary = zel::ReadFloatAttribute(element, "highboundary");
    DefaultSelected = zel::ReadFlagAttribute(element, "defaultselected");
}

void TZelInternalOutputDriver::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    // The previous parameter list, if any, is replaced by the one read.
    Parameters = zel::ReadChain<TZelDeviceParameters>(element);
}

TZelDeviceParameter* TZelInternalOutputDriver::FirstParameter() const {
    // Null when there is no parameter list or it holds no item.
    return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
}
