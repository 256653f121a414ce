/*
 * Builds the data-output dialog's state from the item and the mask's driver for it, then writes
 * that state back on OK. The constructor finds the driver, decides which rate rows show, and makes
 * sure a first output exists, creating one from the driver's first output definition when needed.
 * It fills that output's terminal, mode and baud-rate lists and prepares the input and parameter
 * editors, dropping the item's inputs or parameters when the driver defines none. Accept then
 * reads the lists and rates, writes them, and checks the whole data output.
 */
#include "dialogs/logic/DataOutputEditor.h"

#include "dialogs/logic/TerminalChoices.h"
#include "dialogs/logic/TextLimits.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

const TZelActuatorDriver* DataOutputDriverOf(const TZelDeviceMask* mask,
                                             const TZelActuator& dataOutput) {
    // A null mask gives a null driver, and the constructor treats that the same as a driver the
    // mask lacks.
    return mask != nullptr ? mask->FindActuatorDriver(dataOutput.Driver) : nullptr;
}

void ShowRate(RateEditor& rate, bool shown) {
    // The unit list and the rate list are always hidden or shown together.
    rate.Unit.State.Shown = rate.Rate.State.Shown = shown;
}

}  // namespace

DataOutputEditor::DataOutputEditor(CheckContext context, TZelActuator& dataOutput)
    : NormalRate(RateEditor::Units(false), dataOutput.NormalInterval),
      AlarmRate(RateEditor::Units(
                    FamilyOffers(context.Document.DeviceFamily, &FamilyTraits::AlarmRateMayBeNone)),
                dataOutput.AlarmInterval),
      Inputs(InputListEditor::ForDataOutput(context, dataOutput,
                                            DataOutputDriverOf(context.Mask, dataOutput))),
      context_(context),
      dataOutput_(dataOutput),
      driver_(DataOutputDriverOf(context.Mask, dataOutput)) {
    CodeSize = context.Document.CodeSize;
    if (driver_ == nullptr) {
        // Nothing to build the lists from: the item keeps what it has and OK's check fails.
        NormalRateShown = AlarmRateShown = OutputRowShown = false;
        ShowRate(NormalRate, false);
        ShowRate(AlarmRate, false);
        return;
    }
    // A zero interval in the driver means the driver has no such rate: its row stays hidden and
    // Accept writes 0 for it.
    NormalRateShown = driver_->NormalInterval != 0;
    AlarmRateShown = driver_->AlarmInterval != 0;
    ShowRate(NormalRate, NormalRateShown);
    ShowRate(AlarmRate, AlarmRateShown);

    // Only the first output definition is used. Without one, output_ stays null, the three lists
    // stay empty and hidden, and Accept writes no output fields.
    outputDefinition_ = FirstListItem(driver_->Outputs.get());
    if (outputDefinition_ != nullptr) {
        if (!dataOutput.Outputs) dataOutput.Outputs = std::make_unique<TZelActuatorOutputs>();
        output_ = dataOutput.Outputs->First();
        // An existing first output is kept as stored; only a missing one is created and filled
        // from the definition.
        if (output_ == nullptr) {
            output_ = dataOutput.Outputs->Add(std::make_unique<TZelActuatorOutput>());
            output_->SetFromDriver(*outputDefinition_);
        }
        type_ = MaskTerminalType(context.Mask, output_->TerminalType);
        if (type_ != nullptr) {
            Terminal = TerminalChoices(*type_, outputDefinition_->Terminals, output_->Terminal,
                                       {DocumentOptionBoard(context.Document), {}});
            // When a terminal is chosen, the modes are filled for that terminal through
            // TerminalChanged. Otherwise they are filled with no terminal given.
            if (Terminal.HasSelection())
                TerminalChanged();
            else
                Mode = ModeChoices(*type_, outputDefinition_->TerminalModes, nullptr,
                                   output_->TerminalMode);
        }
        BaudRate =
            BaudRateChoices(context.Catalogue, outputDefinition_->BaudRates, output_->BaudRate);
        CodeText = CutToTextLimit(output_->Name, CodeSize);
    }
    // Applied after filling. For example, a one-entry baud-rate list gets that entry chosen and is
    // disabled, and an empty mode list is hidden.
    for (ComboChoices* list : {&Terminal, &Mode, &BaudRate})
        ApplyComboRule(*list, kComboCommonRule);
    // The code stays editable whenever the output has one to give, also once emptied.
    CodeShown =
        !CodeText.empty() || (outputDefinition_ != nullptr && !outputDefinition_->Name.empty());
    // Shown only while some list has two or more entries, because kDisableBelowTwo enables a list
    // only from two entries up.
    OutputRowShown = Terminal.State.Enabled || Mode.State.Enabled || BaudRate.State.Enabled;

    InputsShown = FirstListItem(driver_->Inputs.get()) != nullptr;
    if (!InputsShown) {
        // The driver defines no inputs, so the item's inputs are dropped.
        dataOutput.Inputs.reset();
    } else {
        // The add and remove buttons exist only for an open list whose driver type is not "log".
        InputButtonsShown = Inputs.IsOpen() && driver_->Type != "log";
        Inputs.FillInputsList();
    }
    if (FirstListItem(driver_->Parameters.get()) == nullptr) {
        dataOutput.Parameters.reset();
    } else {
        // The parameter editor is made only when the driver defines parameters, so ParametersShown
        // stays false otherwise.
        Parameters.emplace(ParameterListEditor::For(context, dataOutput, driver_));
        Parameters->FillParametersList();
    }
}

