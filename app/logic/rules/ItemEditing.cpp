/*
 * Makes the document changes behind the configuration pages: checking items against the drivers of
 * the pass's mask, and adding or removing sensors, values, calculations, data outputs and analog
 * outputs. The checks detach child lists through WithListDetached, so ValidateTree sees only the
 * parts being checked and the lists come back afterwards. New list items take NextId of their
 * list's chain, and outputs and inputs are sorted in by their definition's id. A value is removed
 * only after UsedByCalculation finds no calculation using it; then its nodes are unlinked and its
 * references cleared. An analog output is added in steps: BeginAnalogOutput first, then either
 * UndoAnalogOutput or FinishAnalogOutput.
 */
#include "app/logic/rules/ItemEditing.h"

#include <utility>
#include <vector>

#include "app/logic/rows/TagRows.h"
#include "dialogs/logic/TagItems.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInput.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputDriver.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

namespace {

// Terminal types starting with "AIN" mark analog inputs, both on sensors and in driver
// definitions.
bool IsAnalogTerminal(std::string_view terminalType) { return terminalType.starts_with("AIN"); }

// Runs `check` with the item's list `list` detached, putting it back whatever happens.
template <class List, class Check>
void WithListDetached(std::unique_ptr<List>& list, Check check) {
    // While `check` runs the item's list pointer is null and `kept` owns the list. The destructor
    // moves it back even when `check` throws, so the item never stays without its list.
    struct PutBack {
        std::unique_ptr<List>& slot;
        std::unique_ptr<List> kept;
        ~PutBack() { slot = std::move(kept); }
    } detached{list, std::move(list)};
    check();
}

template <class Item>
ItemCheck CheckTree(Item& item, TZelXmlNode* definitions) {
    ItemCheck check;
    // NothingToEdit is passed by address so ValidateTree can clear it; Ok and Text are filled by
    // reference.
    item.ValidateTree(check.Ok, check.Text, &check.NothingToEdit, definitions, false);
    return check;
}

// Takes a container's chain head and makes the list when missing.
template <class List>
List& ListOf(std::unique_ptr<List>& list) {
    // Makes an empty list, so callers can add to it without checking for null.
    if (!list) list = std::make_unique<List>();
    return *list;
}

std::string Reference(std::string_view kind, const TZelXmlNode& owner, const TZelXmlNode& output) {
    // For example kind "sensor", owner id "3" and output id "7" give "sensor.3.7".
    return std::string(kind) + "." + owner.Id + "." + output.Id;
}

}  // namespace

// For example a chain with ids "1" and "4" gives "5"; the new id is never lower than the highest
// existing one, even if there are gaps.
std::string NextId(const TZelXmlNode* head) { return std::to_string(TZelXmlNode::MaxId(head) + 1); }

ItemCheck CheckSensor(const ValidationPass& pass, TZelSensor& sensor, bool withoutInputs) {
    const TZelDeviceMask* mask = pass.Mask();
    // A missing mask or an empty driver list makes the check run with null definitions.
    TZelXmlNode* drivers = mask != nullptr ? FirstListItem(mask->SensorDrivers.get()) : nullptr;
    ItemCheck check;
    // Outputs are detached first and inputs inside that, so the inputs come back before the
    // outputs.
    WithListDetached(sensor.Outputs, [&] {
        if (withoutInputs)
            WithListDetached(sensor.Inputs, [&] { check = CheckTree(sensor, drivers); });
        else
            check = CheckTree(sensor, drivers);
    });
    return check;
}

ItemCheck CheckCalculation(const ValidationPass& pass, TZelCalculation& calculation) {
    const TZelDeviceMask* mask = pass.Mask();
    TZelXmlNode* drivers =
        mask != nullptr ? FirstListItem(mask->CalculationDrivers.get()) : nullptr;
    ItemCheck check;
    WithListDetached(calculation.Outputs, [&] { check = CheckTree(calculation, drivers); });
    return check;
}

ItemCheck CheckDataOutput(const ValidationPass& pass, TZelActuator& dataOutput) {
    const TZelDeviceMask* mask = pass.Mask();
    TZelXmlNode* drivers = mask != nullptr ? FirstListItem(mask->ActuatorDrivers.get()) : nullptr;
    // Nothing is detached here, so the data output's inputs and outputs are checked too.
    return CheckTree(dataOutput, drivers);
}

