#pragma once
// An alarm: one watched input (a sensor or calculation output) against four limits, with a
// hysteresis and a delay.

#include <cstdint>
#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelInternalInputs;
class TZelAlarmDriver;

namespace zel {

// The bits of TZelAlarm::AlarmModes, each set by one box of the alarm dialog.
inline constexpr std::int32_t kAlarmEventLog = 0x01;    // alarm event logging
inline constexpr std::int32_t kAlarmSms = 0x02;         // SMS alarm
inline constexpr std::int32_t kAlarmBoundary = 0x04;    // boundary alarm
inline constexpr std::int32_t kAlarmHigh = 0x08;        // high: pulse, output or alarm
inline constexpr std::int32_t kAlarmLowLow = 0x10;      // low-low: pulse or alarm
inline constexpr std::int32_t kAlarmHighHigh = 0x20;    // high-high: pulse or alarm
inline constexpr std::int32_t kAlarmLow = 0x40;         // low: pulse, output or alarm
inline constexpr std::int32_t kAlarmDigital = 0x80;     // digital alarm
inline constexpr std::int32_t kAlarmFast = 0x100;       // fast alarm
inline constexpr std::int32_t kAlarmEventLogQ = 0x200;  // alarm event logging as Q record

}  // namespace zel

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
    std::int32_t AlarmModes = 0;                 // "alarmmodes": zel::kAlarm... bits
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
