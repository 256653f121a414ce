#pragma once
// A calculation: new values made from sensor and calculation outputs by a calculation driver.
// Its sample intervals are derived from its inputs; the averaging types also carry a
// calculation interval (the averaging period).

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelParameters;
class TZelInternalInputs;
class TZelInternalOutputs;
class TZelCalculationDriver;

class TZelCalculation : public TZelXmlNode {
public:
    TZelCalculation();
    ~TZelCalculation() override;

    std::string Driver;             // "driver": id of the calculation-driver definition
    std::string Type;               // "type": the driver's type ("average", "middle", ...)
    float NormalInterval = 0;       // "normalinterval", seconds
    float AlarmInterval = 0;        // "alarminterval", seconds
    float CalculationInterval = 0;  // "calculationinterval", seconds: the averaging period
    std::unique_ptr<TZelParameters> Parameters;    // child "parameters", or null
    std::unique_ptr<TZelInternalInputs> Inputs;    // child "inputs", or null
    std::unique_ptr<TZelInternalOutputs> Outputs;  // child "outputs", or null

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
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
