#pragma once
// Physical-input definitions of sensor drivers: the terminal type, terminals, modes, baud
// rates and protocols an input may use (id lists whose first item is the default).

#include <memory>
#include <string>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelSensorInputDriver : public TZelXmlNode {
public:
    TZelSensorInputDriver() : TZelXmlNode("input") {}

    std::string TerminalType;    // id of the terminal type the input is wired to
    std::string Terminals;       // id list of the allowed terminals
    std::string TerminalModes;   // id list of the allowed terminal modes
    std::string BaudRates;       // id list of the allowed baud rates
    std::string Protocols;       // id list of the allowed protocols
    std::string DefaultAddress;  // bus address of an input without one
    float MinRange = 0;          // measuring range of an analog input
    float MaxRange = 0;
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
