#pragma once
// A data output of the substation ("log", "analog", ...): takes sensor and calculation outputs
// as inputs and drives terminals through its actuator outputs at rates of its own.

#include <memory>
#include <string>

#include "model/ScheduleField.h"
#include "model/ZelDriverItem.h"

class TZelInternalInputs;
class TZelActuatorOutputs;
class TZelActuatorDriver;

// Driver: id of the actuator-driver definition. NormalInterval and AlarmInterval: the output
// rates in normal operation and in alarm state. The type and both rates are what the schedule
// of the data outputs' rates reads: each write that changes one is counted (ScheduleField).
class TZelActuator
    : public TZelDriverItem<TZelInternalInputs, TZelActuatorOutputs, zel::ScheduleField<float>> {
public:
    TZelActuator();
    ~TZelActuator() override;

    zel::ScheduleField<std::string> Type;  // "type": the driver's type

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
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
