/*
 * Builds two sets of lists from a configuration document and its device mask: the sensors along
 * with the sensor drivers that may still be added, and the parameter values split into chosen
 * outputs (with their tag and actual-value rows) and outputs or calculations still available. Each
 * builder creates one ValidationPass, and the item checks run through it fill in the terminal
 * names and type texts that the labels read. For tags, TagListWalk visits sensor outputs first and
 * then calculation drivers in mask order. Chosen, Tags and ActualValues therefore grow in
 * lockstep, one element each per chosen output.
 */
#include "app/logic/rows/ParameterLists.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/logic/rows/DriversInUse.h"
#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/KeyValueRows.h"
#include "model/ValidationPass.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Counts by walking the whole chain, so the cost grows with the list's length; a null list gives 0
// as far as ListItems yields nothing for it.
template <class List>
int CountOf(const List* list) {
    int count = 0;
    for ([[maybe_unused]] const auto& item : ListItems(list)) ++count;
    return count;
}

// The first node of a chain with the id (ignoring case) and its position; null when none.
template <class Item>
Item* FindWithPosition(TZelXmlNode* head, std::string_view id, int& position) {
    // The position counts nodes from the head, so a match at the third node gives 2; on no match
    // it is -1, so callers test the pointer before using the position.
    position = 0;
    for (TZelXmlNode* node = head; node != nullptr; node = node->Next.get(), ++position)
        if (SameId(node->Id, id)) return static_cast<Item*>(node);
    position = -1;
    return nullptr;
}

// A sensor as its lists name it: its name and, when its driver has exactly one input and the
// sensor an input, "; " and that input's terminal, and its bus address when asked and set.
std::string SensorText(const TZelSensor& sensor, const TZelSensorDriver* driver, bool withAddress) {
    std::string text = sensor.Name;
    // The terminal is added only when the driver defines exactly one input, so a sensor whose
    // driver has two inputs shows just its name, e.g. "Probe" rather than "Probe; T1".
    if (driver == nullptr || CountOf(driver->Inputs.get()) != 1 || !sensor.Inputs ||
        sensor.Inputs->First() == nullptr)
        return text;
    const TZelSensorInput& input = *sensor.Inputs->First();
    text += "; " + input.TerminalName;
    if (withAddress && !input.Address.empty()) text += " (" + input.Address + ")";
    return text;
}

// `inUse`: the drivers of the document's sensors (DriversInUse).
bool SensorDriverOffered(const TZelSensorDriver& driver, const TZelConfigXml& document,
                         const std::vector<TZelSensorDriver*>& inUse) {
    // A driver already in use that excludes this driver's id hides it, whatever the option board.
    for (const TZelSensorDriver* used : inUse)
        if (used->Excludes(driver.Id)) return false;
    // Without a hardware entry, every driver not excluded is offered; otherwise the first hardware
    // item's id must be an option board the driver supports.
    return !document.Hardware || document.Hardware->First() == nullptr ||
           driver.SupportsOptionBoard(document.Hardware->First()->Id);
}

// The walk that builds the value lists and the table rows, its checks in `pass`.
class TagListWalk {
public:
    TagListWalk(const ValidationPass& pass, TZelConfigXml& document, const TZelDeviceMask& mask,
                TagListsBuild& build)
        : pass_(pass), document_(document), mask_(mask), build_(build), rows_(document) {
        // Each output of the document is in use at most once: the rows of every kind fit.
        std::size_t outputs = 0;
        // The sum of the output nodes of all sensors and calculations is used only to reserve;
        // chosen entries come from these nodes, so the vectors need not grow during the walk.
        for (const TZelSensor& sensor : ListItems(document.Sensors.get()))
            outputs += static_cast<std::size_t>(CountOf(sensor.Outputs.get()));
        for (const TZelCalculation& calculation : ListItems(document.Calculations.get()))
            outputs += static_cast<std::size_t>(CountOf(calculation.Outputs.get()));
        build_.Chosen.reserve(outputs);
        build_.Tags.reserve(outputs);
        build_.ActualValues.reserve(outputs);
    }

    // A sensor whose driver the mask does not know contributes neither chosen nor available
    // entries, but it still advances sensorPosition, so positions stay indices into the document's
    // sensors.
    void SensorOutputs() {
        if (!document_.Sensors) return;
        int sensorPosition = 0;
        for (TZelSensor& sensor : document_.Sensors->Items()) {
            const TZelSensorDriver* driver = mask_.FindSensorDriver(sensor.Driver);
            if (driver != nullptr) SensorOutputs(sensor, sensorPosition, *driver);
            ++sensorPosition;
        }
    }

