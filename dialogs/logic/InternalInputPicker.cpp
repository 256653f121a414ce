/*
 * Picks the output an internal input takes. The constructor resolves the input's definition and
 * fills InputCB from it; Accept writes the chosen reference back into the input and checks it.
 */
#include "dialogs/logic/InternalInputPicker.h"

#include <utility>

#include "dialogs/logic/CandidateOutputs.h"
#include "model/ValidationPass.h"
#include "model/ZelInternalInput.h"
#include "model/ZelInternalInputDriver.h"

namespace zel {

InternalInputPicker::InternalInputPicker(CheckContext context, TZelInternalInput& input,
                                         TZelXmlNode* definitions, const TZelCalculation* owner)
    : context_(context), input_(input) {
    TZelXmlNode* found = TZelXmlNode::FindById(definitions, input.Id);
    // A definition with the input's own id wins; the "*" one serves every other id of an open
    // list.
    if (found == nullptr) found = TZelXmlNode::FindById(definitions, "*");
    // A found node that is not an input definition also leaves the picker with nothing to offer.
    definition_ = dynamic_cast<TZelInternalInputDriver*>(found);
    if (definition_ != nullptr)
        InputCB = CandidateOutputs(context.Document, context.Mask, definition_->Inputs, input.Input,
                                   owner);
}

std::string InternalInputPicker::Label() const {
    return input_.Name.empty() ? input_.Id : input_.Name;
}

AcceptResult InternalInputPicker::Accept() {
    // A refusal leaves the input's reference unchanged.
    if (!InputCB.HasSelection()) return AcceptResult::Refused();
    input_.Input = InputCB.SelectedKey();
    return AcceptResult::FromCheck(RunCheck(ValidationPass(context_), input_, definition_));
}

}  // namespace zel
