/*
 * Fills a device mask from its element: the attributes give the device-type key and the version
 * range, and each kind of child list is read as a chain. The First and Find accessors read only
 * the first list object of each chain, and terminal-type lookups go through the first hardware
 * definition. Clearing Used marks reaches the parameters and the hardware only, so driver marks
 * survive from one validation to the next.
 */
#include "model/ZelDeviceMask.h"

#include "model/ZelCatalogueAttributes.h"
#include "platform/XmlHelpers.h"

void TZelDeviceMask::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    DeviceType = zel::GetAttribute(element, "devicetype");
    Major = zel::ReadIntAttribute(element, "major", 0);
    Minor = zel::ReadIntAttribute(element, "minor", 0);
    MinorMax = zel::ReadIntAttribute(element, "minormax", 0);
    // MinorMax is raised to Minor so the range is never empty. For example, minor 3 with minormax
    // 1, or with minormax absent (read as 0), gives the range 3..3.
    if (MinorMax < Minor) MinorMax = Minor;
}

void TZelDeviceMask::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelDeviceParameters>(element);
    Hardware = zel::ReadChain<TZelDeviceHardware>(element);
    SensorDrivers = zel::ReadChain<TZelSensorDrivers>(element);
    CalculationDrivers = zel::ReadChain<TZelCalculationDrivers>(element);
    ActuatorDrivers = zel::ReadChain<TZelActuatorDrivers>(element);
    AlarmDrivers = zel::ReadChain<TZelAlarmDrivers>(element);
}

void TZelDeviceMask::ClearChildrenUsed() {
    if (Parameters) Parameters->ClearUsed();
    if (Hardware) Hardware->ClearUsed();
}

// Returns the hardware field itself, since it heads the chain. It is null when the element had no
// hardware definition.
TZelDeviceHardware* TZelDeviceMask::FirstHardware() const { return Hardware.get(); }

TZelDeviceParameter* TZelDeviceMask::FirstParameter() const {
    return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
}

TZelSensorDriver* TZelDeviceMask::FirstSensorDriver() const {
    return zel::FirstListItem<TZelSensorDrivers>(SensorDrivers.get());
}

TZelCalculationDriver* TZelDeviceMask::FirstCalculationDriver() const {
    return zel::FirstListItem<TZelCalculationDrivers>(CalculationDrivers.get());
}

TZelActuatorDriver* TZelDeviceMask::FirstActuatorDriver() const {
    return zel::FirstListItem<TZelActuatorDrivers>(ActuatorDrivers.get());
}

TZelAlarmDriver* TZelDeviceMask::FirstAlarmDriver() const {
    return zel::FirstListItem<TZelAlarmDrivers>(AlarmDrivers.get());
}

TZelDeviceParameter* TZelDeviceMask::FindParameter(std::string_view id) const {
    return zel::FindListItem<TZelDeviceParameters>(Parameters.get(), id);
}

TZelSensorDriver* TZelDeviceMask::FindSensorDriver(std::string_view id) const {
    return zel::FindListItem<TZelSensorDrivers>(SensorDrivers.get(), id);
}

TZelCalculationDriver* TZelDeviceMask::FindCalculationDriver(std::string_view id) const {
    return zel::FindListItem<TZelCalculationDrivers>(CalculationDrivers.get(), id);
}

TZelActuatorDriver* TZelDeviceMask::FindActuatorDriver(std::string_view id) const {
    return zel::FindListItem<TZelActuatorDrivers>(ActuatorDrivers.get(), id);
}

TZelAlarmDriver* TZelDeviceMask::FindAlarmDriver(std::string_view id) const {
    return zel::FindListItem<TZelAlarmDrivers>(AlarmDrivers.get(), id);
}

// Returns null when the mask has no hardware; later hardware definitions in the chain are never
// searched.
TZelTerminalType* TZelDeviceMask::FindTerminalType(std::string_view id) const {
    const TZelDeviceHardware* hardware = FirstHardware();
    return hardware != nullptr ? hardware->FindTerminalType(id) : nullptr;
}
