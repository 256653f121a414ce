// The sensors page and the parameters page: sensors added from their drivers, changed in the
// sensor dialog or removed with their outputs; values added (a further sensor output, a
// calculation, an averaging calculation), changed in their dialogs or removed with whatever
// referred to them. A dialog on an existing item runs under snapshot 2 and is undone by it; a
// new item is discarded when its dialog is cancelled.

#include "app/EditDialogs.h"
#include "app/MainForm.h"
#include "app/logic/ItemEditing.h"
#include "app/logic/NewItems.h"
#include "app/logic/ParameterEntry.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/LinkPages.h"
#include "dialogs/AnalogSettingsForm.h"
#include "dialogs/CalculationForm.h"
#include "dialogs/CalculationMiddleForm.h"
#include "dialogs/SensorForm.h"
#include "model/Globals.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "ui/logic/MainGlobals.h"

namespace {

// Type text of averaging calculations and their drivers. Such values use the averaging dialog when
// they are added, changed and removed.
constexpr std::string_view kAveragingType = "middle";

// Runs the averaging dialog on the calculation under the snapshot and returns whether it was
// accepted.
bool EditAveraging(TMainForm& form, TZelCalculation& calculation) {
    return zel::EditUnderSnapshot(form, [&] {
        return std::make_unique<TCalculationMiddleForm>(&form, form.UiSeams(), calculation);
    });
}

// The configured sensor of the sensor list's chosen row; null when none.
TZelSensor* ChosenSensor(const zel::SensorsPage& page) {
    const zel::SensorRow* row = page.SelectedSensor();
    if (row == nullptr || ConfigXml == nullptr) return nullptr;
    // Looks the sensor up by the row's list position and sensor id.
    return static_cast<TZelSensor*>(
        zel::NodeAt(zel::FirstListItem(ConfigXml->Sensors.get()), row->Position, row->SensorId));
}

// A chosen value in use, resolved: a sensor output or a calculation output.
struct ChosenValue {
    // A copy of the chosen entry; its label titles the analog-settings dialog.
    zel::TParameterListEntry Entry;
    // Exactly one of Sensor and Calculation is set, depending on the entry's kind. Output is the
    // resolved value in either case.
    TZelSensor* Sensor = nullptr;
    TZelCalculation* Calculation = nullptr;
    TZelInternalOutput* Output = nullptr;
};

// Resolves the entry against the document and the device type. Returns empty when nothing is
// chosen, no document is open, or the owner or output cannot be found. Sensor entries fill Sensor;
// every other kind is treated as a calculation.
std::optional<ChosenValue> Chosen(const zel::TParameterListEntry* entry) {
    if (entry == nullptr || ConfigXml == nullptr) return std::nullopt;
    ChosenValue value{*entry};
    const zel::ResolvedEntry found = zel::Resolve(*entry, *ConfigXml, CurrentDeviceType);
    if (found.Owner == nullptr || found.Output == nullptr) return std::nullopt;
    if (entry->Kind == zel::kSensorEntry)
        value.Sensor = static_cast<TZelSensor*>(found.Owner);
    else
        value.Calculation = static_cast<TZelCalculation*>(found.Owner);
    value.Output = static_cast<TZelInternalOutput*>(found.Output);
    return value;
}

}  // namespace

void TMainForm::AddSensorBtnClick() {
    const zel::CatalogueChoice* choice = sensorsPage->SelectedDriver();
    // A driver choice, a document and a device type are needed, and the driver must belong to the
    // device type.
    if (choice == nullptr || ConfigXml == nullptr || CurrentDeviceType == nullptr) return;
    const TZelSensorDriver* driver = CurrentDeviceType->FindSensorDriver(choice->Id);
    if (driver == nullptr) return;
    // Made valid: free terminals and unused names, or not added at all.
    TZelSensor* added = nullptr;
    // AddNewSensor puts the sensor into the document itself and reports it through added. A null
    // added means the add was refused, with the reason in the returned text.
    const std::string refusal = zel::AddNewSensor(*ConfigXml, *CurrentDeviceType, *driver, added);
    if (added == nullptr) {
        ShowMessage(refusal, zel::MessageBoxes::Kind::Warning);
        return;
    }
    TZelSensor& sensor = *added;
    bool readParameters = false;
    // Unlike a new data output, the sensor is already in the document, so a cancelled dialog has
    // to remove it again. The dialog may ask for the sensor's parameters to be read; that probe
    // starts only after acceptance.
    if (!zel::NewItemAccepted(*this, zel::CheckSensor(sensor, CurrentDeviceType, false).Ok, [&] {
            return std::make_unique<TSensorForm>(this, UiSeams(), sensor, &readParameters);
        })) {
        zel::RemoveSensor(*ConfigXml, sensor);
        return;
    }
    if (readParameters) StartSensorProbe(sensor.Id);
    FillSensorLists();
}

