#pragma once
// What the dialogs' tests stand on: the test catalogue with its ZEL717 mask current, and a
// current ZEL717 document with empty sensor and calculation lists, all in the globals for the
// object's life; and small builders for the items the dialogs edit.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/CheckContext.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"

namespace zel::test {

class DialogWorld {
public:
    DialogWorld() {
        std::string error;
        catalogue = sim::LoadFixtureCatalogue(&error);
        if (!catalogue) throw std::runtime_error("test catalogue: " + error);
        ProgramXml = catalogue.get();
        mask = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
        CurrentDeviceType = mask;
        document.SetDeviceType("ZEL717", 1, 2);
        document.Sensors = std::make_unique<TZelSensors>();
        document.Calculations = std::make_unique<TZelCalculations>();
        ConfigXml = &document;
    }

    TZelSensor& AddSensor(const std::string& id, const std::string& driver,
                          const std::string& name) {
        return AddItem(*document.Sensors, id, driver, name);
    }
    // A tank the tag dialogs work on: sensor "1" of driver "A", 900 s and alarm 30 s, its input
    // on AI1 (4..20 mA), outputs "1" "Level" (code "A1", output id "1", 0..10) and "2" "Temp"
    // (code "A2").
    TZelSensor& AddTank() {
        TZelSensor& tank = AddSensor("1", "A", "Tank");
        tank.NormalInterval = 900;
        tank.AlarmInterval = 30;
        AddSensorInput(tank, "1", "AI", "AI1").TerminalMode = "MA";
        TZelInternalOutput& level = AddOutput(tank, "1", "Level");
        level.Code = "A1";
        level.OutputId = "1";
        level.HighBoundary = 10;
        AddOutput(tank, "2", "Temp").Code = "A2";
        return tank;
    }
    TZelCalculation& AddCalculation(const std::string& id, const std::string& driver,
                                    const std::string& name) {
        return AddItem(*document.Calculations, id, driver, name);
    }

    // A data output of the document.
    TZelActuator& AddDataOutput(const std::string& id, const std::string& driver,
                                const std::string& name) {
        return AddItem(*Made(document.Actuators), id, driver, name);
    }
    // An open-list data-output driver "T" in the mask ("Transfer", 60 s and alarm 10 s) whose
    // first input "*" takes any value.
    TZelActuatorDriver& AddTransferDriver() {
        auto driver = std::make_unique<TZelActuatorDriver>();
        driver->Id = "T";
        driver->Name = "Transfer";
        driver->Type = "transfer";
        driver->NormalInterval = 60;
        driver->AlarmInterval = 10;
        auto any = std::make_unique<TZelInternalInputDriver>();
        any->Id = "*";
        any->Name = "Value";
        any->Inputs = "*.*.*";
        Made(driver->Inputs)->Add(std::move(any));
        return *mask->ActuatorDrivers->Add(std::move(driver));
    }

    template <class Item>
    static TZelInternalOutput& AddOutput(Item& item, const std::string& id, const std::string& name,
                                         const std::string& type = {}) {
        auto output = std::make_unique<TZelInternalOutput>();
        output->Id = id;
        output->Name = name;
        output->Type = type;
        return *Made(item.Outputs)->Add(std::move(output));
    }
    static TZelSensorInput& AddSensorInput(TZelSensor& sensor, const std::string& id,
                                           const std::string& terminalType,
                                           const std::string& terminal) {
        auto input = std::make_unique<TZelSensorInput>();
        input->Id = id;
        input->TerminalType = terminalType;
        input->Terminal = terminal;
        return *Made(sensor.Inputs)->Add(std::move(input));
    }
    template <class Item>
    static TZelInternalInput& AddInput(Item& item, const std::string& id,
                                       const std::string& reference) {
        auto input = std::make_unique<TZelInternalInput>();
        input->Id = id;
        input->Input = reference;
        return *Made(item.Inputs)->Add(std::move(input));
    }
    template <class Item>
    static TZelParameter& AddParameter(Item& item, const std::string& id,
                                       const std::string& value) {
        return *Made(item.Parameters)->Add(std::make_unique<TZelParameter>(id, value));
    }

    // An averaging driver "MID" in the mask: outputs "0" to "3" named "Mean 0" to "Mean 3", in
    // pairs fed by inputs "1" and "2" on any value.
    TZelCalculationDriver& AddAveragingDriver() {
        auto driver = std::make_unique<TZelCalculationDriver>();
        driver->Id = "MID";
        driver->Name = "Mean and spread";
        driver->Type = "middle";
        for (const char* id : {"1", "2"}) {
            auto input = std::make_unique<TZelInternalInputDriver>();
            input->Id = id;
            input->Name = std::string("Source ") + id;
            input->Inputs = "*.*.*";
            Made(driver->Inputs)->Add(std::move(input));
        }
        for (const char* id : {"0", "1", "2", "3"}) {
            auto output = std::make_unique<TZelInternalOutputDriver>();
            output->Id = id;
            output->Name = std::string("Mean ") + id;
            Made(driver->Outputs)->Add(std::move(output));
        }
        return *mask->CalculationDrivers->Add(std::move(driver));
    }

    // A parameter definition; options are "id:name" pairs of an "option" definition.
    static TZelDeviceParameter& Define(TZelDeviceParameters& list, const std::string& id,
                                       const std::string& name, const std::string& type,
                                       const std::string& defaultValue = {},
                                       std::initializer_list<const char*> options = {}) {
        auto definition = std::make_unique<TZelDeviceParameter>();
        definition->Id = id;
        definition->Name = name;
        definition->Type = type;
        definition->Default = defaultValue;
        for (const std::string option : options) {
            auto entry = std::make_unique<TZelDeviceParameterOption>();
            const std::size_t colon = option.find(':');
            entry->Id = option.substr(0, colon);
            entry->Name = option.substr(colon + 1);
            Made(definition->Options)->Add(std::move(entry));
        }
        return *list.Add(std::move(definition));
    }

    sim::GlobalsGuard globals;
    std::unique_ptr<TZelProgramXml> catalogue;
    TZelDeviceMask* mask = nullptr;
    TZelConfigXml document;

    // The document, the mask and the catalogue, as the window hands them to a dialog.
    EditContext Context() { return {document, mask, catalogue.get()}; }

private:
    template <class List>
    static List* Made(std::unique_ptr<List>& list) {
        if (!list) list = std::make_unique<List>();
        return list.get();
    }
    template <class List>
    static typename List::ItemType& AddItem(List& list, const std::string& id,
                                            const std::string& driver, const std::string& name) {
        auto item = std::make_unique<typename List::ItemType>();
        item->Id = id;
        item->Driver = driver;
        item->Name = name;
        return *list.Add(std::move(item));
    }
};

// An editor's rows as "key | value" texts.
template <class Editor>
std::vector<std::string> RowsOf(const Editor& editor) {
    std::vector<std::string> rows;
    for (const auto& row : editor.Rows()) rows.push_back(row.Key + " | " + row.Value);
    return rows;
}

}  // namespace zel::test
