#include "model/ZelSensorInput.h"

#include "model/ZelAttributeTable.h"

namespace {

bool IsAnalogInput(const TZelSensorInput& input) { return input.IsAnalog(); }

// Only an analog input carries its range, and its calibration when that is not at its
// defaults (so files without it read as before and older readers see nothing new).
const zel::ItemAttribute<TZelSensorInput> kAttributes[] = {
    {"id", &TZelSensorInput::Id},
    {"name", zel::NodeName{}},
    {"terminaltype", &TZelSensorInput::TerminalType},
    {"terminal", &TZelSensorInput::Terminal},
    {"terminalmode", &TZelSensorInput::TerminalMode},
    {"baudrate", &TZelSensorInput::BaudRate},
    {"protocol", &TZelSensorInput::Protocol},
    {"address", &TZelSensorInput::Address},
    {"minrange", &TZelSensorInput::MinRange, zel::Written::Always, IsAnalogInput},
    {"maxrange", &TZelSensorInput::MaxRange, zel::Written::Always, IsAnalogInput},
    {"initialvalue", &TZelSensorInput::InitialValue, zel::Written::NotDefault, IsAnalogInput},
    {"autocalibration", &TZelSensorInput::AutoCalibration, zel::Written::NotDefault, IsAnalogInput},
};

}  // namespace

bool TZelSensorInput::IsAnalog() const { return TerminalType.starts_with("AIN"); }

std::unique_ptr<TZelXmlNode> TZelSensorInput::CreateNew() const {
    return std::make_unique<TZelSensorInput>();
}

void TZelSensorInput::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kAttributes, *this, element);
}

bool TZelSensorInput::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kAttributes, *this, element);
}