    void Calculations() {
        // The document's calculations by driver, each with its position, in document order.
        if (document_.Calculations) {
            int position = 0;
            // The map is filled before any driver is visited, so each driver finds all of its
            // calculations at once; operator[] creates a driver's vector on first use.
            for (TZelCalculation& calculation : document_.Calculations->Items())
                calculationsByDriver_[calculation.Driver].emplace_back(&calculation, position++);
        }
        int driverPosition = 0;
        // Drivers without output definitions are skipped, yet driverPosition still advances and
        // stays the driver's index in the mask's list.
        for (const TZelCalculationDriver& driver : ListItems(mask_.CalculationDrivers.get())) {
            if (FirstListItem(driver.Outputs.get()) != nullptr)
                Calculations(driver, driverPosition);
            ++driverPosition;
        }
    }

private:
    void SensorOutputs(TZelSensor& sensor, int sensorPosition, const TZelSensorDriver& driver) {
        int definitionPosition = 0;
        // For each output definition, the sensor's output with the same id (case ignored) becomes
        // a chosen entry; when there is none, the definition is offered as available.
        for (const TZelInternalOutputDriver& definition : ListItems(driver.Outputs.get())) {
            int outputPosition = -1;
            auto* output = FindWithPosition<TZelInternalOutput>(FirstListItem(sensor.Outputs.get()),
                                                                definition.Id, outputPosition);
            // Fields in order: kind, chosen flag, owner id, owner position, output id, output
            // position, label; the last three are filled in below.
            TParameterListEntry entry{
                kSensorEntry, output != nullptr, sensor.Id, sensorPosition, {}, -1, {}};
            if (output != nullptr) {
                // Copies the type text.
                RunCheck(pass_, *output, FirstListItem(driver.Outputs.get()));
                entry.OutputId = output->Id;
                entry.OutputPosition = outputPosition;
                // E.g. an output with empty Type named "Level" on sensor "Probe", whose single
                // input sits on terminal "T1" with address "5", gives "Probe; T1 (5); Level".
                entry.Label =
                    (output->Type.empty() ? SensorText(sensor, &driver, true) : output->Type) +
                    "; " + output->Name;
                AddChosen(std::move(entry), *output, &sensor, nullptr);
            } else {
                entry.OutputId = definition.Id;
                // For an available output, the position is the definition's index in the driver,
                // not an index among the sensor's outputs.
                entry.OutputPosition = definitionPosition;
                entry.Label = (definition.Type.empty() ? SensorText(sensor, &driver, false)
                                                       : definition.Type) +
                              "; " + (definition.Name.empty() ? definition.Id : definition.Name);
                build_.Available.push_back(std::move(entry));
            }
            ++definitionPosition;
        }
    }

    void Calculations(const TZelCalculationDriver& driver, int driverPosition) {
        // A driver whose Type is "middle" is treated as averaging.
        const bool averaging = driver.Type == "middle";
        // An averaging calculation is added as a whole, never output by output.
        if (averaging)
            build_.Available.push_back(
                {kCalculationEntry, false, driver.Id, driverPosition, {}, -1, driver.Name});
        int definitionPosition = 0;
        for (const TZelInternalOutputDriver& definition : ListItems(driver.Outputs.get())) {
            bool inUse = false;
            // Every calculation of this driver that has outputs is searched, so several
            // calculations using the same definition each add a chosen entry.
            if (const auto found = calculationsByDriver_.find(driver.Id);
                found != calculationsByDriver_.end())
                for (const auto& [calculation, calculationPosition] : found->second)
                    if (FirstListItem(calculation->Outputs.get()) != nullptr)
                        inUse |= ChosenCalculationOutput(*calculation, calculationPosition, driver,
                                                         definition);
            // A non-averaging definition is offered only when no calculation uses it and each
            // input definition of the driver has at least one available input.
            if (!inUse && !averaging && EveryInputServed(driver))
                build_.Available.push_back({kCalculationEntry, false, driver.Id, driverPosition,
                                            definition.Id, definitionPosition, definition.Name});
            ++definitionPosition;
        }
    }

    bool ChosenCalculationOutput(TZelCalculation& calculation, int calculationPosition,
                                 const TZelCalculationDriver& driver,
                                 const TZelInternalOutputDriver& definition) {
        int outputPosition = -1;
        auto* output = FindWithPosition<TZelInternalOutput>(
            FirstListItem(calculation.Outputs.get()), definition.Id, outputPosition);
        if (output == nullptr) return false;
        // As for sensors, the check runs before CalculationLabel, which reads output.Type.
        RunCheck(pass_, *output, FirstListItem(driver.Outputs.get()));  // copies the type text
        AddChosen({kCalculationEntry, true, calculation.Id, calculationPosition, output->Id,
                   outputPosition, CalculationLabel(calculation, driver, *output)},
                  *output, nullptr, &calculation);
        return true;
    }

