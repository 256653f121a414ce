/*
 * Builds and applies the analog-output dialog's state. The constructor finds the actuator's driver
 * and its serving output definition, fills the range texts, and offers terminals only when both
 * that definition and the output's terminal type exist in the mask. Accept reads the typed range,
 * writes the chosen terminal and the range into the output, then checks the output against the
 * driver's output definitions.
 */
#include "dialogs/logic/AnalogOutputEditor.h"

#include <utility>

#include "dialogs/logic/AnalogRange.h"
#include "dialogs/logic/NumberText.h"
#include "dialogs/logic/TerminalChoices.h"
#include "model/ValidationPass.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelTerminalType.h"
#include "platform/Text.h"

namespace zel {

namespace {

const TZelActuatorOutputDriver* ServingDefinition(const TZelActuatorDriver* driver,
                                                  const std::string& outputId) {
    if (driver == nullptr) return nullptr;
    const TZelActuatorOutputDriver* first = FirstListItem(driver->Outputs.get());
    // A head definition with id "*" serves every output, so it wins even when another definition
    // carries the output's exact id.
    if (first != nullptr && first->Id == "*") return first;
    return FindListItem(driver->Outputs.get(), outputId);
}

}  // namespace

AnalogOutputEditor::AnalogOutputEditor(CheckContext context, TZelActuatorOutput& output,
                                       const TZelActuator& actuator)
    : context_(context),
      output_(output),
      driver_(context.Mask != nullptr ? context.Mask->FindActuatorDriver(actuator.Driver)
                                      : nullptr),
      serving_(ServingDefinition(driver_, output.Id)) {
    // The range texts are filled before the early return, so they show even when no terminal can
    // be offered.
    MinText = NumberText(output.MinRange);
    MaxText = NumberText(output.MaxRange);
    const TZelTerminalType* type = MaskTerminalType(context.Mask, output.TerminalType);
    if (serving_ == nullptr || type == nullptr) {
        Terminal.State.Enabled = false;
        return;
    }
    // A terminal belongs to the first output of the actuator that names it.
    const auto takenByAnother = [&](const TZelTerminal& terminal) {
        // Siblings are scanned in order and the first that names the terminal decides: a terminal
        // this output names itself stays offered, one named first by another output is left out.
        for (const TZelActuatorOutput& sibling : ListItems(actuator.Outputs.get()))
            if (SameId(sibling.Terminal, terminal.Id)) return &sibling != &output_;
        return false;
    };
    Terminal = TerminalChoices(*type, serving_->Terminals, output.Terminal,
                               {DocumentOptionBoard(context.Document), takenByAnother});
    // An empty list disables the combo, and Accept then no longer demands a selection.
    Terminal.State.Enabled = !Terminal.Entries.empty();
}

AcceptResult AnalogOutputEditor::Accept(const std::string& minText, const std::string& maxText) {
    // Refused only while entries exist; with none, OK goes on and the output keeps its current
    // terminal.
    if (!Terminal.Entries.empty() && !Terminal.HasSelection()) return AcceptResult::Refused();
    ParameterRange range;
    // On a refusal nothing has been written into the output yet.
    if (std::string refusal = ReadParameterRange(minText, maxText, range); !refusal.empty())
        return AcceptResult::Failed(std::move(refusal));
    if (Terminal.HasSelection()) output_.Terminal = Terminal.SelectedKey();
    output_.MinRange = range.Min;
    output_.MaxRange = range.Max;
    // driver_ is never null here when serving_ is not, since ServingDefinition returns null for a
    // null driver.
    TZelXmlNode* definitions = serving_ != nullptr ? driver_->Outputs->Child.get() : nullptr;
    return AcceptResult::FromCheck(RunCheck(ValidationPass(context_), output_, definitions));
}

}  // namespace zel
