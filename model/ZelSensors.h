/*
 * List element "sensors" holding sensor items, built on the shared XML list template.
 */
#pragma once
// "sensors" of a configuration.

#include "model/ZelSensor.h"
#include "model/ZelXmlContainer.h"

class TZelSensors : public TZelXmlList<TZelSensors, TZelSensor> {
public:
    TZelSensors() : TZelXmlList("sensors", "SENSOR_LBL") {}
};
