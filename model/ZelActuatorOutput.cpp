#include "model/ZelActuatorOutput.h"

#include "model/ZelAttributeTable.h"

namespace {

bool IsAnalogueOutput(const TZelActuatorOutput& output) { return output.TerminalType == "AOUT"; }

// Only an analogue output carries its range.
const zel::ItemAttribute<TZelActuatorOutput> kAttributes[] = {
    {"id", &TZelActuatorOutput::Id},
    {"name", zel::NodeName{}},
    {"terminaltype", &TZelActuatorOutput::TerminalType},
    {"terminal", &TZelActuatorOutput::Terminal},
    {"terminalmode", &TZelActuatorOutput::TerminalMode},
    {"baudrate", &TZelActuatorOutput::BaudRate},
    {"minrange", &TZelActuatorOutput::MinRange, zel::Written::Always, IsAnalogueOutput},
    {"maxrange", &TZelActuatorOutput::MaxRange, zel::Written::Always, IsAnalogueOutput},
};

}  // namespace

std::unique_ptr<TZelXmlNode> TZelActuatorOutput::CreateNew() const {
    return std::make_unique<TZelActuatorOutput>();
}

void TZelActuatorOutput::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kAttributes, *this, element);
}

bool TZelActuatorOutput::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kAttributes, *this, element);
}
