// The data-output page and the analog-output page: data outputs added from their drivers,
// changed in the data-output dialog or removed; analog outputs, each an input on a value and an
// output of the same id in the one "analog" data output, which exists while it has any.

#include "app/EditDialogs.h"
#include "app/MainForm.h"
#include "app/logic/ItemEditing.h"
#include "app/logic/NewItems.h"
#include "app/logic/ParameterEntry.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ItemList.h"
#include "dialogs/ActuatorForm.h"
#include "dialogs/AnalogOutputForm.h"
#include "dialogs/logic/TagItems.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "ui/logic/MainGlobals.h"

namespace {

// Finds the configured data output of the selected row by its list position and actuator id.
// Returns null when nothing is selected or no document is open.
TZelActuator* ChosenDataOutput(const zel::DataOutputPage& page) {
    const zel::DataOutputRow* row = page.SelectedDataOutput();
    if (row == nullptr || ConfigXml == nullptr) return nullptr;
    return static_cast<TZelActuator*>(zel::NodeAt(zel::FirstListItem(ConfigXml->Actuators.get()),
                                                  row->Position, row->ActuatorId));
}

// The chosen analog output: the analog data output and the output of the row's id.
struct ChosenAnalog {
    TZelActuator* DataOutput = nullptr;
    // May be null when the data output has no output with the row's input id; only the change
    // button needs it.
    TZelActuatorOutput* Output = nullptr;
    const zel::AnalogOutputRow* Row = nullptr;
};

// Empty unless a row is selected, the analog data output exists and its id matches the row's. The
// output itself is then looked up by the row's input id.
std::optional<ChosenAnalog> ChosenAnalogOutput(const zel::AnalogOutputPage& page) {
    const zel::AnalogOutputRow* row = page.SelectedAnalogOutput();
    if (row == nullptr || ConfigXml == nullptr) return std::nullopt;
    TZelActuator* dataOutput = zel::AnalogDataOutputOf(*ConfigXml);
    if (dataOutput == nullptr || dataOutput->Id != row->ActuatorId) return std::nullopt;
    auto* output = static_cast<TZelActuatorOutput*>(
        TZelXmlNode::FindById(zel::FirstListItem(dataOutput->Outputs.get()), row->InputId));
    return ChosenAnalog{dataOutput, output, row};
}

}  // namespace

void TMainForm::AddDataOutputBtnClick() {
    const zel::CatalogueChoice* choice = dataOutputPage->SelectedDriver();
    // A driver choice, a document and a device type are all required, and the driver must be one
    // the device type knows.
    if (choice == nullptr || ConfigXml == nullptr || CurrentDeviceType == nullptr) return;
    const TZelActuatorDriver* driver = CurrentDeviceType->FindActuatorDriver(choice->Id);
    if (driver == nullptr) return;
    std::unique_ptr<TZelActuator> dataOutput = zel::DataOutputFromDriver(*driver);
    // Only a data output that has a first output gets a placement. A refusal text stops the add
    // before any dialog opens.
    if (TZelActuatorOutput* output = zel::FirstListItem(dataOutput->Outputs.get())) {
        const std::string refusal = zel::PlaceNewActuatorOutput(*ConfigXml, *CurrentDeviceType,
                                                                *dataOutput, *output, driver->Name);
        if (!refusal.empty()) {
            ShowMessage(refusal, zel::MessageBoxes::Kind::Warning);
            return;
        }
    }
    // Outside the document and without id until accepted.
    if (!zel::NewItemAccepted(*this, zel::CheckDataOutput(*dataOutput, CurrentDeviceType).Ok, [&] {
            return std::make_unique<TActuatorForm>(this, UiSeams(), *dataOutput);
        }))
        return;
    // Reached only on acceptance; otherwise the unique_ptr drops the new data output on return.
    zel::AppendDataOutputItem(*ConfigXml, std::move(dataOutput));
    FillOutputLists();
}

