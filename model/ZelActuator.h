#pragma once
// A data output of the substation ("log", "analog", ...): takes sensor and calculation outputs
// as inputs and drives terminals through its actuator outputs at rates of its own.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelParameters;
class TZelInternalInputs;
class TZelActuatorOutputs;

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
};
