#include "model/ZelSensorInput.h"

#include "model/ZelCatalogueAttributes.h"
#include "platform/Numbers.h"

bool TZelSensorInput::IsAnalog() const { return TerminalType.starts_with("AIN"); }

std::unique_ptr<TZelXmlNode> TZelSensorInput::CreateNew() const {
    return std::make_unique<TZelSensorInput>();
}

void TZelSensorInput::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    TerminalType = GetAttribute(element, "terminaltype");
    Terminal = GetAttribute(element, "terminal");
    TerminalMode = GetAttribute(element, "terminalmode");
    BaudRate = GetAttribute(element, "baudrate");
    Protocol = GetAttribute(element, "protocol");
    Address = GetAttribute(element, "address");
    MinRange = zel::ReadFloatAttribute(element, "minrange");
    MaxRange = zel::ReadFloatAttribute(element, "maxrange");
    InitialValue = zel::ReadFloatAttribute(element, "initialvalue");
    AutoCalibration = zel::ReadFlagAttribute(element, "autocalibration");
}

bool TZelSensorInput::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    ok = SetAttribute(element, "terminaltype", TerminalType) && ok;
    ok = SetAttribute(element, "terminal", Terminal) && ok;
    ok = SetAttribute(element, "terminalmode", TerminalMode) && ok;
    ok = SetAttribute(element, "baudrate", BaudRate) && ok;
    ok = SetAttribute(element, "protocol", Protocol) && ok;
    ok = SetAttribute(element, "address", Address) && ok;
    if (IsAnalog()) {
        ok = SetAttribute(element, "minrange", zel::FormatFixed6(MinRange)) && ok;
        ok = SetAttribute(element, "maxrange", zel::FormatFixed6(MaxRange)) && ok;
        // The calibration the device holds; left out at its defaults, so files without it
        // read as before and older readers see nothing new.
        if (InitialValue != 0)
            ok = SetAttribute(element, "initialvalue", zel::FormatFixed6(InitialValue)) && ok;
        if (AutoCalibration) ok = SetAttribute(element, "autocalibration", "1") && ok;
    }
    return ok;
}
