#pragma once
// The catalogue the program ships with, loaded from the program folder as the program loads it,
// and documents built from its device masks the way the window builds them: the parameter
// groups at their defaults, items made from the drivers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceHardware.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelDeviceType.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelItemDriver.h"
#include "model/ZelOptionBoard.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "platform/DataPaths.h"
#include "platform/Numbers.h"

namespace zel::test {

// The shipped catalogue from the build's program folder; null when it does not load.
inline std::unique_ptr<TZelProgramXml> LoadShippedCatalogue(std::string* error = nullptr) {
    auto catalogue = std::make_unique<TZelProgramXml>();
    if (!catalogue->LoadFromFile(DataPaths::CatalogueFile())) {
        if (error != nullptr) *error = catalogue->LastError;
        return nullptr;
    }
    return catalogue;
}

// One device-type entry of the catalogue, by value (the catalogue it came from may be gone).
struct CatalogueEntry {
    std::string Key;
    int Major = 0;
    int Minor = 0;
    int MinorMax = 0;
};

inline std::vector<CatalogueEntry> EntriesOfFamily(const TZelProgramXml& catalogue, int family) {
    std::vector<CatalogueEntry> entries;
    for (const TZelDeviceType& entry : catalogue.DeviceTypeItems())
        if (DeviceFamilyOf(entry.Id) == family)
            entries.push_back({entry.Id, entry.Major, entry.Minor, entry.MinorMax});
    return entries;
}

inline std::string Describe(const CatalogueEntry& entry) {
    return entry.Key + " " + std::to_string(entry.Major) + "." + std::to_string(entry.Minor);
}

// The device mask of an entry in `catalogue`: the one the window makes current.
inline TZelDeviceMask* MaskOfEntry(const TZelProgramXml& catalogue, const CatalogueEntry& entry) {
    for (const TZelDeviceType& item : catalogue.DeviceTypeItems())
        if (item.Id == entry.Key && item.Major == entry.Major && item.Minor == entry.Minor)
            return catalogue.DeviceMaskFor(item);
    return nullptr;
}

// Parameters made from `definitions` at their defaults, groups with all their members.
inline void AddDefaultParameters(std::unique_ptr<TZelParameters>& list,
                                 const TZelDeviceParameters* definitions) {
    if (definitions == nullptr) return;
    for (const TZelDeviceParameter& definition : definitions->Items()) {
        auto parameter = std::make_unique<TZelParameter>();
        parameter->AssignDefinition(definition);
        if (definition.Type == "group") {
            parameter->Value.clear();
            AddDefaultParameters(parameter->Parameters, definition.Parameters.get());
        }
        if (!list) list = std::make_unique<TZelParameters>();
        list->Add(std::move(parameter));
    }
}

template <class List>
std::vector<const typename List::ItemType*> DriversOf(const std::unique_ptr<List>& list) {
    std::vector<const typename List::ItemType*> drivers;
    if (list)
        for (const auto& driver : list->Items()) drivers.push_back(&driver);
    return drivers;
}

// The drivers of a mask, by kind.
struct MaskDrivers {
    std::vector<const TZelSensorDriver*> Sensors;
    std::vector<const TZelCalculationDriver*> Calculations;
    std::vector<const TZelActuatorDriver*> Actuators;
    std::vector<const TZelAlarmDriver*> Alarms;

    explicit MaskDrivers(const TZelDeviceMask& mask)
        : Sensors(DriversOf(mask.SensorDrivers)),
          Calculations(DriversOf(mask.CalculationDrivers)),
          Actuators(DriversOf(mask.ActuatorDrivers)),
          Alarms(DriversOf(mask.AlarmDrivers)) {}

