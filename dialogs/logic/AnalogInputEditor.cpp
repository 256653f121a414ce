/*
 * Edits a sensor's analog input. FindAnalogInput looks up three things: the sensor's driver in the
 * mask, the sensor input with the output's id, and that input's definition in the driver. If any
 * one is missing the result stays empty, and each method checks Found() first.
 * AnalogSettingsEditor fills the terminal and mode choices, the range texts and the calibration
 * state. Accept writes them back after the input's check, and PrepareCalculate stores the mode and
 * range ahead of a calculation. AnalogRangeEditor works out a range from two parameter and analog
 * value pairs and the span of the input's mode. Calculate and Store are kept apart so the
 * inverted-range question can be asked between them.
 */
#include "dialogs/logic/AnalogInputEditor.h"

#include <iterator>
#include <utility>

#include "dialogs/logic/NumberText.h"
#include "dialogs/logic/TerminalChoices.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

AnalogInput FindAnalogInput(const TZelDeviceMask* mask, TZelSensor& sensor,
                            const std::string& outputId) {
    AnalogInput found;
    const TZelSensorDriver* driver =
        mask != nullptr ? mask->FindSensorDriver(sensor.Driver) : nullptr;
    // A driver that defines no inputs counts as not found.
    if (driver == nullptr || FirstListItem(driver->Inputs.get()) == nullptr) return found;
    auto* input = sensor.Inputs ? static_cast<TZelSensorInput*>(
                                      TZelXmlNode::FindById(sensor.Inputs->Child.get(), outputId))
                                : nullptr;
    // A digital input with this id also counts as not found.
    if (input == nullptr || !input->IsAnalog()) return found;
    const auto* definition = FindListItem(driver->Inputs.get(), outputId);
    if (definition == nullptr) return found;
    // Only here are all three pointers set together.
    return {driver, input, definition};
}

AnalogSettingsEditor::AnalogSettingsEditor(CheckContext context, TZelSensor& sensor,
                                           const std::string& outputId)
    : context_(context), analog_(FindAnalogInput(context.Mask, sensor, outputId)) {
    // When nothing is found, every field keeps its default.
    if (!Found()) return;
    const TZelSensorInput& input = *analog_.Input;
    const TZelSensorInputDriver& definition = *analog_.Definition;

    type_ = MaskTerminalType(context.Mask, input.TerminalType);
    // If the mask does not know the terminal type, Terminal and Mode stay without entries.
    if (type_ != nullptr) {
        Terminal = TerminalChoices(*type_, definition.Terminals, input.Terminal);
        // With a terminal already chosen, the modes come from that terminal; otherwise from the
        // definition alone.
        if (Terminal.HasSelection())
            TerminalChanged();
        else
            Mode = ModeChoices(*type_, definition.TerminalModes, nullptr, input.TerminalMode);
    }
    ApplyComboRule(Terminal, kSelectSingle | kDisableBelowTwo);
    ApplyComboRule(Mode, kComboCommonRule);

    // Reload also sets kept_, which the inverted-range question compares against.
    Reload();
    // A definition with either bound nonzero fixes the range. For example, 0 and 10 fixes it,
    // while 0 and 0 leaves it open. A fixed range leaves calibration unloaded and InitialText
    // empty.
    RangeFixed = definition.MinRange != 0 || definition.MaxRange != 0;
    if (!RangeFixed) {
        AutoCalibration = input.AutoCalibration;
        // The initial value belongs to auto-calibration: without it the edit stays empty.
        if (AutoCalibration) InitialText = NumberText(input.InitialValue);
    }
    // The calibration controls show in every family except one that offers WithoutAutoCalibration.
    CalibrationShown =
        !FamilyOffers(context.Document.DeviceFamily, &FamilyTraits::WithoutAutoCalibration);
}

void AnalogSettingsEditor::ChooseTerminal(int index) {
    // The index is stored unchecked, and the modes are refilled for the new terminal.
    Terminal.Selected = index;
    TerminalChanged();
}

// Choosing a mode refills nothing.
void AnalogSettingsEditor::ChooseMode(int index) { Mode.Selected = index; }

void AnalogSettingsEditor::TerminalChanged() {
    if (!Found()) return;
    // The modes of this input's own definition (a sensor may have several analog inputs).
    RefillModesForTerminal(Mode, type_, Terminal, analog_.Definition->TerminalModes,
                           analog_.Input->TerminalMode);
}

void AnalogSettingsEditor::Reload() {
    if (!Found()) return;
    // kept_ holds the stored range that the texts started from.
    kept_ = {analog_.Input->MinRange, analog_.Input->MaxRange};
    MinText = NumberText(kept_.Min);
    MaxText = NumberText(kept_.Max);
}

AcceptResult AnalogSettingsEditor::PrepareCalculate(const std::string& minText,
                                                    const std::string& maxText) {
    // Modes on offer with none chosen refuse without a message.
    if (!Found() || (!Mode.Entries.empty() && !Mode.HasSelection())) return AcceptResult::Refused();
    ParameterRange range;
    if (std::string refusal = ReadParameterRange(minText, maxText, range); !refusal.empty())
        return AcceptResult::Failed(std::move(refusal));
    // Only the mode and range are written, so the calculation sees them; the terminal is written
    // only by Accept.
    analog_.Input->TerminalMode = Mode.SelectedKey();
    analog_.Input->MinRange = range.Min;
    analog_.Input->MaxRange = range.Max;
    return AcceptResult::Accepted();
}

