#pragma once
// Actuator drivers: the templates data outputs (actuators) are made from and validated
// against.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelXmlNode.h"

class TZelActuatorDriver : public TZelXmlNode {
public:
    TZelActuatorDriver() : TZelXmlNode("actuatordriver") {}

    std::string Type;          // copied into a new actuator
    float NormalInterval = 0;  // normal interval of a new actuator
    float AlarmInterval = 0;   // alarm interval of a new actuator
    std::string Exclude;       // actuator drivers no longer offered while one of these is used
    std::string OptionBoards;  // option-board filter; empty admits every board
    std::unique_ptr<TZelDeviceParameters> Parameters;    // chain of TZelDeviceParameters
    std::unique_ptr<TZelInternalInputDrivers> Inputs;    // chain of TZelInternalInputDrivers
    std::unique_ptr<TZelActuatorOutputDrivers> Outputs;  // chain of TZelActuatorOutputDrivers

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelActuatorDriver>();
    }
    void Read(const zel::XmlNode& element) override;
    void ReadAttributes(const zel::XmlNode& element) override;

    bool SupportsOptionBoard(std::string_view boardId) const;
    bool Excludes(std::string_view driverId) const;

    TZelDeviceParameter* FirstParameter() const;
    TZelInternalInputDriver* FirstInput() const;
    TZelActuatorOutputDriver* FirstOutput() const;
    TZelInternalInputDriver* FindInput(std::string_view id) const;
    TZelActuatorOutputDriver* FindOutput(std::string_view id) const;
};

class TZelActuatorDrivers
    : public TZelDefinitionList<TZelActuatorDrivers, TZelActuatorDriver, false> {
public:
    TZelActuatorDrivers() : TZelDefinitionList("actuatordrivers") {}
};
