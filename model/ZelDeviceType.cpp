/*
 * Reads a device-type entry's version range. MinorMax is raised to Minor when it is lower or
 * absent.
 */
#include "model/ZelDeviceType.h"

#include "model/ZelCatalogueAttributes.h"

void TZelDeviceType::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Major = zel::ReadIntAttribute(element, "major", 0);
    Minor = zel::ReadIntAttribute(element, "minor", 0);
    MinorMax = zel::ReadIntAttribute(element, "minormax", 0);
    if (MinorMax < Minor) MinorMax = Minor;
}
