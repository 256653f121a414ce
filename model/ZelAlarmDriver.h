/*
 * Declares the alarm-driver definition and the list that holds such definitions under
 * "alarmdrivers". TZelAlarm::SetDriver copies a definition's limits, hysteresis and delay into an
 * alarm. Alarm validation checks the alarm's input against the definition's input drivers.
 */
#pragma once
// Alarm drivers: the starting limits of an alarm and the outputs it may watch.

#include <memory>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelXmlNode.h"

class TZelAlarmDriver : public TZelXmlNode {
public:
    TZelAlarmDriver() : TZelXmlNode("alarmdriver") {}

    float LowLowLimit = 0;
    float LowLimit = 0;
    float HighLimit = 0;
    float HighHighLimit = 0;
    float Hysteresis = 0;
    int AlarmDelay = 0;
    // Owned by the definition; FirstInput and FindInput search it.
    std::unique_ptr<TZelInternalInputDrivers> Inputs;  // chain of TZelInternalInputDrivers

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelAlarmDriver>();
    }
    void Read(const zel::XmlNode& element) override;
    void ReadAttributes(const zel::XmlNode& element) override;

    TZelInternalInputDriver* FirstInput() const;
    TZelInternalInputDriver* FindInput(std::string_view id) const;
};

class TZelAlarmDrivers : public TZelDefinitionList<TZelAlarmDrivers, TZelAlarmDriver, false> {
public:
    TZelAlarmDrivers() : TZelDefinitionList("alarmdrivers") {}
};
