#include "model/ZelSensorDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelOptionBoard.h"
#include "platform/XmlHelpers.h"

void TZelSensorDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    SensorType = zel::GetAttribute(element, "sensortype");
    NormalInterval = zel::ReadFloatAttribute(element, "normalinterval");
    AlarmInterval = zel::ReadFloatAttribute(element, "alarminterval");
    Exclude = zel::GetAttribute(element, "exclude");
    OptionBoards = zel::GetAttribute(element, "optionboards");
}

void TZelSensorDriver::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelDeviceParameters>(element);
    Inputs = zel::ReadChain<TZelSensorInputDrivers>(element);
    Outputs = zel::ReadChain<TZelInternalOutputDrivers>(element);
}

bool TZelSensorDriver::SupportsOptionBoard(std::string_view boardId) const {
    return zel::OptionBoardListAdmits(OptionBoards, boardId);
}

bool TZelSensorDriver::Excludes(std::string_view driverId) const {
    return IdListContains(Exclude, driverId);
}

TZelDeviceParameter* TZelSensorDriver::FirstParameter() const {
    return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
}

TZelSensorInputDriver* TZelSensorDriver::FirstInput() const {
    return zel::FirstListItem<TZelSensorInputDrivers>(Inputs.get());
}

TZelInternalOutputDriver* TZelSensorDriver::FirstOutput() const {
    return zel::FirstListItem<TZelInternalOutputDrivers>(Outputs.get());
}

TZelSensorInputDriver* TZelSensorDriver::FindInput(std::string_view id) const {
    return zel::FindListItem<TZelSensorInputDrivers>(Inputs.get(), id);
}

TZelInternalOutputDriver* TZelSensorDriver::FindOutput(std::string_view id) const {
    return zel::FindListItem<TZelInternalOutputDrivers>(Outputs.get(), id);
}
