#include "model/ZelActuator.h"

#include "model/ZelActuatorOutputs.h"
#include "model/ZelAttributeTable.h"
#include "model/ZelInternalInputs.h"

namespace {

const zel::ItemAttribute<TZelActuator> kActuatorAttributes[] = {
    {"id", &TZelActuator::Id},
    {"name", zel::NodeName{}},
    {"driver", &TZelActuator::Driver},
    {"type", &TZelActuator::Type},
    {"normalinterval", &TZelActuator::NormalInterval, zel::Written::AboveZero},
    {"alarminterval", &TZelActuator::AlarmInterval, zel::Written::AboveZero},
};

}  // namespace

TZelActuator::TZelActuator() : TZelDriverItem("actuator") {}

TZelActuator::~TZelActuator() = default;

std::unique_ptr<TZelXmlNode> TZelActuator::CreateNew() const {
    return std::make_unique<TZelActuator>();
}

void TZelActuator::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kActuatorAttributes, *this, element);
}

bool TZelActuator::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kActuatorAttributes, *this, element);
}
