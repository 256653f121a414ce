#include "model/ZelCalculationDriver.h"

#include "platform/XmlHelpers.h"

void TZelCalculationDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Type = zel::GetAttribute(element, "type");
}

void TZelCalculationDriver::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelDeviceParameters>(element);
    Inputs = zel::ReadChain<TZelInternalInputDrivers>(element);
    Outputs = zel::ReadChain<TZelInternalOutputDrivers>(element);
}

TZelDeviceParameter* TZelCalculationDriver::FirstParameter() const {
    return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
}

TZelInternalInputDriver* TZelCalculationDriver::FirstInput() const {
    return zel::FirstListItem<TZelInternalInputDrivers>(Inputs.get());
}

TZelInternalOutputDriver* TZelCalculationDriver::FirstOutput() const {
    return zel::FirstListItem<TZelInternalOutputDrivers>(Outputs.get());
}

TZelInternalInputDriver* TZelCalculationDriver::FindInput(std::string_view id) const {
    return zel::FindListItem<TZelInternalInputDrivers>(Inputs.get(), id);
}

TZelInternalOutputDriver* TZelCalculationDriver::FindOutput(std::string_view id) const {
    return zel::FindListItem<TZelInternalOutputDrivers>(Outputs.get(), id);
}
