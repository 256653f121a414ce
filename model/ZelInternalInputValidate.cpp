// Internal inputs against the working document: choosing a source for a new input and
// checking the reference an input holds.

#include <string>

#include "model/ZelCalculations.h"
#include "model/ZelInternalInput.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelReferences.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace {

// The reference to the first output of the working document that `pattern` accepts; empty
// when none does.
std::string ChooseSource(const std::string& pattern) {
    // The visitor returns false, which stops the visit after the first accepted output, so found
    // holds that reference or stays empty.
    std::string found;
    zel::ForEachAcceptedOutput(pattern, [&](const std::string& reference) {
        found = reference;
        return false;
    });
    return found;
}

// The output's type, or else the source's label (sensors only), then the output's name.
void AppendOutputText(std::string& text, const TZelInternalOutput& output,
                      const std::string* sourceLabel) {
    // The output's Type wins; the source label is used only when Type is empty and a label was
    // given.
    if (!output.Type.empty())
        text += output.Type + "; ";
    else if (sourceLabel != nullptr)
        text += *sourceLabel + "; ";
    text += output.Name;
}

TZelInternalOutput* FindOutput(const TZelInternalOutputs* outputs, const std::string& id) {
    if (outputs == nullptr) return nullptr;
    // The id is trimmed first, so spaces around the output id in a reference still find the
    // output.
    return static_cast<TZelInternalOutput*>(
        TZelXmlNode::FindById(outputs->Child.get(), zel::Trim(id)));
}

}  // namespace

void TZelInternalInput::SetFromDriver(const TZelInternalInputDriver& definition) {
    AssignIdName(definition);
    // A definition "*" stands for every input: the new input gets Id "1" and no source.
    if (definition.Id == "*") {
        Id = "1";
        Input.clear();
        return;
    }
    // The first pattern alone is tried before the whole text, so an output that only a later
    // pattern accepts is taken only when the first pattern accepts none.
    Input = ChooseSource(FirstListItem(definition.Inputs));
    if (Input.empty()) Input = ChooseSource(definition.Inputs);
}

TZelXmlNode* TZelInternalInput::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                         TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return nullptr;

    // A first definition "*" stands for every input, and then no use is tracked.
    auto* definition =
        dynamic_cast<TZelInternalInputDriver*>(zel::FindDefinitionOrAll(Definitions, Id, TrackUse));
    if (definition == nullptr) {
        zel::NoDefinition(Ok, Text, Id);
        return nullptr;
    }

    Name = definition->Name;
    Text = Name.empty() ? Id : Name;
    // With tracking, each definition may serve one input only; a second input with the same
    // definition fails with ALREADY_USED.
    if (TrackUse) {
        if (definition->Used) return zel::FailRule(Ok, Text, "ALREADY_USED", definition);
        definition->Used = true;
    }
    // Counting the candidates is worth it only while nothing else has offered a choice.
    if (Fixed != nullptr && *Fixed && definition->CountAvailableInputs() != 1) *Fixed = false;

    Text += "=";
    // The intervals are reset so that a failed lookup leaves zeros, not those of an earlier
    // source.
    NormalInterval = 0;
    AlarmInterval = 0;
    // Example: "calculation.C1.Out" finds calculation C1, takes its intervals, then looks for
    // output "Out" among its outputs.
    const zel::InputReference reference = zel::SplitInputReference(Input);
    if (reference.Kind == "calculation") {
        const TZelCalculation* calculation = zel::FindReferencedCalculation(reference.ItemId);
        if (calculation != nullptr) {
            // The intervals are copied as soon as the item is found, even when the output then
            // turns out to be missing.
            NormalInterval = calculation->NormalInterval;
            AlarmInterval = calculation->AlarmInterval;
            const TZelInternalOutput* output =
                FindOutput(calculation->Outputs.get(), reference.OutputId);
            if (output != nullptr)
                AppendOutputText(Text, *output, nullptr);
            else
                Ok = false;
        } else {
            Ok = false;
        }
    } else if (reference.Kind == "sensor") {
        const TZelSensor* sensor = zel::FindReferencedSensor(reference.ItemId);
        if (sensor != nullptr) {
            NormalInterval = sensor->NormalInterval;
            AlarmInterval = sensor->AlarmInterval;
            std::string label = sensor->Name;
            const TZelSensorInput* first = sensor->Inputs ? sensor->Inputs->First() : nullptr;
            // The terminal name joins the label only when the sensor has exactly one input.
            if (first != nullptr && !first->Next) label += "; " + first->TerminalName;
            const TZelInternalOutput* output =
                FindOutput(sensor->Outputs.get(), reference.OutputId);
            if (output != nullptr) {
                AppendOutputText(Text, *output, &label);
            } else {
                // A missing output still shows the sensor's label before the failure note.
                Text += label + "; ";
                Ok = false;
            }
        } else {
            Ok = false;
        }
    } else {
        // Any other kind, an empty Input included, fails.
        Ok = false;
    }
    // On failure Text ends with the raw reference and the DOESNT_EXIST text; the definition is
    // still returned, unlike the failures above, which return null.
    if (!Ok) Text += Input + "<" + zel::Text("DOESNT_EXIST") + ">";
    return definition;
}
