/*
 * Reads a protocol definition: the base attributes, the addressable flag and its address range,
 * where -1 stands for a missing bound.
 */
#include "model/ZelProtocol.h"

#include "model/ZelCatalogueAttributes.h"

void TZelProtocol::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Addressable = zel::ReadFlagAttribute(element, "addressable");
    MinAddr = zel::ReadIntAttribute(element, "minaddr", -1);
    MaxAddr = zel::ReadIntAttribute(element, "maxaddr", -1);
}
