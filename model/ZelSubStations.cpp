#include "model/ZelSubStations.h"

#include "model/ZelSubStation.h"

TZelSubStations::TZelSubStations() : TZelXmlNode("substations") {}

TZelSubStations::~TZelSubStations() = default;

std::unique_ptr<TZelXmlNode> TZelSubStations::CreateNew() const {
    return std::make_unique<TZelSubStations>();
}

void TZelSubStations::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Child = ReadChildren(std::make_unique<TZelSubStation>(), element, 0);
}

zel::XmlNode TZelSubStations::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    if (element && Child) WriteChain(Child.get(), document, element);
    return element;
}