    // Type text and name; an averaging calculation adds the input the output averages (outputs
    // 0 and 1 belong to input 1, 2 and 3 to input 2, ...).
    std::string CalculationLabel(TZelCalculation& calculation, const TZelCalculationDriver& driver,
                                 const TZelInternalOutput& output) const {
        // With an empty type, the label is the name alone.
        std::string label = output.Type.empty() ? output.Name : output.Type + "; " + output.Name;
        if (driver.Type != "middle" || FirstListItem(calculation.Inputs.get()) == nullptr ||
            FirstListItem(driver.Inputs.get()) == nullptr)
            return label;
        // Integer division pairs the outputs: id "3" gives 3 / 2 + 1 = 2, so the label names input
        // "2".
        const std::string inputId = std::to_string(ReadInt(output.Id) / 2 + 1);
        if (TZelXmlNode* input =
                TZelXmlNode::FindById(FirstListItem(calculation.Inputs.get()), inputId))
            label += "; " + TextAfterFirstEquals(
                                RunCheck(pass_, *input, FirstListItem(driver.Inputs.get())).Text);
        return label;
    }

    // A driver with no input definitions counts as served and returns true.
    static bool EveryInputServed(const TZelCalculationDriver& driver) {
        for (const TZelInternalInputDriver& input : ListItems(driver.Inputs.get()))
            if (input.CountAvailableInputs() == 0) return false;
        return true;
    }

    void AddChosen(TParameterListEntry entry, const TZelInternalOutput& output,
                   const TZelSensor* sensor, const TZelCalculation* calculation) {
        // The rows are built from the entry before it is moved into Chosen below; swapping these
        // steps would hand MakeTagRows a moved-from entry.
        TagRowPair rows = MakeTagRows(rows_, entry, output, sensor, calculation);
        // Tags, ActualValues and Chosen are pushed together, so index i refers to the same value
        // in all three.
        build_.Tags.push_back(std::move(rows.Tag));
        build_.ActualValues.push_back(std::move(rows.Actual));
        build_.Chosen.push_back(std::move(entry));
    }

    const ValidationPass& pass_;
    TZelConfigXml& document_;
    const TZelDeviceMask& mask_;
    TagListsBuild& build_;
    const TagRowIndex rows_;
    // Each calculation is paired with its position in the document's calculations, grouped by
    // driver id.
    std::unordered_map<std::string, std::vector<std::pair<TZelCalculation*, int>>>
        calculationsByDriver_;
};

}  // namespace

SensorListsBuild BuildSensorLists(TZelConfigXml& document, TZelDeviceMask* mask,
                                  TZelProgramXml* catalogue) {
    SensorListsBuild build;
    // The checks below look items up by id; one index serves every row.
    const ValidationPass pass(document, mask, catalogue);
    // Without a mask, the checks run against a null driver chain and the sensor texts fall back to
    // the bare names.
    TZelXmlNode* drivers = mask != nullptr ? FirstListItem(mask->SensorDrivers.get()) : nullptr;
    if (document.Sensors) {
        int position = 0;
        for (TZelSensor& sensor : document.Sensors->Items()) {
            // The check names the terminals of the sensor's inputs; its verdict is the
            // configuration menu's to show.
            bool ok = true;
            std::string text;
            // Only the names that the check fills in are used here; ok and text are not read
            // afterwards.
            sensor.ValidateTree(ok, text, nullptr, drivers, false);
            const TZelSensorDriver* driver =
                mask != nullptr ? mask->FindSensorDriver(sensor.Driver) : nullptr;
            // Every sensor gets a row and its position counts all sensors, including those whose
            // driver is unknown.
            build.Sensors.push_back({SensorText(sensor, driver, true), sensor.Id, position++});
        }
    }
    if (mask != nullptr) {
        // The drivers of the document's sensors are collected once, then each mask driver is
        // tested against them.
        const auto inUse =
            DriversInUse(ListItems(document.Sensors.get()),
                         [&](std::string_view id) { return mask->FindSensorDriver(id); });
        for (const TZelSensorDriver& driver : ListItems(mask->SensorDrivers.get()))
            if (SensorDriverOffered(driver, document, inUse))
                build.AvailableDrivers.push_back({driver.Name, driver.Id});
    }
    return build;
}

TagListsBuild BuildTagLists(TZelConfigXml& document, TZelDeviceMask* mask,
                            TZelProgramXml* catalogue, const TagListOptions& options) {
    TagListsBuild build;
    // The checks of the rows look outputs up by key; one index serves every row.
    const ValidationPass pass(document, mask, catalogue);
    build.Columns = TagColumnsFor(document, options.LoggingAvailable, options.SmsColumn);
    // Without a mask, only the columns are set; Available and Chosen stay empty.
    if (mask == nullptr) return build;
    TagListWalk walk(pass, document, *mask, build);
    // Sensor outputs go first, so their entries precede the calculation entries in Chosen and in
    // the rows.
    walk.SensorOutputs();
    walk.Calculations();
    return build;
}

}  // namespace zel
