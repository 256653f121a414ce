#pragma once
// A calculation: new values made from sensor and calculation outputs by a calculation driver.
// Its sample intervals are derived from its inputs; the averaging types also carry a
// calculation interval (the averaging period).

#include <memory>
#include <string>

#include "model/ZelDriverItem.h"

class TZelInternalInputs;
class TZelInternalOutputs;
class TZelCalculationDriver;

// Driver: id of the calculation-driver definition.
class TZelCalculation : public TZelDriverItem<TZelInternalInputs, TZelInternalOutputs> {
public:
    TZelCalculation();
    ~TZelCalculation() override;

    std::string Type;               // "type": the driver's type ("average", "middle", ...)
    float CalculationInterval = 0;  // "calculationinterval", seconds: the averaging period

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Building and checking (ZelCalculationValidate.cpp) ----
    // Name, Driver and Type from the definition; intervals and id untouched.
    void SetDriver(const TZelCalculationDriver& definition);
    // SetDriver, then fresh parameters, inputs and outputs from the definition.
    void CreateFromDriver(const TZelCalculationDriver& definition);
    // Against the calculation drivers: derives the intervals from the inputs and applies the
    // averaging rules (which may set the calculation interval and the count parameter "1").
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;
};
