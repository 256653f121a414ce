#pragma once
// Internal-input definitions of calculation, actuator and alarm drivers: which outputs of
// sensors and calculations an input accepts, as a pattern of references.

#include <memory>
#include <string>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelInternalInputDriver : public TZelXmlNode {
public:
    TZelInternalInputDriver() : TZelXmlNode("input") {}

    // Pattern of accepted outputs: "sensor.<driver>.<output>", "sensor.<driver>.*", the same
    // with "calculation.", or "*.*.*"; several may stand in one text.
    std::string Inputs;

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelInternalInputDriver>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;

    // How many sensor and calculation outputs of the working document the pattern accepts,
    // judged with the drivers of the current device mask.
    int CountAvailableInputs() const;
};

// "inputs" under a calculation, actuator or alarm driver; clearing reaches the definitions.
class TZelInternalInputDrivers
    : public TZelDefinitionList<TZelInternalInputDrivers, TZelInternalInputDriver, true> {
public:
    TZelInternalInputDrivers() : TZelDefinitionList("inputs") {}
};
