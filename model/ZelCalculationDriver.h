#pragma once
// Calculation drivers: the templates calculations are made from and validated against.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelItemDriver.h"

class TZelCalculationDriver
    : public TZelItemDriver<TZelInternalInputDrivers, TZelInternalOutputDrivers> {
public:
    TZelCalculationDriver() : TZelItemDriver("calculationdriver") {}

    std::string Type;  // kind of calculation, copied into the calculation

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelCalculationDriver>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;
};

class TZelCalculationDrivers
    : public TZelDefinitionList<TZelCalculationDrivers, TZelCalculationDriver, false> {
public:
    TZelCalculationDrivers() : TZelDefinitionList("calculationdrivers") {}
};
