/*
 * The "outputs" list of an actuator, a TZelXmlList of TZelActuatorOutput items.
 */
#pragma once
// "outputs" of an actuator.

#include "model/ZelActuatorOutput.h"
#include "model/ZelXmlContainer.h"

class TZelActuatorOutputs : public TZelXmlList<TZelActuatorOutputs, TZelActuatorOutput> {
public:
    TZelActuatorOutputs() : TZelXmlList("outputs", "OUTPUT") {}
};
