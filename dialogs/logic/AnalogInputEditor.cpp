#include "dialogs/logic/AnalogInputEditor.h"

#include "dialogs/logic/NumberText.h"
#include "dialogs/logic/TerminalChoices.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"

namespace zel {

AnalogInput FindAnalogInput(TZelSensor& sensor, const std::string& outputId) {
    AnalogInput found;
    const TZelSensorDriver* driver =
        CurrentDeviceType != nullptr ? CurrentDeviceType->FindSensorDriver(sensor.Driver) : nullptr;
    if (driver == nullptr || FirstListItem(driver->Inputs.get()) == nullptr) return found;
    auto* input = sensor.Inputs ? static_cast<TZelSensorInput*>(
                                      TZelXmlNode::FindById(sensor.Inputs->Child.get(), outputId))
                                : nullptr;
    if (input == nullptr || !input->IsAnalog()) return found;
    const auto* definition = FindListItem(driver->Inputs.get(), outputId);
    if (definition == nullptr) return found;
    return {driver, input, definition};
}

AnalogSettingsEditor::AnalogSettingsEditor(TZelSensor& sensor, const std::string& outputId)
    : analog_(FindAnalogInput(sensor, outputId)) {
    if (!Found()) return;
    const TZelSensorInput& input = *analog_.Input;
    const TZelSensorInputDriver& definition = *analog_.Definition;

    type_ = CurrentTerminalType(input.TerminalType);
    if (type_ != nullptr) {
        Terminal = TerminalChoices(*type_, definition.Terminals, input.Terminal);
        if (Terminal.HasSelection())
            TerminalChanged();
        else
            Mode = ModeChoices(*type_, definition.TerminalModes, nullptr, input.TerminalMode);
    }
    ApplyComboRule(Terminal, kSelectSingle | kDisableBelowTwo);
    ApplyComboRule(Mode, kComboCommonRule);

    Reload();
    RangeFixed = definition.MinRange != 0 || definition.MaxRange != 0;
    if (!RangeFixed) {
        AutoCalibration = input.AutoCalibration;
        // The initial value belongs to auto-calibration: without it the edit stays empty.
        if (AutoCalibration) InitialText = NumberText(input.InitialValue);
    }
    CalibrationShown = ConfigXml == nullptr || ConfigXml->DeviceFamily != 2;
}

void AnalogSettingsEditor::ChooseTerminal(int index) {
    Terminal.Selected = index;
    TerminalChanged();
}

void AnalogSettingsEditor::ChooseMode(int index) { Mode.Selected = index; }

void AnalogSettingsEditor::TerminalChanged() {
    if (!Found()) return;
    // The modes of this input's own definition (a sensor may have several analog inputs).
    RefillModesForTerminal(Mode, type_, Terminal, analog_.Definition->TerminalModes,
                           analog_.Input->TerminalMode);
}

void AnalogSettingsEditor::Reload() {
    if (!Found()) return;
    MinText = NumberText(analog_.Input->MinRange);
    MaxText = NumberText(analog_.Input->MaxRange);
}

void AnalogSettingsEditor::WriteChoicesAndRange(const std::string& minText,
                                                const std::string& maxText) {
    analog_.Input->TerminalMode = Mode.SelectedKey();
    analog_.Input->MinRange = static_cast<float>(NumberFromText(minText));
    analog_.Input->MaxRange = static_cast<float>(NumberFromText(maxText));
}

bool AnalogSettingsEditor::PrepareCalculate(const std::string& minText,
                                            const std::string& maxText) {
    if (!Found() || (!Mode.Entries.empty() && !Mode.HasSelection())) return false;
    WriteChoicesAndRange(minText, maxText);
    return true;
}

AcceptResult AnalogSettingsEditor::Accept(const std::string& minText, const std::string& maxText,
                                          const std::string& initialText, bool autoCalibration) {
    if (!Found()) return AcceptResult::Failed({});
    for (const ComboChoices* list : {&Terminal, &Mode})
        if (!list->Entries.empty() && !list->HasSelection()) return AcceptResult::Refused();
    TZelSensorInput& input = *analog_.Input;
    input.Terminal = Terminal.SelectedKey();
    WriteChoicesAndRange(minText, maxText);
    input.InitialValue = static_cast<float>(NumberFromText(initialText));
    input.AutoCalibration = autoCalibration;
    return AcceptResult::FromCheck(RunCheck(input, analog_.Driver->Inputs->Child.get()));
}

AnalogRangeEditor::AnalogRangeEditor(TZelSensor& sensor, const std::string& outputId)
    : analog_(FindAnalogInput(sensor, outputId)) {
    if (!Found()) return;
    const TZelSensorInput& input = *analog_.Input;
    MinParameterText = NumberText(input.MinRange);
    MaxParameterText = NumberText(input.MaxRange);
    const TZelTerminalType* type = CurrentTerminalType(input.TerminalType);
    if (type == nullptr) return;
    for (const TZelTerminalMode& mode : ListItems(type->Modes.get())) {
        if (!TZelXmlNode::IdListContains(input.TerminalMode, mode.Id)) continue;
        mode_ = ParseModeName(mode.Name);
        MinAnalogText = NumberText(mode_.Min);
        MaxAnalogText = NumberText(mode_.Max);
        break;
    }
}

AcceptResult AnalogRangeEditor::Accept(const std::string& minParameter,
                                       const std::string& maxParameter,
                                       const std::string& minAnalog, const std::string& maxAnalog) {
    if (!Found()) return AcceptResult::Failed({});
    const double a1 = NumberFromText(minAnalog);
    const double a2 = NumberFromText(maxAnalog);
    const std::optional<ParameterRange> range =
        TwoPointRange(NumberFromText(minParameter), NumberFromText(maxParameter), a1, a2, mode_);
    if (!range)
        return AcceptResult::Failed(Text("INVALID_PARAMETER_RANGE") + ": " + NumberText(a1) +
                                    " / " + NumberText(a2));
    analog_.Input->MinRange = range->Min;
    analog_.Input->MaxRange = range->Max;
    return AcceptResult::Accepted();
}

}  // namespace zel
