#pragma once
// Physical-output definitions of actuator drivers.

#include <memory>
#include <string>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelActuatorOutputDriver : public TZelXmlNode {
public:
    TZelActuatorOutputDriver() : TZelXmlNode("output") {}

    std::string TerminalType;   // id of the terminal type the output is wired to
    std::string Terminals;      // id list of the allowed terminals, first is the default
    std::string TerminalModes;  // id list of the allowed modes, first is the default
    std::string BaudRates;      // id list of the allowed baud rates, first is the default
    float MinRange = 0;         // output range of an analog output
    float MaxRange = 0;

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelActuatorOutputDriver>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;
};

// "outputs" under an actuator driver; clearing reaches the definitions.
class TZelActuatorOutputDrivers
    : public TZelDefinitionList<TZelActuatorOutputDrivers, TZelActuatorOutputDriver, true> {
public:
    TZelActuatorOutputDrivers() : TZelDefinitionList("outputs") {}
};
