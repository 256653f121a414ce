/*
 * Prepares a sensor for its dialog and turns the dialog's choices back into the sensor's single
 * input. The constructor finds the driver in the mask. When the driver has exactly one input
 * definition and the sensor has no input, it makes one from that definition. It then fills the
 * baud-rate, terminal, mode and address lists, and builds the parameter list. A terminal choice
 * refills the modes, and a mode choice rewrites the input's protocol and rebuilds the addresses.
 * Accept refuses while a list with entries has no choice, writes the choices into the input and
 * runs the sensor check, outputs left out.
 */
#include "dialogs/logic/SensorInputEditor.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#include "dialogs/logic/NumberText.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

// The device types and sensor drivers whose parameters the program can read from the device.
bool ReadsSensorParameters(std::string_view deviceType, std::string_view driverId) {
    return ReadsSondeByMenu(deviceType, driverId) || ReadsSondeByCommands(deviceType, driverId);
}

// An SDI-12 bus: the model's SDI-12 mode of its serial terminals.
bool IsSdi12Mode(std::string_view deviceType, std::string_view modeId) {
    const ModelTraits* model = ModelTraitsOf(deviceType);
    // A model with an empty SDI-12 mode id has no SDI-12 mode, so no mode id can match.
    return model != nullptr && !model->Sdi12Mode.empty() && modeId == model->Sdi12Mode;
}

const TZelSensorInputDriver* OnlyInputDefinition(const TZelSensorDriver* driver) {
    if (driver == nullptr) return nullptr;
    const auto definitions = ListItems(driver->Inputs.get());
    // Exactly one definition is required: with none, or a second one after the first, there are no
    // input choices at all.
    if (definitions.empty() || std::next(definitions.begin()) != definitions.end()) return nullptr;
    return &*definitions.begin();
}

}  // namespace

SensorInputEditor::SensorInputEditor(CheckContext context, TZelSensor& sensor)
    : context_(context), sensor_(sensor) {
    // Without a mask there is no driver, hence no input choices, and the sensor's parameter list
    // is reset below.
    driver_ = context.Mask != nullptr ? context.Mask->FindSensorDriver(sensor.Driver) : nullptr;
    offersSensorParameters_ =
        driver_ != nullptr && ReadsSensorParameters(context.Document.DeviceType, driver_->Id);

    definition_ = OnlyInputDefinition(driver_);
    if (definition_ != nullptr) {
        // Opening the dialog already changes the sensor here: the input list and first input are
        // made when missing.
        if (!sensor.Inputs) sensor.Inputs = std::make_unique<TZelSensorInputs>();
        input_ = sensor.Inputs->First();
        if (input_ == nullptr) {
            input_ = sensor.Inputs->Add(std::make_unique<TZelSensorInput>());
            // A new input takes the driver's defaults before the lists read its values as the
            // current choices.
            input_->SetFromDriver(*definition_);
        }
        BaudRate = BaudRateChoices(context.Catalogue, definition_->BaudRates, input_->BaudRate);
        type_ = MaskTerminalType(context.Mask, input_->TerminalType);
        if (type_ != nullptr) {
            Terminal = TerminalChoices(*type_, definition_->Terminals, input_->Terminal,
                                       {DocumentOptionBoard(context.Document), {}});
            // With a chosen terminal, the modes are refilled filtered to those it supports;
            // without one, every allowed mode of the type is offered, unfiltered by terminal.
            if (Terminal.HasSelection()) {
                TerminalChanged();
            } else if (type_->Modes) {
                Mode =
                    ModeChoices(*type_, definition_->TerminalModes, nullptr, input_->TerminalMode);
                ModeChanged();
            }
        }
    }
    // The common rule is applied once every list is filled, including the modes TerminalChanged
    // refilled.
    for (ComboChoices* list : {&Terminal, &Mode, &BaudRate})
        ApplyComboRule(*list, kComboCommonRule);
    ShowAddress();
    // The row hides only when none of the three lists and the address is enabled.
    InputRowShown = Terminal.State.Enabled || Mode.State.Enabled || BaudRate.State.Enabled ||
                    AddressState.Enabled;

    if (driver_ == nullptr || FirstListItem(driver_->Parameters.get()) == nullptr) {
        // A driver without parameter definitions leaves the sensor with no parameter list,
        // discarding any it had.
        sensor.Parameters.reset();
    } else {
        Parameters.emplace(ParameterListEditor::For(context, sensor, driver_));
        Parameters->FillParametersList();
    }
}

