#include "model/ZelActuator.h"

#include "model/ScheduleField.h"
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

// A data output that leaves its list is destroyed (removed, or its list or document replaced):
// the rates the others run on may move, as with a change of its fields.
TZelActuator::~TZelActuator() { zel::CountScheduleChange(); }

std::unique_ptr<TZelXmlNode> TZelActuator::CreateNew() const {
    return std::make_unique<TZelActuator>();
}

void TZelActuator::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kActuatorAttributes, *this, element);
}

bool TZelActuator::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kActuatorAttributes, *this, element);
}
