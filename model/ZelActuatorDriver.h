#pragma once
// Actuator drivers: the templates data outputs (actuators) are made from and validated
// against.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelItemDriver.h"

class TZelActuatorDriver
    : public TZelItemDriver<TZelInternalInputDrivers, TZelActuatorOutputDrivers> {
public:
    TZelActuatorDriver() : TZelItemDriver("actuatordriver") {}

    std::string Type;          // copied into a new actuator
    float NormalInterval = 0;  // normal interval of a new actuator
    float AlarmInterval = 0;   // alarm interval of a new actuator
    std::string Exclude;       // actuator drivers no longer offered while one of these is used
    std::string OptionBoards;  // option-board filter; empty admits every board

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelActuatorDriver>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;

    bool SupportsOptionBoard(std::string_view boardId) const;
    bool Excludes(std::string_view driverId) const;
};

class TZelActuatorDrivers
    : public TZelDefinitionList<TZelActuatorDrivers, TZelActuatorDriver, false> {
public:
    TZelActuatorDrivers() : TZelDefinitionList("actuatordrivers") {}
};