void SensorInputEditor::ChooseTerminal(int index) {
    Terminal.Selected = index;
    TerminalChanged();
}

void SensorInputEditor::ChooseMode(int index) {
    Mode.Selected = index;
    ModeChanged();
}

void SensorInputEditor::ChooseBaudRate(int index) { BaudRate.Selected = index; }

void SensorInputEditor::ChooseAddress(int index) { Address.List.Selected = index; }

void SensorInputEditor::TerminalChanged() {
    if (input_ == nullptr) return;
    // Uses the input's current mode as the wanted choice, so a terminal change keeps the mode when
    // the new terminal supports it.
    RefillModesForTerminal(Mode, type_, Terminal, definition_->TerminalModes, input_->TerminalMode);
    ModeChanged();
}

void SensorInputEditor::ModeChanged() {
    if (input_ == nullptr || !Mode.HasSelection()) return;
    // An SDI-12 mode fixes the protocol, preselects the baud-rate entry keyed "3" when offered and
    // offers the SDI-12 address characters. Any other mode takes the definition's first listed
    // protocol and that protocol's addresses. The protocol is written at once, before any OK.
    if (IsSdi12Mode(context_.Document.DeviceType, Mode.SelectedKey())) {
        input_->Protocol = "SDI12";
        for (std::size_t i = 0; i < BaudRate.Entries.size(); ++i) {
            if (BaudRate.Entries[i].Key == "3") {
                BaudRate.Selected = static_cast<int>(i);
                break;
            }
        }
        Address = Sdi12Addresses(input_->Address);
    } else {
        input_->Protocol = TZelXmlNode::FirstListItem(definition_->Protocols);
        Address = ProtocolAddresses(context_.Catalogue, input_->Protocol, input_->Address);
    }
    ShowAddress();
}

void SensorInputEditor::ShowAddress() {
    // The address control is shown and enabled exactly when the address choices hold a value.
    AddressState.Shown = AddressState.Enabled = Address.HasValue();
}

AcceptResult SensorInputEditor::Accept(const std::string& addressText) {
    if (input_ != nullptr) {
        for (const ComboChoices* list : {&Terminal, &Mode, &BaudRate})
            if (!list->Entries.empty() && !list->HasSelection()) return AcceptResult::Refused();
        if (Address.Editable) {
            // A bus address is typed as a whole number, as the other typed numbers are judged.
            const TypedNumber typed = ReadTypedNumber(
                addressText,
                WholeField(Text("PROTOCOL_ADDRESS"), 0, std::numeric_limits<std::int32_t>::max()));
            // The typed address is judged only while shown; a hidden one is still trimmed into
            // Address.Text but the input's address is cleared below.
            if (AddressState.Shown && !typed) return AcceptResult::Failed(typed.Refusal);
            Address.Text = Trim(addressText);
        }
        // A shown address without a value, such as no list entry chosen, is refused without a
        // message.
        if (AddressState.Shown && Address.Value().empty()) return AcceptResult::Refused();

        if (Terminal.HasSelection()) input_->Terminal = Terminal.SelectedKey();
        if (Mode.HasSelection()) input_->TerminalMode = Mode.SelectedKey();
        if (BaudRate.HasSelection()) input_->BaudRate = BaudRate.SelectedKey();
        input_->Address = AddressState.Shown ? Address.Value() : std::string();
    }
    // Without an input only the check runs; the check gets the head of the mask's sensor-driver
    // chain, null without a mask.
    TZelXmlNode* drivers = context_.Mask != nullptr ? context_.Mask->FirstSensorDriver() : nullptr;
    return AcceptResult::FromCheck(
        RunCheckWithoutOutputs(ValidationPass(context_), sensor_, drivers), sensor_.Driver);
}

}  // namespace zel