TZelSensorInput* AnalogInputOf(const TZelSensor& sensor, std::string_view outputId) {
    for (TZelSensorInput& input : ListItems(sensor.Inputs.get()))
        if (input.Id == outputId && IsAnalogTerminal(input.TerminalType)) return &input;
    return nullptr;
}

std::optional<ItemCheck> CheckAnalogInput(const ValidationPass& pass, const TZelSensor& sensor,
                                          std::string_view outputId) {
    const TZelDeviceMask* mask = pass.Mask();
    TZelSensorInput* input = AnalogInputOf(sensor, outputId);
    // Returns nothing, without checking, when the output has no analog input or the pass has no
    // mask.
    if (input == nullptr || mask == nullptr) return std::nullopt;
    const TZelSensorDriver* driver = mask->FindSensorDriver(sensor.Driver);
    // The definitions passed are the head of the driver's input definition chain, not the entry
    // matching this input.
    TZelXmlNode* definitions = driver != nullptr ? FirstListItem(driver->Inputs.get()) : nullptr;
    if (definitions == nullptr) return std::nullopt;
    return CheckTree(*input, definitions);
}

TagColumnGroup GroupOfTagColumn(int column) {
    // The column ranges rely on tagListHighBoundary being below tagListAlarmDigital; every column
    // after the alarm range counts as analog.
    if (column <= tagListHighBoundary) return TagColumnGroup::Identification;
    if (column <= tagListAlarmDigital) return TagColumnGroup::Alarm;
    return TagColumnGroup::Analog;
}

TZelSensor& AppendSensor(TZelConfigXml& document, const TZelSensorDriver& driver) {
    TZelSensors& sensors = ListOf(document.Sensors);
    auto made = std::make_unique<TZelSensor>();
    // The new sensor takes part in the count as 0, so it never raises the next id itself.
    made->Id = NextId(sensors.Child.get());
    TZelSensor& sensor = *sensors.Add(std::move(made));
    // In the document first: family 2 numbers the output codes over its sensors.
    sensor.CreateFromDriver(driver);
    return sensor;
}

void RemoveSensor(TZelConfigXml& document, const TZelSensor& sensor) {
    // Does nothing when the document has no sensor list.
    if (document.Sensors) UnlinkNode(document.Sensors->Child, &sensor);
}

RemovalOutcome RemoveValue(TZelConfigXml& document, TZelSensor* sensor,
                           TZelCalculation* calculation, TZelInternalOutput& output) {
    // With `sensor` null, `calculation` must not be null, because it is dereferenced here. The
    // reference is built before anything is unlinked because it needs the output's id.
    const std::string reference = sensor != nullptr
                                      ? Reference("sensor", *sensor, output)
                                      : Reference("calculation", *calculation, output);
    std::string user;
    // Refused before anything changes, so a refusal leaves the document as it was.
    if (UsedByCalculation(document, reference, &user)) return {false, UsedByCalculationText(user)};
    if (sensor != nullptr) {
        // Families without KeepsAnalogInputs also lose the sensor's analog input with the same id
        // as the output. A found input means the sensor has an input list, so Inputs is not null
        // here.
        if (!FamilyOffers(document.DeviceFamily, &FamilyTraits::KeepsAnalogInputs))
            if (TZelSensorInput* input = AnalogInputOf(*sensor, output.Id))
                UnlinkNode(sensor->Inputs->Child, input);
        if (sensor->Outputs) UnlinkNode(sensor->Outputs->Child, &output);
    } else if (calculation != nullptr && calculation->Outputs) {
        UnlinkNode(calculation->Outputs->Child, &output);
        // A calculation left without outputs is removed from the document, so the caller's
        // `calculation` must not be used after that.
        if (!calculation->Outputs->Child) RemoveCalculation(document, *calculation);
    }
    // Data-output inputs and alarms are cleared only after a removal that was not refused.
    RemoveReferences(document, reference);
    return {true, {}};
}

RemovalOutcome RemoveSensorWithOutputs(TZelConfigXml& document, TZelSensor& sensor) {
    // Every output is checked before any is removed, so a refusal leaves the whole sensor
    // untouched.
    for (const TZelInternalOutput& output : ListItems(sensor.Outputs.get())) {
        std::string user;
        if (UsedByCalculation(document, Reference("sensor", sensor, output), &user))
            return {false, UsedByCalculationText(user)};
    }
    // Each pass removes the current first output, which moves the next one to the head; a refusal
    // stops the loop and is passed on.
    while (sensor.Outputs && sensor.Outputs->Child) {
        RemovalOutcome removed = RemoveValue(document, &sensor, nullptr, *sensor.Outputs->First());
        if (!removed.Removed) return removed;
    }
    RemoveSensor(document, sensor);
    return {true, {}};
}