std::string AnalogSettingsEditor::InvertedRangeQuestion(const std::string& minText,
                                                        const std::string& maxText) const {
    ParameterRange range;
    // An unreadable range asks nothing, and Accept reports the error.
    if (!ReadParameterRange(minText, maxText, range).empty()) return {};
    // An unchanged range asks nothing even when inverted: a stored 10..0 reopened and confirmed
    // raises no question.
    if (range.Min == kept_.Min && range.Max == kept_.Max) return {};
    return zel::InvertedRangeQuestion(range);
}

AcceptResult AnalogSettingsEditor::Accept(const std::string& minText, const std::string& maxText,
                                          const std::string& initialText, bool autoCalibration) {
    // The empty text is swapped for the missing-definition text by AcceptResult::Failed.
    if (!Found()) return AcceptResult::Failed({});
    for (const ComboChoices* list : {&Terminal, &Mode})
        if (!list->Entries.empty() && !list->HasSelection()) return AcceptResult::Refused();
    ParameterRange range;
    if (std::string refusal = ReadParameterRange(minText, maxText, range); !refusal.empty())
        return AcceptResult::Failed(std::move(refusal));
    // Without auto-calibration the initial value is emptied and stored as 0.
    TypedNumber initial;
    if (autoCalibration) {
        initial = ReadTypedNumber(initialText, FloatField(Text("INITIAL_VALUE")));
        // A refused initial value stops OK before any field is written.
        if (!initial) return AcceptResult::Failed(initial.Refusal);
    }
    // All fields are written before the check, so a failed check leaves them in the input.
    TZelSensorInput& input = *analog_.Input;
    input.Terminal = Terminal.SelectedKey();
    input.TerminalMode = Mode.SelectedKey();
    input.MinRange = range.Min;
    input.MaxRange = range.Max;
    input.InitialValue = initial.AsFloat();
    input.AutoCalibration = autoCalibration;
    return AcceptResult::FromCheck(
        RunCheck(ValidationPass(context_), input, analog_.Driver->Inputs->Child.get()));
}

AnalogRangeEditor::AnalogRangeEditor(const TZelDeviceMask* mask, TZelSensor& sensor,
                                     const std::string& outputId)
    : analog_(FindAnalogInput(mask, sensor, outputId)) {
    if (!Found()) return;
    const TZelSensorInput& input = *analog_.Input;
    MinParameterText = NumberText(input.MinRange);
    MaxParameterText = NumberText(input.MaxRange);
    const TZelTerminalType* type = MaskTerminalType(mask, input.TerminalType);
    if (type == nullptr) return;
    // The first mode whose id is in the input's mode list gives the analog span. If none matches,
    // mode_ keeps its default and the analog texts stay empty.
    for (const TZelTerminalMode& mode : ListItems(type->Modes.get())) {
        if (!TZelXmlNode::IdListContains(input.TerminalMode, mode.Id)) continue;
        mode_ = ParseModeName(mode.Name);
        MinAnalogText = NumberText(mode_.Min);
        MaxAnalogText = NumberText(mode_.Max);
        break;
    }
}

AcceptResult AnalogRangeEditor::Calculate(const std::string& minParameter,
                                          const std::string& maxParameter,
                                          const std::string& minAnalog,
                                          const std::string& maxAnalog) {
    if (!Found()) return AcceptResult::Failed({});
    const std::pair<const std::string*, NumberField> fields[] = {
        {&minParameter, FloatField(FieldName("PARAMETER_VALUE", "MIN"))},
        {&maxParameter, FloatField(FieldName("PARAMETER_VALUE", "MAX"))},
        {&minAnalog, FloatField(FieldName("ANALOG_VALUE", "MIN"))},
        {&maxAnalog, FloatField(FieldName("ANALOG_VALUE", "MAX"))},
    };
    // values holds, in order, the parameter minimum and maximum, then the analog minimum and
    // maximum.
    double values[4] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const TypedNumber typed = ReadTypedNumber(*fields[i].first, fields[i].second);
        // The first refused field ends the calculation, so calculated_ keeps its earlier value.
        if (!typed) return AcceptResult::Failed(typed.Refusal);
        values[i] = *typed.Value;
    }
    const std::optional<ParameterRange> range =
        TwoPointRange(values[0], values[1], values[2], values[3], mode_);
    // When TwoPointRange gives no range, the failure text shows the two analog values.
    if (!range)
        return AcceptResult::Failed(Text("INVALID_PARAMETER_RANGE") + ": " + NumberText(values[2]) +
                                    " / " + NumberText(values[3]));
    // The result is only kept here; Store writes it into the input.
    calculated_ = *range;
    return AcceptResult::Accepted();
}

std::string AnalogRangeEditor::InvertedRangeQuestion() const {
    return zel::InvertedRangeQuestion(calculated_);
}

void AnalogRangeEditor::Store() {
    // Store writes whatever calculated_ holds, so it belongs after a Calculate that succeeded.
    if (!Found()) return;
    analog_.Input->MinRange = calculated_.Min;
    analog_.Input->MaxRange = calculated_.Max;
}

AcceptResult AnalogRangeEditor::Accept(const std::string& minParameter,
                                       const std::string& maxParameter,
                                       const std::string& minAnalog, const std::string& maxAnalog) {
    AcceptResult result = Calculate(minParameter, maxParameter, minAnalog, maxAnalog);
    // Accept stores directly and asks no inverted-range question.
    if (result.IsAccepted()) Store();
    return result;
}

std::string InvertedRangeQuestion(const ParameterRange& range) {
    // Only a minimum above the maximum raises the question. Equal bounds do not, while 10 and 0
    // ask with "10" and "0".
    if (!(range.Min > range.Max)) return {};
    return FormatText(Text("INVERTED_RANGE_QUESTION"),
                      {NumberText(range.Min), NumberText(range.Max)});
}

}  // namespace zel
