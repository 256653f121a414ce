#pragma once
// Output definitions of sensor and calculation drivers: the values such an item delivers.

#include <memory>
#include <string>

#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelXmlNode.h"

class TZelInternalOutputDriver : public TZelXmlNode {
public:
    TZelInternalOutputDriver() : TZelXmlNode("output") {}

    std::string Type;                                  // text of the key in "typeid", else "type"
    std::string Unit;                                  // unit copied into the output
    std::string Code;                                  // code a new output starts with
    std::string OutputId;                              // output id copied into the output
    int Decimals = 0;                                  // number of decimals
    float LowBoundary = 0;                             // lower boundary of the value
    float HighBoundary = 0;                            // upper boundary of the value
    bool DefaultSelected = false;                      // a new sensor gets an output for it
    std::unique_ptr<TZelDeviceParameters> Parameters;  // chain of TZelDeviceParameters

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelInternalOutputDriver>();
    }
    void Read(const zel::XmlNode& element) override;
    void ReadAttributes(const zel::XmlNode& element) override;

    TZelDeviceParameter* FirstParameter() const;
};

// "outputs" under a sensor or calculation driver; clearing reaches the definitions.
class TZelInternalOutputDrivers
    : public TZelDefinitionList<TZelInternalOutputDrivers, TZelInternalOutputDriver, true> {
public:
    TZelInternalOutputDrivers() : TZelDefinitionList("outputs") {}
};