SensorOutputAdd AddSensorOutput(const TZelDeviceMask* mask, TZelSensor& sensor,
                                const TZelInternalOutputDriver& definition) {
    SensorOutputAdd added;
    auto output = std::make_unique<TZelInternalOutput>();
    output->Factor = 1.0F;
    output->SetFromDriver(definition);
    // The id is copied before the output is moved into the list, because it is needed afterwards
    // to find the matching input definition.
    const std::string id = output->Id;
    // The raw pointer is taken before ownership moves into the list; the node itself stays the
    // same.
    added.Output = output.get();
    TZelXmlNode::InsertSorted(ListOf(sensor.Outputs).Child, std::move(output));
    const TZelSensorDriver* driver =
        mask != nullptr ? mask->FindSensorDriver(sensor.Driver) : nullptr;
    // Without a mask or a known driver only the output is added, and Input stays null.
    if (driver == nullptr) return added;
    for (const TZelSensorInputDriver& inputDefinition : ListItems(driver->Inputs.get())) {
        // Only the first "AIN" definition with the output's id is used; after it the function
        // returns either way.
        if (inputDefinition.Id != id || !IsAnalogTerminal(inputDefinition.TerminalType)) continue;
        // An input of that id kept from before (family 4) is not doubled.
        if (TZelXmlNode::FindById(FirstListItem(sensor.Inputs.get()), id) != nullptr) return added;
        auto input = std::make_unique<TZelSensorInput>();
        input->SetFromDriver(inputDefinition);
        added.Input = input.get();
        TZelXmlNode::InsertSorted(ListOf(sensor.Inputs).Child, std::move(input));
        return added;
    }
    return added;
}

bool DifferenceOfOneValue(const TZelCalculation& calculation) {
    // Only calculations of type "difference" can return true.
    if (calculation.Type != "difference") return false;
    std::vector<std::string> seen;
    for (const TZelInternalInput& input : ListItems(calculation.Inputs.get())) {
        // References are trimmed and blanks skipped, so " sensor.1.2" and "sensor.1.2" count as
        // the same value if SameId treats them as equal.
        const std::string reference = Trim(input.Input);
        if (reference.empty()) continue;
        for (const std::string& earlier : seen)
            if (SameId(earlier, reference)) return true;
        seen.push_back(reference);
    }
    return false;
}

TZelCalculation* CalculationOfDriver(TZelConfigXml& document, std::string_view driverId) {
    for (TZelCalculation& calculation : ListItems(document.Calculations.get()))
        if (calculation.Driver == driverId) return &calculation;
    return nullptr;
}

std::unique_ptr<TZelCalculation> CalculationFromDriver(const TZelCalculationDriver& driver,
                                                       bool withInputs) {
    auto calculation = std::make_unique<TZelCalculation>();
    calculation->CreateFromDriver(driver);
    // Any outputs the driver made are dropped; outputs are added later one by one through
    // InsertOutput.
    calculation->Outputs.reset();
    if (!withInputs) calculation->Inputs.reset();
    return calculation;
}

TZelCalculation& AppendCalculation(TZelConfigXml& document,
                                   std::unique_ptr<TZelCalculation> calculation) {
    TZelCalculations& calculations = ListOf(document.Calculations);
    // Any id already on the calculation is replaced by the next free id of the list.
    calculation->Id = NextId(calculations.Child.get());
    return *calculations.Add(std::move(calculation));
}

void RemoveCalculation(TZelConfigXml& document, const TZelCalculation& calculation) {
    if (document.Calculations) UnlinkNode(document.Calculations->Child, &calculation);
}

std::unique_ptr<TZelInternalOutput> OutputFromDefinition(
    const TZelInternalOutputDriver& definition) {
    auto output = std::make_unique<TZelInternalOutput>();
    output->Factor = 1.0F;
    output->SetFromDriver(definition);
    return output;
}

TZelInternalOutput& InsertOutput(TZelCalculation& calculation,
                                 std::unique_ptr<TZelInternalOutput> output) {
    // The reference is taken before the node is moved, and stays valid because the list now owns
    // the node.
    TZelInternalOutput& inserted = *output;
    TZelXmlNode::InsertSorted(ListOf(calculation.Outputs).Child, std::move(output));
    return inserted;
}

