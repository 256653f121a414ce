#pragma once
// A data output of the substation ("log", "analog", ...): takes sensor and calculation outputs
// as inputs and drives terminals through its actuator outputs at rates of its own.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelParameters;
class TZelInternalInputs;
class TZelActuatorOutputs;
class TZelActuatorDriver;

class TZelActuator : public TZelXmlNode {
public:
    TZelActuator();
    ~TZelActuator() override;

    std::string Driver;        // "driver": id of the actuator-driver definition
    std::string Type;          // "type": the driver's type
    float NormalInterval = 0;  // "normalinterval": output rate in normal operation, seconds
    float AlarmInterval = 0;   // "alarminterval": output rate in alarm state, seconds
    std::unique_ptr<TZelParameters> Parameters;    // child "parameters", or null
    std::unique_ptr<TZelInternalInputs> Inputs;    // child "inputs", or null
    std::unique_ptr<TZelActuatorOutputs> Outputs;  // child "outputs", or null

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Building and checking (ZelActuatorValidate.cpp) ----
    // Name, Driver, Type and both intervals from the definition; lists and id untouched.
    void SetDriver(const TZelActuatorDriver& definition);
    // SetDriver, then fresh parameters, inputs and outputs from the definition.
    void CreateFromDriver(const TZelActuatorDriver& definition);
    // Against the actuator drivers: the intervals against the driver, the other actuators'
    // schedule and the inputs' sample and averaging rates.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;
};
