#pragma once
// Physical-input definitions of sensor drivers: the terminal definition they share with
// actuator outputs, plus the protocols an input may use (an id list whose first item is the
// default), its default bus address and the range a new analog input starts with.

#include <memory>
#include <string>

#include "model/ZelDefinitionList.h"
#include "model/ZelTerminalDefinition.h"

class TZelSensorInputDriver : public TZelTerminalDefinition {
public:
    TZelSensorInputDriver() : TZelTerminalDefinition("input") {}

    std::string Protocols;       // id list of the allowed protocols
    std::string DefaultAddress;  // bus address of an input without one
    // The range a new input starts with when the definition fixes none (both ranges 0): the
    // user sets the range, and a device keeps the one it holds.
    float DefaultMinRange = 0;
    float DefaultMaxRange = 0;

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelSensorInputDriver>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;
};

// "inputs" under a sensor driver; clearing reaches the definitions.
class TZelSensorInputDrivers
    : public TZelDefinitionList<TZelSensorInputDrivers, TZelSensorInputDriver, true> {
public:
    TZelSensorInputDrivers() : TZelDefinitionList("inputs") {}
};
