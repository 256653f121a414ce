/*
 * Builds the combo choices of outputs that an input may take as its source. Each reference
 * accepted for the pattern is resolved to a sensor output or a calculation output and given a
 * display text, and the entry matching the current reference is preselected. References resolve
 * through a working-document scope held for the whole walk.
 */
#include "dialogs/logic/CandidateOutputs.h"

#include "model/WorkingDocument.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInput.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelReferences.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"

namespace zel {

namespace {

const TZelInternalOutput* FindOutput(const TZelInternalOutputs* outputs, const std::string& id) {
    if (outputs == nullptr) return nullptr;
    // A missing outputs list means no output can be found.
    return static_cast<const TZelInternalOutput*>(TZelXmlNode::FindById(outputs->Child.get(), id));
}

// The name of the input's terminal: what its check filled in, else the mask's (an input not
// validated yet has none).
std::string TerminalName(const TZelDeviceMask& mask, const TZelSensorInput& input) {
    // The name filled in by a check is preferred; the mask lookup is the fallback, and a terminal
    // unknown to the mask gives an empty name.
    if (!input.TerminalName.empty()) return input.TerminalName;
    const TZelTerminalType* type = mask.FindTerminalType(input.TerminalType);
    const TZelTerminal* terminal = type != nullptr ? type->FindTerminal(input.Terminal) : nullptr;
    return terminal != nullptr ? terminal->Name : std::string();
}

// A typed output shows its type; an untyped sensor output its sensor (and the terminal of a
// sensor with a single input).
std::string SensorOutputText(const TZelDeviceMask& mask, const TZelSensor& sensor,
                             const TZelInternalOutput& output) {
    if (!output.Type.empty()) return output.Type + "; " + output.Name;
    std::string text = sensor.Name + "; ";
    const TZelSensorInput* first = sensor.Inputs ? sensor.Inputs->First() : nullptr;
    // A first input without a successor means the sensor has exactly one input, so its terminal is
    // worth showing.
    if (first != nullptr && !first->Next) text += TerminalName(mask, *first) + "; ";
    return text + output.Name;
}

std::string CalculationOutputText(const TZelInternalOutput& output) {
    return output.Type.empty() ? output.Name : output.Type + "; " + output.Name;
}

// Whether the output is the owning calculation's first output.
bool IsOwnersFirstOutput(const TZelCalculation* owner, const TZelCalculation& calculation,
                         const TZelInternalOutput& output) {
    if (owner == nullptr || !owner->Outputs) return false;
    const TZelInternalOutput* first = owner->Outputs->First();
    // Both ids must match, so a calculation other than the owner is never excluded even when its
    // first output shares the id.
    return first != nullptr && owner->Id == calculation.Id && first->Id == output.Id;
}

}  // namespace

ComboChoices CandidateOutputs(const TZelConfigXml& document, const TZelDeviceMask* mask,
                              const std::string& pattern, const std::string& currentReference,
                              const TZelCalculation* owner) {
    ComboChoices choices;
    // Without a mask no output can be accepted, so the choices stay empty.
    if (mask == nullptr) return choices;
    // The references resolve in this document.
    const WorkingDocumentScope working(document);
    ForEachAcceptedOutput(document, *mask, pattern, [&](const std::string& reference) {
        const InputReference parts = SplitInputReference(reference);
        std::string text;
        if (parts.Kind == "sensor") {
            const TZelSensor* sensor = FindReferencedSensor(parts.ItemId);
            const TZelInternalOutput* output =
                sensor != nullptr ? FindOutput(sensor->Outputs.get(), parts.OutputId) : nullptr;
            // A reference whose sensor or output cannot be found gets no entry.
            if (output == nullptr) return true;
            text = SensorOutputText(*mask, *sensor, *output);
        } else {
            const TZelCalculation* calculation = FindReferencedCalculation(parts.ItemId);
            const TZelInternalOutput* output =
                calculation != nullptr ? FindOutput(calculation->Outputs.get(), parts.OutputId)
                                       : nullptr;
            // The owning calculation's own first output is never offered as its source.
            if (output == nullptr || IsOwnersFirstOutput(owner, *calculation, *output)) return true;
            text = CalculationOutputText(*output);
        }
        // Selected takes the index the entry is about to get; with no matching reference it is
        // left as it was.
        if (reference == currentReference)
            choices.Selected = static_cast<int>(choices.Entries.size());
        choices.Entries.push_back({std::move(text), reference});
        return true;
    });
    return choices;
}

}  // namespace zel
