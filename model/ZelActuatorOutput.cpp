/*
 * Gives an actuator output an attribute table that is the terminal binding's alone, and counts it
 * as analogue only for the "AOUT" terminal type.
 */
#include "model/ZelActuatorOutput.h"

namespace {

// The terminal binding's attributes and nothing of its own.
const auto kActuatorOutputAttributes = zel::TerminalBindingTable<TZelActuatorOutput>({}, {});

}  // namespace

// The comparison is exact, so any other spelling counts as not analogue.
bool TZelActuatorOutput::IsAnalog() const { return TerminalType == "AOUT"; }

std::unique_ptr<TZelXmlNode> TZelActuatorOutput::CreateNew() const {
    return std::make_unique<TZelActuatorOutput>();
}

void TZelActuatorOutput::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kActuatorOutputAttributes, *this, element);
}

bool TZelActuatorOutput::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kActuatorOutputAttributes, *this, element);
}
