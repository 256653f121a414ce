#pragma once
// Calculation drivers: the templates calculations are made from and validated against.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelXmlNode.h"

class TZelCalculationDriver : public TZelXmlNode {
public:
    TZelCalculationDriver() : TZelXmlNode("calculationdriver") {}

    std::string Type;  // kind of calculation, copied into the calculation
    std::unique_ptr<TZelDeviceParameters> Parameters;    // chain of TZelDeviceParameters
    std::unique_ptr<TZelInternalInputDrivers> Inputs;    // chain of TZelInternalInputDrivers
    std::unique_ptr<TZelInternalOutputDrivers> Outputs;  // chain of TZelInternalOutputDrivers

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelCalculationDriver>();
    }
    void Read(const zel::XmlNode& element) override;
    void ReadAttributes(const zel::XmlNode& element) override;

    TZelDeviceParameter* FirstParameter() const;
    TZelInternalInputDriver* FirstInput() const;
    TZelInternalOutputDriver* FirstOutput() const;
    TZelInternalInputDriver* FindInput(std::string_view id) const;
    TZelInternalOutputDriver* FindOutput(std::string_view id) const;
};

class TZelCalculationDrivers
    : public TZelDefinitionList<TZelCalculationDrivers, TZelCalculationDriver, false> {
public:
    TZelCalculationDrivers() : TZelDefinitionList("calculationdrivers") {}
};