void TMainForm::ChangeDataOutputBtnClick() {
    // Change is gated by the page's enabled state, which DataOutputListClick sets from the check.
    if (!dataOutputPage->ChangeEnabled()) return;
    TZelActuator* dataOutput = ChosenDataOutput(*dataOutputPage);
    if (dataOutput == nullptr) return;
    if (zel::EditUnderSnapshot(
            *this, [&] { return std::make_unique<TActuatorForm>(this, UiSeams(), *dataOutput); }))
        FillOutputLists();
}

void TMainForm::RemoveDataOutputBtnClick() {
    TZelActuator* dataOutput = ChosenDataOutput(*dataOutputPage);
    if (dataOutput == nullptr) return;
    // Both the tag lists and the output lists are refilled after removal.
    zel::RemoveDataOutput(*ConfigXml, *dataOutput);
    FillTagLists();
    FillOutputLists();
}

void TMainForm::DataOutputListClick() {
    TZelActuator* dataOutput = ChosenDataOutput(*dataOutputPage);
    if (dataOutput == nullptr) return;
    // Selecting a row only updates whether Change is available.
    dataOutputPage->SetChangeEnabled(
        zel::CheckDataOutput(*dataOutput, CurrentDeviceType).ChangeEnabled());
}

void TMainForm::AddAnalogOutputBtnClick() {
    const zel::TParameterListEntry* value = analogOutputPage->SelectedParameter();
    if (value == nullptr || ConfigXml == nullptr) return;
    // The new output is built on the first actuator driver of type analog; without one, nothing is
    // added.
    const TZelActuatorDriver* driver = zel::FirstActuatorDriverOfType(CurrentDeviceType, "analog");
    if (driver == nullptr) return;
    // BeginAnalogOutput may decline and return empty. Otherwise it gives the data output and
    // output that UndoAnalogOutput takes back on refusal or cancel, and that FinishAnalogOutput
    // keeps.
    std::optional<zel::AnalogOutputAdd> add =
        zel::BeginAnalogOutput(*ConfigXml, *driver, value->Reference());
    if (!add) return;
    // The first free analog output, or none added.
    if (CurrentDeviceType != nullptr) {
        const std::string refusal = zel::PlaceNewActuatorOutput(
            *ConfigXml, *CurrentDeviceType, *add->DataOutput, *add->Output, value->Label);
        if (!refusal.empty()) {
            zel::UndoAnalogOutput(*add);
            ShowMessage(refusal, zel::MessageBoxes::Kind::Warning);
            return;
        }
    }
    if (!zel::NewItemAccepted(
            *this, zel::CheckDataOutput(*add->DataOutput, CurrentDeviceType).Ok, [&] {
                return std::make_unique<TAnalogOutputForm>(this, UiSeams(), value->Label,
                                                           *add->Output, *add->DataOutput);
            })) {
        zel::UndoAnalogOutput(*add);
        return;
    }
    zel::FinishAnalogOutput(*ConfigXml, *add);
    FillOutputLists();
}

void TMainForm::ChangeAnalogOutputBtnClick() {
    if (!analogOutputPage->ChangeEnabled()) return;
    const std::optional<ChosenAnalog> chosen = ChosenAnalogOutput(*analogOutputPage);
    // The output must also have been found, since the dialog edits it.
    if (!chosen || chosen->Output == nullptr) return;
    if (zel::EditUnderSnapshot(*this, [&] {
            return std::make_unique<TAnalogOutputForm>(this, UiSeams(), chosen->Row->Text,
                                                       *chosen->Output, *chosen->DataOutput);
        }))
        FillOutputLists();
}

void TMainForm::RemoveAnalogOutputBtnClick() {
    const std::optional<ChosenAnalog> chosen = ChosenAnalogOutput(*analogOutputPage);
    if (!chosen) return;
    // Removal goes by the row's input id within the analog data output; the output pointer is not
    // needed.
    zel::RemoveAnalogOutput(*ConfigXml, *chosen->DataOutput, chosen->Row->InputId);
    FillOutputLists();
}
