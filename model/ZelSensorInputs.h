/*
 * Sensor-input list, built on the shared XML list template with the names "inputs" and "INPUT".
 */
#pragma once
// "inputs" of a sensor.

#include "model/ZelSensorInput.h"
#include "model/ZelXmlContainer.h"

class TZelSensorInputs : public TZelXmlList<TZelSensorInputs, TZelSensorInput> {
public:
    TZelSensorInputs() : TZelXmlList("inputs", "INPUT") {}
};
