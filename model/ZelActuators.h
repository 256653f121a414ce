#pragma once
// "actuators" (data outputs) of a configuration.

#include "model/ScheduleField.h"
#include "model/ZelActuator.h"
#include "model/ZelXmlContainer.h"

class TZelActuators : public TZelXmlList<TZelActuators, TZelActuator> {
public:
    TZelActuators() : TZelXmlList("actuators", "ACTUATOR") {}

protected:
    // Which data outputs the list holds, and in which order, decides the rates they all run on
    // (model/ActuatorSchedule.h): an added one counts as a change of their fields does. One
    // that leaves the list is destroyed, which counts too (TZelActuator).
    void ItemsChanged() override { zel::CountScheduleChange(); }
};