    // Documents needed to use every driver once, taking one of each kind per document.
    std::size_t Rounds() const {
        return std::max(
            {Sensors.size(), Calculations.size(), Actuators.size(), Alarms.size(), std::size_t{1}});
    }
};

template <class Driver>
const Driver* InTurn(const std::vector<const Driver*>& drivers, std::size_t round) {
    return drivers.empty() ? nullptr : drivers[round % drivers.size()];
}

template <class List, class Item>
Item* Append(std::unique_ptr<List>& list, std::unique_ptr<Item> item) {
    if (!list) list = std::make_unique<List>();
    return list->Add(std::move(item));
}

// A new item of `list` (id "0") made from `driver`, as the window adds one.
template <class List, class Driver>
typename List::ItemType* MadeFromDriver(std::unique_ptr<List>& list, const Driver& driver) {
    auto item = std::make_unique<typename List::ItemType>();
    item->Id = "0";
    item->CreateFromDriver(driver);
    return Append(list, std::move(item));
}

// Inputs left without a source (a "*" definition leaves the choice to the user) watch the
// sensor's first output.
inline void ChooseOpenSources(TZelInternalInputs* inputs, const TZelConfigXml& doc) {
    if (inputs == nullptr || !doc.Sensors || doc.Sensors->First() == nullptr) return;
    const TZelSensor& sensor = *doc.Sensors->First();
    if (!sensor.Outputs || sensor.Outputs->First() == nullptr) return;
    for (TZelInternalInput& input : inputs->Items())
        if (input.Input.empty())
            input.Input = "sensor." + sensor.Id + "." + sensor.Outputs->First()->Id;
}

// Which values a document's parameters hold.
enum class Values { Defaults, Highest, Lowest };

inline std::string Describe(Values values) {
    switch (values) {
        case Values::Defaults:
            return "defaults";
        case Values::Highest:
            return "highest values, longest texts";
        case Values::Lowest:
            return "lowest values, shortest texts";
    }
    return {};
}

// Sets every parameter the user may edit to the end of its definition's limits that `values`
// names: numbers to their lowest or highest value, texts to their shortest or longest length
// (a run of '7'). Options and read-only parameters keep their values.
inline void SetToLimits(TZelParameters* list, const TZelDeviceParameters* definitions,
                        Values values) {
    if (list == nullptr || definitions == nullptr || values == Values::Defaults) return;
    for (TZelParameter& parameter : list->Items()) {
        const auto* definition = static_cast<const TZelDeviceParameter*>(
            TZelXmlNode::FindById(definitions->Child.get(), parameter.Id));
        if (definition == nullptr || definition->ReadOnly) continue;
        const bool highest = values == Values::Highest;
        if (definition->Type == "group") {
            SetToLimits(parameter.Parameters.get(), definition->Parameters.get(), values);
        } else if (definition->Type == "string") {
            parameter.Value.assign(
                static_cast<std::size_t>(highest ? definition->MaxLen : definition->MinLen), '7');
        } else if (definition->Type == "number" &&
                   (highest ? definition->HasMaxRange : definition->HasMinRange)) {
            parameter.Value = FormatValue(highest ? definition->MaxRange : definition->MinRange);
        }
    }
}

// Path ("SYSCFG/SYSID") and value of every parameter the user may edit, groups left out.
inline std::map<std::string, std::string> EditableValues(const TZelParameters* list,
                                                         const TZelDeviceParameters* definitions,
                                                         const std::string& prefix = {}) {
    std::map<std::string, std::string> values;
    if (list == nullptr || definitions == nullptr) return values;
    for (const TZelParameter& parameter : list->Items()) {
        const auto* definition = static_cast<const TZelDeviceParameter*>(
            TZelXmlNode::FindById(definitions->Child.get(), parameter.Id));
        if (definition == nullptr || definition->ReadOnly) continue;
        const std::string path = prefix + parameter.Id;
        if (definition->Type == "group") {
            values.merge(EditableValues(parameter.Parameters.get(), definition->Parameters.get(),
                                        path + "/"));
        } else {
            values[path] = parameter.Value;
        }
    }
    return values;
}

// The editable values of `written` that `read` does not hold alike. A number 0 may be missing
// from `read`: some readers make no parameter for a field that holds 0.
inline std::map<std::string, std::string> LostValues(const TZelConfigXml& written,
                                                     const TZelConfigXml& read,
                                                     const TZelDeviceMask& mask) {
    const auto before = EditableValues(written.Parameters.get(), mask.Parameters.get());
    const auto after = EditableValues(read.Parameters.get(), mask.Parameters.get());
    std::map<std::string, std::string> lost;
    for (const auto& [path, value] : before) {
        const auto found = after.find(path);
        if (found == after.end() ? value != "0" : found->second != value)
            lost[path] = value + " read as " + (found == after.end() ? "nothing" : found->second);
    }
    return lost;
}

// A document of the entry's type and version, made as the user would make it in the window from
// `mask`: every parameter group at its defaults (or at the limits `values` names), the mask's
// first option board, and one sensor, calculation, data output and alarm made from the drivers
// of round `round`. Inputs take the first output their definition accepts; the alarm has
// mode 1, since a family 4 device keeps no alarm without a mode.
inline void BuildDocument(TZelConfigXml& doc, const TZelDeviceMask& mask,
                          const CatalogueEntry& entry, std::size_t round,
                          Values values = Values::Defaults) {
    ASSERT_TRUE(doc.SetDeviceType(entry.Key, entry.Major, entry.Minor));
    AddDefaultParameters(doc.Parameters, mask.Parameters.get());
    SetToLimits(doc.Parameters.get(), mask.Parameters.get(), values);
    if (const TZelDeviceHardware* hardware = mask.FirstHardware())
        if (const TZelOptionBoard* board = hardware->FirstOptionBoard()) {
            auto fitted = std::make_unique<TZelOptionBoard>();
            fitted->Id = board->Id;
            Append(doc.Hardware, std::move(fitted));
        }
    const WorkingDocumentScope working(doc);
    const MaskDrivers drivers(mask);
    if (const TZelSensorDriver* driver = InTurn(drivers.Sensors, round))
        MadeFromDriver(doc.Sensors, *driver);
    if (const TZelCalculationDriver* driver = InTurn(drivers.Calculations, round))
        ChooseOpenSources(MadeFromDriver(doc.Calculations, *driver)->Inputs.get(), doc);
    if (const TZelActuatorDriver* driver = InTurn(drivers.Actuators, round))
        ChooseOpenSources(MadeFromDriver(doc.Actuators, *driver)->Inputs.get(), doc);
    if (const TZelAlarmDriver* driver = InTurn(drivers.Alarms, round)) {
        auto alarm = std::make_unique<TZelAlarm>();
        alarm->Id = "0";
        alarm->SetDriver(*driver);
        alarm->AlarmModes = 1;
        if (driver->Inputs)
            for (const TZelInternalInputDriver& definition : driver->Inputs->Items()) {
                auto input = std::make_unique<TZelInternalInput>();
                input->SetFromDriver(definition);
                Append(alarm->Inputs, std::move(input));
            }
        ChooseOpenSources(alarm->Inputs.get(), doc);
        Append(doc.Alarms, std::move(alarm));
    }
}

template <class List>
int CountOf(const std::unique_ptr<List>& list) {
    int n = 0;
    if (list)
        for ([[maybe_unused]] const auto& item : list->Items()) ++n;
    return n;
}

// How many sensors, calculations, data outputs and alarms a document holds.
inline std::vector<int> ItemCounts(const TZelConfigXml& doc) {
    return {CountOf(doc.Sensors), CountOf(doc.Calculations), CountOf(doc.Actuators),
            CountOf(doc.Alarms)};
}

// The document checked against `mask` as the window checks it before a write; empty when clean.
inline std::string ValidationFailure(TZelConfigXml& doc, TZelDeviceMask* mask) {
    TZelConfigXml* const previousDocument = ConfigXml;
    TZelDeviceMask* const previousMask = CurrentDeviceType;
    ConfigXml = &doc;
    CurrentDeviceType = mask;
    bool ok = false;
    const std::string text = doc.ValidateAll(ok, CurrentDeviceType, ProgramXml);
    ConfigXml = previousDocument;
    CurrentDeviceType = previousMask;
    return ok ? std::string() : (text.empty() ? std::string("(no text)") : text);
}

}  // namespace zel::test