void TMainForm::ChangeSensorBtnClick() {
    if (!sensorsPage->ChangeEnabled()) return;
    TZelSensor* sensor = ChosenSensor(*sensorsPage);
    if (sensor == nullptr) return;
    // The id is copied before the dialog and used for the probe afterwards.
    const std::string sensorId = sensor->Id;
    bool readParameters = false;
    if (!zel::EditUnderSnapshot(*this, [&] {
            return std::make_unique<TSensorForm>(this, UiSeams(), *sensor, &readParameters);
        }))
        return;
    // A probe asked for in the dialog starts only when the edit was accepted.
    if (readParameters) StartSensorProbe(sensorId);
    FillSensorLists();
}

void TMainForm::StartSensorProbe(const std::string& sensorId) {
    // Marks the sensor to probe, sets the caption and the operation mode, hides delete on the
    // station-choice page and opens the modem choice.
    ProbeSensor = sensorId;
    SetMenuCaption("GET_SENSOR_PARAMETERS");
    selectStationPage->OfferDelete(false);
    OperationMode = omSensorParameters;
    ShowPage(zel::PageId::selectModemPage);
}

void TMainForm::SensorListClick() {
    TZelSensor* sensor = ChosenSensor(*sensorsPage);
    if (sensor == nullptr) return;
    // Counts the sensor's inputs so the check knows whether there is more than one; a sensor with
    // two inputs passes true.
    int inputs = 0;
    for ([[maybe_unused]] const TZelSensorInput& input : zel::ListItems(sensor->Inputs.get()))
        ++inputs;
    sensorsPage->SetChangeEnabled(
        zel::CheckSensor(*sensor, CurrentDeviceType, inputs > 1).ChangeEnabled());
}

void TMainForm::RemoveSensorBtnClick() {
    TZelSensor* sensor = ChosenSensor(*sensorsPage);
    if (sensor == nullptr) return;
    const zel::RemovalOutcome outcome = zel::RemoveSensorWithOutputs(*ConfigXml, *sensor);
    // A refusal is shown, but both lists are refilled either way.
    if (!outcome.Removed) ShowMessage(outcome.Refusal, zel::MessageBoxes::Kind::Warning);
    FillSensorLists();
    FillOutputLists();
}

void TMainForm::AddParametersBtnClick() {
    const zel::TParameterListEntry* chosen = parameterPage->SelectedAvailable();
    if (chosen == nullptr || ConfigXml == nullptr) return;
    // The entry is copied and resolved once, before anything in the document changes, for both
    // branches.
    const zel::TParameterListEntry entry = *chosen;
    const zel::ResolvedEntry found = zel::Resolve(entry, *ConfigXml, CurrentDeviceType);
    if (entry.Kind == zel::kSensorEntry) {
        // An output whose sensor has gone adds nothing; the lists are refreshed all the same.
        std::string refusal;
        // Needs the sensor, the output definition and a device type. Otherwise the refusal stays
        // empty and nothing is shown.
        if (found.Owner != nullptr && found.Output != nullptr && CurrentDeviceType != nullptr)
            refusal = zel::AddNewSensorOutput(
                *ConfigXml, *CurrentDeviceType, static_cast<TZelSensor&>(*found.Owner),
                static_cast<TZelInternalOutputDriver&>(*found.Output));
        if (!refusal.empty()) ShowMessage(refusal, zel::MessageBoxes::Kind::Warning);
        // Only the tag lists are refilled for a value.
        FillTagLists();
        return;
    }
    // For calculation entries, the resolved owner is the calculation driver.
    const auto* driver = static_cast<const TZelCalculationDriver*>(found.Owner);
    if (driver == nullptr) return;
    if (driver->Type == kAveragingType) {
        // The first averaging add appends a calculation and opens the dialog on it. Later adds
        // open the dialog on the existing calculation instead.
        TZelCalculation* existing = zel::CalculationOfDriver(*ConfigXml, driver->Id);
        if (existing == nullptr) {
            TZelCalculation& made =
                zel::AppendCalculation(*ConfigXml, zel::CalculationFromDriver(*driver, false));
            bool accepted = false;
            bool removed = false;
            {
                // The block ends the dialog, which holds the new calculation, before that
                // calculation may be removed. A calculation the dialog already removed is not
                // removed a second time.
                TCalculationMiddleForm dialog(this, UiSeams(), made);
                accepted = UiSeams().Dialogs->Run(dialog);
                removed = dialog.Removed();
            }
            if (!accepted) {
                if (!removed) zel::RemoveCalculation(*ConfigXml, made);
                return;
            }
        } else if (!EditAveraging(*this, *existing)) {
            return;
        }
        FillTagLists();
        return;
    }
    if (found.Output == nullptr) return;
    auto output = zel::OutputFromDefinition(static_cast<TZelInternalOutputDriver&>(*found.Output));
    // The new output gets names that are unused in the document before it is placed.
    zel::GiveUnusedNames(*ConfigXml, *output);
    // One calculation per driver: a further output of the driver extends it.
    if (TZelCalculation* existing = zel::CalculationOfDriver(*ConfigXml, driver->Id)) {
        zel::InsertOutput(*existing, std::move(output));
        FillTagLists();
        return;
    }
    // Built with the true flag, unlike the averaging path's false. A cancel drops it with the
    // unique_ptr on return.
    std::unique_ptr<TZelCalculation> calculation = zel::CalculationFromDriver(*driver, true);
    // A difference of a value with itself is shown first, as an invalid calculation is.
    const bool valid = zel::CheckCalculation(*calculation, CurrentDeviceType).Ok &&
                       !zel::DifferenceOfOneValue(*calculation);
    zel::InsertOutput(*calculation, std::move(output));
    // Outside the document and without id until accepted.
    if (!zel::NewItemAccepted(*this, valid, [&] {
            return std::make_unique<TCalculationForm>(this, UiSeams(), *calculation);
        }))
        return;
    zel::AppendCalculation(*ConfigXml, std::move(calculation));
    FillTagLists();
}

