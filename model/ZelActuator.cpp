#include "model/ZelActuator.h"

#include "model/ZelActuatorOutputs.h"
#include "model/ZelInternalInputs.h"

TZelActuator::TZelActuator() : TZelDriverItem("actuator") {}

TZelActuator::~TZelActuator() = default;

std::unique_ptr<TZelXmlNode> TZelActuator::CreateNew() const {
    return std::make_unique<TZelActuator>();
}

void TZelActuator::ReadAttributes(const zel::XmlNode& element) {
    TZelDriverItem::ReadAttributes(element);
    Type = GetAttribute(element, "type");
}

bool TZelActuator::WriteAttributes(zel::XmlNode element) const {
    return WriteItemAttributes(element, Type);
}
