// The outputs of the current document that an internal-input definition could take.

#include <string>

#include "model/Globals.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"

namespace {

// Outputs of the items of `items` (the first list of the document) whose driver passes the
// pattern and which pass it themselves. `drivers` is the mask's first driver list.
template <class Items, class Drivers>
int CountOutputs(const Items* items, const Drivers* drivers, const std::string& pattern,
                 const std::string& kind) {
    if (items == nullptr || !items->Child || drivers == nullptr || !drivers->Child) return 0;
    int n = 0;
    for (const auto& item : items->Items()) {
        if (!TZelXmlNode::MatchesReference(drivers->Child.get(), pattern, kind, item.Driver))
            continue;
        const TZelInternalOutputs* outputs = item.Outputs.get();
        if (outputs == nullptr || !outputs->Child) continue;
        const std::string prefix = kind + item.Driver + ".";
        for (const TZelInternalOutput& output : outputs->Items())
            if (TZelXmlNode::MatchesReference(outputs->Child.get(), pattern, prefix, output.Id))
                ++n;
    }
    return n;
}

}  // namespace

int TZelInternalInputDriver::CountAvailableInputs() const {
    if (ConfigXml == nullptr || CurrentDeviceType == nullptr) return 0;
    return CountOutputs(ConfigXml->Sensors.get(), CurrentDeviceType->SensorDrivers.get(), Inputs,
                        "sensor.") +
           CountOutputs(ConfigXml->Calculations.get(), CurrentDeviceType->CalculationDrivers.get(),
                        Inputs, "calculation.");
}
