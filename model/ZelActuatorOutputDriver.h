#pragma once
// Physical-output definitions of actuator drivers: the terminal definition they share with
// sensor inputs, and nothing of their own.

#include <memory>

#include "model/ZelDefinitionList.h"
#include "model/ZelTerminalDefinition.h"

class TZelActuatorOutputDriver : public TZelTerminalDefinition {
public:
    TZelActuatorOutputDriver() : TZelTerminalDefinition("output") {}

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelActuatorOutputDriver>();
    }
};

// "outputs" under an actuator driver; clearing reaches the definitions.
class TZelActuatorOutputDrivers
    : public TZelDefinitionList<TZelActuatorOutputDrivers, TZelActuatorOutputDriver, true> {
public:
    TZelActuatorOutputDrivers() : TZelDefinitionList("outputs") {}
};
