#pragma once
// "actuators" (data outputs) of a configuration.

#include "model/ZelActuator.h"
#include "model/ZelXmlContainer.h"

class TZelActuators : public TZelXmlList<TZelActuators, TZelActuator> {
public:
    TZelActuators() : TZelXmlList("actuators", "ACTUATOR") {}
};
