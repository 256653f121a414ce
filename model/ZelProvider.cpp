/*
 * Reads a provider preset along with its parameter definitions, and hands out the first of those
 * definitions.
 */
#include "model/ZelProvider.h"

void TZelProvider::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelDeviceParameters>(element);
}

TZelDeviceParameter* TZelProvider::FirstParameter() const {
    return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
}
