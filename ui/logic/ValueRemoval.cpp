/*
 * Checks whether a value is still taken by a calculation, and removes the data-output and alarm
 * references to it. Every comparison goes through InputOn or the same trimmed SameId test. Removal
 * walks the actuator and alarm chains and cuts nodes out with UnlinkNode, which destroys them.
 */
#include "ui/logic/ValueRemoval.h"

#include "model/ZelActuator.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarm.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Returns the first input on the reference, or null when there is no input list or no input
// matches.
TZelInternalInput* InputOn(const TZelInternalInputs* inputs, std::string_view reference) {
    if (inputs == nullptr) return nullptr;
    for (TZelInternalInput& input : inputs->Items())
        if (SameId(Trim(input.Input), Trim(reference))) return &input;
    return nullptr;
}

}  // namespace

bool UnlinkNode(std::unique_ptr<TZelXmlNode>& head, const TZelXmlNode* node) {
    // Walking a pointer to the owning unique_ptr treats the head and every Next the same way. The
    // match is by address only.
    for (std::unique_ptr<TZelXmlNode>* link = &head; *link; link = &(*link)->Next) {
        if (link->get() != node) continue;
        // Next is moved out before *link is overwritten, because that assignment destroys the node
        // that owns Next. For A→B→C, unlinking B sets A->Next to C, then B is freed.
        std::unique_ptr<TZelXmlNode> rest = std::move((*link)->Next);
        *link = std::move(rest);
        return true;
    }
    return false;
}

bool UsedByCalculation(const TZelConfigXml& document, std::string_view reference,
                       std::string* calculationName) {
    if (!document.Calculations) return false;
    for (const TZelCalculation& calculation : document.Calculations->Items()) {
        if (InputOn(calculation.Inputs.get(), reference) == nullptr) continue;
        // Only the first matching calculation is reported; otherwise the name is left untouched.
        if (calculationName != nullptr) *calculationName = calculation.Name;
        return true;
    }
    return false;
}

std::string UsedByCalculationText(const std::string& calculationName) {
    return Text("PARAMETER_IS_USED_BY_CALCULATION") + " " + calculationName + ". " +
           Text("CORRECT_THAT_FIRST");
}

void RemoveReferences(TZelConfigXml& document, std::string_view reference) {
    if (document.Actuators) {
        TZelXmlNode* next = nullptr;
        for (TZelXmlNode* node = document.Actuators->Child.get(); node != nullptr; node = next) {
            // The successor is taken before the node can be destroyed by UnlinkNode below.
            next = node->Next.get();
            auto& dataOutput = static_cast<TZelActuator&>(*node);
            TZelInternalInput* input = InputOn(dataOutput.Inputs.get(), reference);
            // Only the first matching input of each data output is removed.
            if (input == nullptr) continue;
            // The analog data output pairs each input with the output of the same id.
            if (dataOutput.Type == "analog" && dataOutput.Outputs)
                if (TZelXmlNode* paired =
                        TZelXmlNode::FindById(dataOutput.Outputs->Child.get(), input->Id))
                    UnlinkNode(dataOutput.Outputs->Child, paired);
            // The paired output was looked up by input->Id beforehand, because this call frees the
            // input.
            UnlinkNode(dataOutput.Inputs->Child, input);
            if (!dataOutput.Inputs->Child) UnlinkNode(document.Actuators->Child, node);
        }
    }
    if (document.Alarms) {
        TZelXmlNode* next = nullptr;
        for (TZelXmlNode* node = document.Alarms->Child.get(); node != nullptr; node = next) {
            // This again takes the successor before a possible unlink.
            next = node->Next.get();
            auto& alarm = static_cast<TZelAlarm&>(*node);
            // An alarm without inputs, or whose later inputs are on the value, is kept.
            const TZelInternalInput* first = alarm.Inputs ? alarm.Inputs->First() : nullptr;
            if (first != nullptr && SameId(Trim(first->Input), Trim(reference)))
                UnlinkNode(document.Alarms->Child, node);
        }
    }
}

}  // namespace zel
