// Validation of the whole configuration document against the current device mask.

#include <string>

#include "model/Globals.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"

std::string TZelConfigXml::ValidateAll(bool& Ok) {
    // Used marks and terminal-sharing state start afresh; from here on the terminals taken by
    // sensor inputs stay taken for the actuator outputs that follow.
    if (ProgramXml != nullptr) ProgramXml->ClearUsed();
    const TZelDeviceMask* mask = CurrentDeviceType;

    Ok = true;
    std::string text;
    bool first = true;
    bool scratchFixed = true;
    const auto validate = [&](TZelXmlNode* list, TZelXmlNode* definitions) {
        if (list == nullptr || (!first && !Ok)) return;
        first = false;
        text = ValidateChain(list, Ok, &scratchFixed, definitions, true);
    };
    validate(Parameters.get(), mask != nullptr ? mask->Parameters.get() : nullptr);
    validate(Hardware.get(), mask != nullptr ? mask->Hardware.get() : nullptr);
    validate(Sensors.get(), mask != nullptr ? mask->SensorDrivers.get() : nullptr);
    validate(Calculations.get(), mask != nullptr ? mask->CalculationDrivers.get() : nullptr);
    validate(Actuators.get(), mask != nullptr ? mask->ActuatorDrivers.get() : nullptr);
    validate(Alarms.get(), mask != nullptr ? mask->AlarmDrivers.get() : nullptr);
    return text;
}