void DataOutputEditor::ChooseTerminal(int index) {
    Terminal.Selected = index;
    TerminalChanged();
}

void DataOutputEditor::TerminalChanged() {
    // When output_ is set, outputDefinition_ is also set, so the dereference below is safe only
    // behind this guard.
    if (output_ == nullptr) return;
    RefillModesForTerminal(Mode, type_, Terminal, outputDefinition_->TerminalModes,
                           output_->TerminalMode);
}

AcceptResult DataOutputEditor::Accept(const std::string& codeText) {
    // Without a driver nothing is written. The failure carries no text of its own, only the driver
    // id.
    if (driver_ == nullptr) return AcceptResult::Failed({}, dataOutput_.Driver);
    if (output_ != nullptr) {
        for (const ComboChoices* list : {&Terminal, &Mode, &BaudRate})
            if (!list->Entries.empty() && !list->HasSelection()) return AcceptResult::Refused();
        if (Terminal.HasSelection()) output_->Terminal = Terminal.SelectedKey();
        if (Mode.HasSelection()) output_->TerminalMode = Mode.SelectedKey();
        if (BaudRate.HasSelection()) output_->BaudRate = BaudRate.SelectedKey();
        // The code is written whenever an output exists, even when the text is empty.
        output_->Name = CutToTextLimit(codeText, CodeSize);
    }
    // A missing rate is named (its choice cleared, so the user sees where).
    double normal = 0;
    if (NormalRateShown) {
        normal = NormalRate.Seconds().value_or(0);
        // A missing rate reads as 0 through value_or, so both "not chosen" and "zero" are refused
        // here.
        if (normal <= 0) {
            NormalRate.ClearRate();
            return AcceptResult::Failed(
                FormatText(Text("RATE_NOT_CHOSEN"), {Text("NORMAL_INTERVAL")}));
        }
    }
    double alarm = 0;
    if (AlarmRateShown) {
        alarm = AlarmRate.Seconds().value_or(0);
        // A zero alarm rate passes when the unit chosen is None; in that case 0 is written.
        if (alarm <= 0 && AlarmRate.ChosenUnit() != RateUnit::None) {
            AlarmRate.ClearRate();
            return AcceptResult::Failed(
                FormatText(Text("RATE_NOT_CHOSEN"), {Text("ALARM_INTERVAL")}));
        }
    }
    // Nothing is written until both rates have passed; a hidden rate is written as 0.
    dataOutput_.NormalInterval = static_cast<float>(normal);
    dataOutput_.AlarmInterval = static_cast<float>(alarm);

    TZelXmlNode* drivers =
        context_.Mask != nullptr ? context_.Mask->FirstActuatorDriver() : nullptr;
    CheckOutcome outcome;
    {
        // The pass is scoped to the block, so it ends as soon as ValidateTree returns.
        const ValidationPass pass(context_);
        dataOutput_.ValidateTree(outcome.Ok, outcome.Text, nullptr, drivers, false);
    }
    return AcceptResult::FromCheck(std::move(outcome), dataOutput_.Driver);
}

}  // namespace zel
