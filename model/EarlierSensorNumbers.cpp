/*
 * Renumbers the sensors of a loaded document whose driver number the family's traits mark as
 * changed, when the catalogue's device mask shows they were meant as the renumbered driver.
 * RenumberEarlierSensors finds the mask and both drivers, then asks MeantAsRenumbered about each
 * sensor of the old number. MeantAsRenumbered compares the sensor's parameters and, through
 * OnlyRenumberedOffers, its input settings. A sensor that fits the driver now under the old number
 * is left as it is.
 */
#include "model/EarlierSensorNumbers.h"

#include <string>

#include "model/DocumentDeviceMask.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel {

namespace {

// An input setting the renumbered driver's definition offers and the old number's does not.
bool OnlyRenumberedOffers(const std::string& value, const TZelSensorInputDriver& renumbered,
                          const TZelSensorInputDriver* old,
                          std::string TZelSensorInputDriver::*offered) {
    // An empty setting gives no evidence, and neither does a value the renumbered definition
    // lacks; `offered` picks which list is compared (terminals, modes, baud rates or protocols).
    if (value.empty() || !TZelXmlNode::IdListContains(renumbered.*offered, value)) return false;
    // Without an old definition of the input, any value the renumbered one offers counts.
    return old == nullptr || !TZelXmlNode::IdListContains(old->*offered, value);
}

// Whether the sensor holds something only the renumbered driver has; `old` is the driver now
// under the old number (null: the mask has none, which offers nothing).
bool MeantAsRenumbered(const TZelSensor& sensor, const TZelSensorDriver* old,
                       const TZelSensorDriver& renumbered) {
    // One parameter id that the renumbered driver defines and the old one lacks is enough; with no
    // old driver, any parameter the renumbered driver defines counts.
    if (sensor.Parameters)
        for (const TZelParameter& parameter : sensor.Parameters->Items())
            if (FindListItem(renumbered.Parameters.get(), parameter.Id) != nullptr &&
                (old == nullptr || FindListItem(old->Parameters.get(), parameter.Id) == nullptr))
                return true;
    if (!sensor.Inputs) return false;
    for (const TZelSensorInput& input : sensor.Inputs->Items()) {
        const TZelSensorInputDriver* definition = renumbered.FindInput(input.Id);
        // An input the renumbered driver does not define cannot show intent; it is skipped and the
        // other inputs are still searched.
        if (definition == nullptr) continue;
        const TZelSensorInputDriver* before = old != nullptr ? old->FindInput(input.Id) : nullptr;
        // Any one of the four settings, offered only by the renumbered driver, decides the case.
        if (OnlyRenumberedOffers(input.Terminal, *definition, before,
                                 &TZelSensorInputDriver::Terminals) ||
            OnlyRenumberedOffers(input.TerminalMode, *definition, before,
                                 &TZelSensorInputDriver::TerminalModes) ||
            OnlyRenumberedOffers(input.BaudRate, *definition, before,
                                 &TZelSensorInputDriver::BaudRates) ||
            OnlyRenumberedOffers(input.Protocol, *definition, before,
                                 &TZelSensorInputDriver::Protocols))
            return true;
    }
    // Nothing sets the sensor apart from the old number's driver, so it keeps that driver.
    return false;
}

}  // namespace

SensorsRenumbered RenumberEarlierSensors(TZelConfigXml& document, const TZelProgramXml& catalogue) {
    SensorsRenumbered done;
    // An unknown family gets TraitsOfFamily's default row, whose empty From ends the function at
    // once; family 4 gives From "3", To "10".
    const SensorRenumbering numbers = TraitsOfFamily(document.DeviceFamily).EarlierSensorNumber;
    if (numbers.From.empty() || !document.Sensors) return done;
    const TZelDeviceMask* mask = DeviceMaskOf(&catalogue, document);
    if (mask == nullptr) return done;
    // A missing old driver is allowed (it offers nothing); only a missing renumbered driver stops
    // the renumbering.
    const TZelSensorDriver* old = mask->FindSensorDriver(numbers.From);
    const TZelSensorDriver* renumbered = mask->FindSensorDriver(numbers.To);
    if (renumbered == nullptr) return done;
    for (TZelSensor& sensor : document.Sensors->Items()) {
        if (!SameId(sensor.Driver, numbers.From) || !MeantAsRenumbered(sensor, old, *renumbered))
            continue;
        // Only the driver id changes, and it takes the catalogue's own id; the parameters and
        // inputs stay untouched.
        sensor.Driver = renumbered->Id;
        ++done.Count;
    }
    // The texts are filled only when at least one sensor changed, so a zero count comes with empty
    // texts.
    if (done.Count > 0) {
        done.DriverName = renumbered->Name;
        done.From = numbers.From;
        done.To = renumbered->Id;
    }
    return done;
}

}  // namespace zel
