#pragma once
// A device mask: the definitions for one device type and one version range (firmware major
// version Major, minor versions Minor to MinorMax inclusive): its device parameters, its
// hardware and its sensor, calculation, actuator and alarm drivers.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelActuatorDriver.h"
#include "model/ZelAlarmDriver.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceHardware.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelXmlNode.h"

class TZelDeviceMask : public TZelXmlNode {
public:
    TZelDeviceMask() : TZelXmlNode("devicemask") {}

    std::string DeviceType;  // device-type key ("ZEL717", ...)
    int Major = 0;
    int Minor = 0;
    int MinorMax = 0;                                            // never below Minor once read
    std::unique_ptr<TZelDeviceParameters> Parameters;            // chain of TZelDeviceParameters
    std::unique_ptr<TZelDeviceHardware> Hardware;                // chain of TZelDeviceHardware
    std::unique_ptr<TZelSensorDrivers> SensorDrivers;            // chain of TZelSensorDrivers
    std::unique_ptr<TZelCalculationDrivers> CalculationDrivers;  // chain of TZelCalculationDrivers
    std::unique_ptr<TZelActuatorDrivers> ActuatorDrivers;        // chain of TZelActuatorDrivers
    std::unique_ptr<TZelAlarmDrivers> AlarmDrivers;              // chain of TZelAlarmDrivers

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelDeviceMask>();
    }
    void Read(const zel::XmlNode& element) override;
    void ReadAttributes(const zel::XmlNode& element) override;

    // The first hardware definition; null when the mask has none.
    TZelDeviceHardware* FirstHardware() const;

    // Items of the first list of each kind (null when there is none) and lookups by id,
    // ignoring case.
    TZelDeviceParameter* FirstParameter() const;
    TZelSensorDriver* FirstSensorDriver() const;
    TZelCalculationDriver* FirstCalculationDriver() const;
    TZelActuatorDriver* FirstActuatorDriver() const;
    TZelAlarmDriver* FirstAlarmDriver() const;

    TZelDeviceParameter* FindParameter(std::string_view id) const;
    TZelSensorDriver* FindSensorDriver(std::string_view id) const;
    TZelCalculationDriver* FindCalculationDriver(std::string_view id) const;
    TZelActuatorDriver* FindActuatorDriver(std::string_view id) const;
    TZelAlarmDriver* FindAlarmDriver(std::string_view id) const;
    // A terminal type of the first hardware definition.
    TZelTerminalType* FindTerminalType(std::string_view id) const;

protected:
    // Parameters and hardware are consumed by a validation; the driver lists keep their marks.
    void ClearChildrenUsed() override;
};

class TZelDeviceMasks : public TZelDefinitionList<TZelDeviceMasks, TZelDeviceMask, true> {
public:
    TZelDeviceMasks() : TZelDefinitionList("devicemasks") {}
};