std::unique_ptr<TZelActuator> DataOutputFromDriver(const TZelActuatorDriver& driver) {
    auto dataOutput = std::make_unique<TZelActuator>();
    dataOutput->CreateFromDriver(driver);
    return dataOutput;
}

TZelActuator& AppendDataOutputItem(TZelConfigXml& document, std::unique_ptr<TZelActuator> item) {
    TZelActuators& list = DataOutputsOf(document);
    item->Id = NextId(list.Child.get());
    return *list.Add(std::move(item));
}

void RemoveDataOutput(TZelConfigXml& document, const TZelActuator& dataOutput) {
    if (document.Actuators) UnlinkNode(document.Actuators->Child, &dataOutput);
}

TZelActuator* AnalogDataOutputOf(TZelConfigXml& document) {
    for (TZelActuator& dataOutput : ListItems(document.Actuators.get()))
        if (dataOutput.Type == "analog") return &dataOutput;
    return nullptr;
}

std::optional<AnalogOutputAdd> BeginAnalogOutput(TZelConfigXml& document,
                                                 const TZelActuatorDriver& driver,
                                                 const std::string& reference) {
    // Without an output definition nothing is made or added to the document.
    const TZelActuatorOutputDriver* outputDefinition = FirstListItem(driver.Outputs.get());
    if (outputDefinition == nullptr) return std::nullopt;
    AnalogOutputAdd add;
    add.DataOutput = AnalogDataOutputOf(document);
    // When the document has no analog data output, a new one is built outside the document with
    // empty lists, so it holds only the new pair.
    if (add.DataOutput == nullptr) {
        add.Made = DataOutputFromDriver(driver);
        add.Made->Inputs.reset();
        add.Made->Outputs.reset();
        add.DataOutput = add.Made.get();
    }
    TZelActuator& dataOutput = *add.DataOutput;
    auto input = std::make_unique<TZelInternalInput>();
    input->Input = reference;
    // The input and the output share this id. For example, inputs "1" and "2" give "3", and that
    // id is also given to the output.
    add.Id = NextId(FirstListItem(dataOutput.Inputs.get()));
    input->Id = add.Id;
    // Add puts the pair at the end of the lists; it is not sorted in.
    ListOf(dataOutput.Inputs).Add(std::move(input));
    auto output = std::make_unique<TZelActuatorOutput>();
    output->SetFromDriver(*outputDefinition);
    output->Id = add.Id;
    add.Output = ListOf(dataOutput.Outputs).Add(std::move(output));
    return add;
}

void UndoAnalogOutput(AnalogOutputAdd& add) {
    // Needs an `add` from BeginAnalogOutput that has not been finished; DataOutput and the output
    // list are used without checks.
    TZelActuator& dataOutput = *add.DataOutput;
    if (TZelXmlNode* input = TZelXmlNode::FindById(FirstListItem(dataOutput.Inputs.get()), add.Id))
        UnlinkNode(dataOutput.Inputs->Child, input);
    UnlinkNode(dataOutput.Outputs->Child, add.Output);
    add.Output = nullptr;
    // A data output made by Begin is destroyed with its lists, and DataOutput is cleared so the
    // add no longer points into it.
    if (add.Made) {
        add.Made.reset();
        add.DataOutput = nullptr;
    }
}

void FinishAnalogOutput(TZelConfigXml& document, AnalogOutputAdd& add) {
    // Only a new data output is appended; one already in the document has its pair already in
    // place. `Made` is empty afterwards, so a second call does nothing.
    if (add.Made) AppendDataOutputItem(document, std::move(add.Made));
}

void RemoveAnalogOutput(TZelConfigXml& document, TZelActuator& dataOutput, std::string_view id) {
    if (dataOutput.Inputs)
        if (TZelXmlNode* input = TZelXmlNode::FindById(dataOutput.Inputs->Child.get(), id))
            UnlinkNode(dataOutput.Inputs->Child, input);
    if (dataOutput.Outputs)
        if (TZelXmlNode* output = TZelXmlNode::FindById(dataOutput.Outputs->Child.get(), id))
            UnlinkNode(dataOutput.Outputs->Child, output);
    // The data output is removed once it has no input left, even if it still has outputs.
    if (!dataOutput.Inputs || !dataOutput.Inputs->Child) RemoveDataOutput(document, dataOutput);
}

}  // namespace zel
