/*
 * Builds the rows of the data-output and analog-output pages from the document's actuators,
 * rewrites the smallest rates into the system parameters and lists the actuator drivers that may
 * still be added. Each actuator is first checked against the mask's drivers. An analog actuator
 * with inputs gives one row per input, its text taken from checks run by a single ValidationPass.
 * Any other actuator gives one data-output row with its position. The offered drivers are then
 * filtered by type, by the first hardware item's option board and by the exclusions of drivers
 * already in use.
 */
#include "app/logic/rows/OutputLists.h"

#include <memory>
#include <string_view>
#include <vector>

#include "app/logic/rows/DriversInUse.h"
#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/KeyValueRows.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelParameters.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

// Larger than every rate a device takes: a minimum that stayed here found no rate.
constexpr double kNoRate = 2147483648.0;

// The rows of an analog data output, from its inputs' and outputs' checks in `pass`.
void AddAnalogRows(const ValidationPass& pass, TZelActuator& actuator,
                   const TZelActuatorDriver& driver, std::vector<AnalogOutputRow>& rows) {
    // One row per input, each checked against the first input definition in the driver's list.
    for (TZelInternalInput& input : actuator.Inputs->Items()) {
        // Only the text after the first "=" of the check result is kept.
        std::string text =
            TextAfterFirstEquals(RunCheck(pass, input, FirstListItem(driver.Inputs.get())).Text) +
            "; ";
        // An output with the input's id adds its checked value; without one the row ends in "; ".
        if (TZelXmlNode* output =
                TZelXmlNode::FindById(FirstListItem(actuator.Outputs.get()), input.Id))
            text += TextAfterFirstEquals(
                RunCheck(pass, *output, FirstListItem(driver.Outputs.get())).Text);
        rows.push_back({std::move(text), actuator.Id, input.Id});
    }
}

std::string DataOutputText(const TZelActuator& actuator, int family) {
    // The terminal is appended only when the family shows more than the name and the first output
    // has a terminal name; for example, "Level" with terminal "A1" gives "Level; A1".
    if (FamilyOffers(family, &FamilyTraits::DataOutputNameOnly) || !actuator.Outputs ||
        actuator.Outputs->First() == nullptr || actuator.Outputs->First()->TerminalName.empty())
        return actuator.Name;
    return actuator.Name + "; " + actuator.Outputs->First()->TerminalName;
}

// The smallest positive normal and alarm rates into "NLR" and "ALR".
bool UpdateRates(TZelConfigXml& document) {
    // "SYSCFG" is searched among the top-level parameters; its own Parameters list holds "NLR" and
    // "ALR".
    auto* system = document.Parameters ? static_cast<TZelParameter*>(TZelXmlNode::FindById(
                                             document.Parameters->Child.get(), "SYSCFG"))
                                       : nullptr;
    // False tells the caller that the parameter lists need no rebuild.
    if (system == nullptr || !system->Parameters || system->Parameters->First() == nullptr)
        return false;
    // Both minima start at kNoRate, so the first positive interval replaces them.
    double normal = kNoRate;
    double alarm = kNoRate;
    if (document.Actuators)
        for (const TZelActuator& actuator : document.Actuators->Items()) {
            // Zero and negative intervals are ignored; for example, intervals 0, 60 and 30 give
            // 30.
            if (actuator.NormalInterval > 0 && actuator.NormalInterval < normal)
                normal = actuator.NormalInterval;
            if (actuator.AlarmInterval > 0 && actuator.AlarmInterval < alarm)
                alarm = actuator.AlarmInterval;
        }
    const auto store = [&](const char* id, double rate) {
        // With no positive interval, the parameter keeps its value.
        if (rate == kNoRate) return;
        // A missing "NLR" or "ALR" is skipped without affecting the other.
        if (auto* parameter = static_cast<TZelParameter*>(
                TZelXmlNode::FindById(system->Parameters->Child.get(), id)))
            parameter->Value = FormatValue(static_cast<float>(rate));
    };
    store("NLR", normal);
    store("ALR", alarm);
    // True once "SYSCFG" has members, even if neither rate was written.
    return true;
}

// `inUse`: the drivers of the document's data outputs (DriversInUse).
bool Offered(const TZelActuatorDriver& driver, const TZelConfigXml& document,
             const std::vector<TZelActuatorDriver*>& inUse) {
    // Only drivers of type "data", "transponder" or "alarm" can be added here.
    if (driver.Type != "data" && driver.Type != "transponder" && driver.Type != "alarm")
        return false;
    // Without hardware configured, the option board puts no limit.
    if (document.Hardware && document.Hardware->First() != nullptr &&
        !driver.SupportsOptionBoard(document.Hardware->First()->Id))
        return false;
    // A driver is dropped if any driver in use excludes it.
    for (const TZelActuatorDriver* used : inUse)
        if (used->Excludes(driver.Id)) return false;
    return true;
}

}  // namespace

OutputListsBuild BuildOutputLists(TZelConfigXml& document, TZelDeviceMask* mask,
                                  TZelProgramXml* catalogue) {
    OutputListsBuild build;
    // The checks of the inputs look their values up by id; one index serves every row, and one
    // schedule of the data outputs' rates every data output.
    const ValidationPass pass(document, mask, catalogue);
    // The actuator drivers the check names terminals from; null without a mask.
    TZelXmlNode* drivers = mask != nullptr ? FirstListItem(mask->ActuatorDrivers.get()) : nullptr;
    if (document.Actuators) {
        // Counts every actuator, analog ones included, so a row's position is its index in the
        // whole actuator list.
        int position = 0;
        for (TZelActuator& actuator : document.Actuators->Items()) {
            // The check names the terminals of the actuator's outputs.
            bool ok = true;
            std::string text;
            actuator.ValidateTree(ok, text, nullptr, drivers, false);
            // An analog actuator without inputs fails this test and becomes a data-output row. One
            // with inputs whose driver is missing or defines no inputs gives no row.
            if (actuator.Type == "analog" && actuator.Inputs &&
                actuator.Inputs->First() != nullptr) {
                const TZelActuatorDriver* driver =
                    mask != nullptr ? mask->FindActuatorDriver(actuator.Driver) : nullptr;
                if (driver != nullptr && FirstListItem(driver->Inputs.get()) != nullptr)
                    AddAnalogRows(pass, actuator, *driver, build.AnalogOutputs);
            } else {
                build.DataOutputs.push_back(
                    {DataOutputText(actuator, document.DeviceFamily), actuator.Id, position});
            }
            ++position;
        }
    }
    // Runs after the rows, with or without a mask.
    build.RatesUpdated = UpdateRates(document);
    if (mask != nullptr) {
        // The drivers of the document's actuators, each once, for the exclusion test.
        const auto inUse =
            DriversInUse(ListItems(document.Actuators.get()),
                         [&](std::string_view id) { return mask->FindActuatorDriver(id); });
        // Offered drivers keep the mask's order.
        for (const TZelActuatorDriver& driver : ListItems(mask->ActuatorDrivers.get()))
            if (Offered(driver, document, inUse))
                build.AvailableDrivers.push_back({driver.Name, driver.Id});
    }
    return build;
}

}  // namespace zel
