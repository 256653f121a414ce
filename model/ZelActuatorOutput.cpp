#include "model/ZelActuatorOutput.h"

#include "model/ZelCatalogueAttributes.h"
#include "platform/Numbers.h"

std::unique_ptr<TZelXmlNode> TZelActuatorOutput::CreateNew() const {
    return std::make_unique<TZelActuatorOutput>();
}

void TZelActuatorOutput::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    TerminalType = GetAttribute(element, "terminaltype");
    Terminal = GetAttribute(element, "terminal");
    TerminalMode = GetAttribute(element, "terminalmode");
    BaudRate = GetAttribute(element, "baudrate");
    MinRange = zel::ReadFloatAttribute(element, "minrange");
    MaxRange = zel::ReadFloatAttribute(element, "maxrange");
}

bool TZelActuatorOutput::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    ok = SetAttribute(element, "terminaltype", TerminalType) && ok;
    ok = SetAttribute(element, "terminal", Terminal) && ok;
    ok = SetAttribute(element, "terminalmode", TerminalMode) && ok;
    ok = SetAttribute(element, "baudrate", BaudRate) && ok;
    if (TerminalType == "AOUT") {
        ok = SetAttribute(element, "minrange", zel::FormatFixed6(MinRange)) && ok;
        ok = SetAttribute(element, "maxrange", zel::FormatFixed6(MaxRange)) && ok;
    }
    return ok;
}
