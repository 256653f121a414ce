#include "model/ZelSensorInput.h"

namespace {

// Only an analog input carries its range, and its calibration when that is not at its
// defaults (so files without it read as before and older readers see nothing new).
bool IsAnalogInput(const TZelSensorInput& input) { return input.IsAnalog(); }

const auto kSensorInputAttributes = zel::TerminalBindingTable<TZelSensorInput>(
    {
        {"protocol", &TZelSensorInput::Protocol},
        {"address", &TZelSensorInput::Address},
    },
    {
        {"initialvalue", &TZelSensorInput::InitialValue, zel::Written::NotDefault, IsAnalogInput},
        {"autocalibration", &TZelSensorInput::AutoCalibration, zel::Written::NotDefault,
         IsAnalogInput},
    });

}  // namespace

bool TZelSensorInput::IsAnalog() const { return TerminalType.starts_with("AIN"); }

std::unique_ptr<TZelXmlNode> TZelSensorInput::CreateNew() const {
    return std::make_unique<TZelSensorInput>();
}

void TZelSensorInput::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kSensorInputAttributes, *this, element);
}

bool TZelSensorInput::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kSensorInputAttributes, *this, element);
}