void TMainForm::ChangeCalculationBtnClick() {
    if (!parameterPage->ChangeEnabled()) return;
    const std::optional<ChosenValue> value = Chosen(parameterPage->SelectedParameter());
    if (!value) return;
    bool accepted = false;
    // Three dialogs: analog settings for a sensor value, the averaging dialog, or the calculation
    // dialog. The lists are refilled only on acceptance.
    if (value->Sensor != nullptr) {
        // Of a sensor's values only the analog ones have settings of their own.
        if (zel::AnalogInputOf(*value->Sensor, value->Output->Id) == nullptr) return;
        accepted = zel::EditUnderSnapshot(*this, [&] {
            return std::make_unique<TAnalogSettingsForm>(this, UiSeams(), value->Entry.Label,
                                                         *value->Sensor, *value->Output);
        });
    } else if (value->Calculation->Type == kAveragingType) {
        accepted = EditAveraging(*this, *value->Calculation);
    } else {
        accepted = zel::EditUnderSnapshot(*this, [&] {
            return std::make_unique<TCalculationForm>(this, UiSeams(), *value->Calculation);
        });
    }
    if (accepted) FillTagLists();
}

void TMainForm::ParameterListClick() {
    const std::optional<ChosenValue> value = Chosen(parameterPage->SelectedParameter());
    if (!value) return;
    zel::ParameterPage& page = *parameterPage;
    if (value->Sensor != nullptr) {
        // For a sensor value, Change stays off unless CheckAnalogInput finds an analog input for
        // the output and allows it.
        page.SetChangeEnabled(false);
        if (const auto check =
                zel::CheckAnalogInput(*value->Sensor, value->Output->Id, CurrentDeviceType))
            page.SetChangeEnabled(check->ChangeEnabled());
        return;
    }
    // Calculations are judged by the calculation check alone.
    page.SetChangeEnabled(
        zel::CheckCalculation(*value->Calculation, CurrentDeviceType).ChangeEnabled());
}

void TMainForm::RemoveParametersBtnClick() {
    const std::optional<ChosenValue> value = Chosen(parameterPage->SelectedParameter());
    if (!value) return;
    if (value->Calculation != nullptr && value->Calculation->Type == kAveragingType) {
        // The averaging dialog removes its outputs itself.
        if (EditAveraging(*this, *value->Calculation)) FillTagLists();
        return;
    }
    // One of the sensor and calculation pointers is null. A refusal leaves the lists as they were.
    const zel::RemovalOutcome outcome =
        zel::RemoveValue(*ConfigXml, value->Sensor, value->Calculation, *value->Output);
    if (!outcome.Removed) {
        ShowMessage(outcome.Refusal, zel::MessageBoxes::Kind::Warning);
        return;
    }
    FillTagLists();
    FillOutputLists();
}
