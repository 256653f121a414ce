#pragma once
// Sensor drivers: the templates sensors are made from and validated against.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelItemDriver.h"
#include "model/ZelSensorInputDriver.h"

class TZelSensorDriver : public TZelItemDriver<TZelSensorInputDrivers, TZelInternalOutputDrivers> {
public:
    TZelSensorDriver() : TZelItemDriver("sensordriver") {}

    std::string SensorType;    // type text of the driver
    float NormalInterval = 0;  // normal sample interval of a new sensor
    float AlarmInterval = 0;   // alarm sample interval of a new sensor
    std::string Exclude;       // sensor drivers no longer offered while one of these is used
    std::string OptionBoards;  // option-board filter; empty admits every board

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelSensorDriver>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;

    bool SupportsOptionBoard(std::string_view boardId) const;
    // Whether a sensor of this driver keeps a sensor of `driverId` from being offered.
    bool Excludes(std::string_view driverId) const;
};

// "sensordrivers": clearing keeps the drivers' list contents untouched.
class TZelSensorDrivers : public TZelDefinitionList<TZelSensorDrivers, TZelSensorDriver, false> {
public:
    TZelSensorDrivers() : TZelDefinitionList("sensordrivers") {}
};
