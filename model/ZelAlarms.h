/*
 * The list of alarms, read and written under "alarms".
 */
#pragma once
// "alarms" of a configuration.

#include "model/ZelAlarm.h"
#include "model/ZelXmlContainer.h"

class TZelAlarms : public TZelXmlList<TZelAlarms, TZelAlarm> {
public:
    TZelAlarms() : TZelXmlList("alarms", "ALARM") {}
};
