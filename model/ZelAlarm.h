#pragma once
// An alarm: one watched input (a sensor or calculation output) against four limits, with a
// hysteresis and a delay.

#include <cstdint>
#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelInternalInputs;
class TZelAlarmDriver;

class TZelAlarm : public TZelXmlNode {
public:
    TZelAlarm();
    ~TZelAlarm() override;

    std::string Driver;                          // "driver": id of the alarm-driver definition
    float LowLowLimit = 0;                       // "lowlowlimit"
    float LowLimit = 0;                          // "lowlimit"
    float HighLimit = 0;                         // "highlimit"
    float HighHighLimit = 0;                     // "highhighlimit"
    float Hysteresis = 0;                        // "hysteresis"
    std::int32_t AlarmDelay = 0;                 // "alarmdelay"
    std::int32_t AlarmModes = 0;                 // "alarmmodes", passed through as a number
    std::unique_ptr<TZelInternalInputs> Inputs;  // child "inputs", or null

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Building and checking (ZelAlarmValidate.cpp) ----
    // Empty name, Driver, the four limits, hysteresis and delay from the definition.
    void SetDriver(const TZelAlarmDriver& definition);
    // Against the alarm drivers: an input, then delay, hysteresis and limit order. The text
    // names the watched input. Driver definitions are never marked used.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;
};
