#include "model/ZelActuatorDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelOptionBoard.h"
#include "platform/XmlHelpers.h"

void TZelActuatorDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Type = zel::GetAttribute(element, "type");
    NormalInterval = zel::ReadFloatAttribute(element, "normalinterval");
    AlarmInterval = zel::ReadFloatAttribute(element, "alarminterval");
    Exclude = zel::GetAttribute(element, "exclude");
    OptionBoards = zel::GetAttribute(element, "optionboards");
}

void TZelActuatorDriver::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelDeviceParameters>(element);
    Inputs = zel::ReadChain<TZelInternalInputDrivers>(element);
    Outputs = zel::ReadChain<TZelActuatorOutputDrivers>(element);
}

bool TZelActuatorDriver::SupportsOptionBoard(std::string_view boardId) const {
    return zel::OptionBoardListAdmits(OptionBoards, boardId);
}

bool TZelActuatorDriver::Excludes(std::string_view driverId) const {
    return IdListContains(Exclude, driverId);
}

TZelDeviceParameter* TZelActuatorDriver::FirstParameter() const {
    return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
}

TZelInternalInputDriver* TZelActuatorDriver::FirstInput() const {
    return zel::FirstListItem<TZelInternalInputDrivers>(Inputs.get());
}

TZelActuatorOutputDriver* TZelActuatorDriver::FirstOutput() const {
    return zel::FirstListItem<TZelActuatorOutputDrivers>(Outputs.get());
}

TZelInternalInputDriver* TZelActuatorDriver::FindInput(std::string_view id) const {
    return zel::FindListItem<TZelInternalInputDrivers>(Inputs.get(), id);
}

TZelActuatorOutputDriver* TZelActuatorDriver::FindOutput(std::string_view id) const {
    return zel::FindListItem<TZelActuatorOutputDrivers>(Outputs.get(), id);
}
