#pragma once
// The rules of the internal-input picker (TInternalInputForm) without Qt: the input's
// definition is the one with its id (else the "*" one); its pattern decides the outputs
// offered; OK stores the chosen reference and keeps it only when the input's check passes.

#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "model/CheckContext.h"

class TZelCalculation;
class TZelInternalInput;
class TZelInternalInputDriver;
class TZelXmlNode;

namespace zel {

class InternalInputPicker {
public:
    // The outputs offered are those of the context's document, judged with its mask; the input
    // is checked against the context. `definitions`: head of the driver's input-definition
    // chain; `owner`: the calculation that owns the input, or null. The context's three, the
    // input and the definitions are borrowed for the picker's life.
    InternalInputPicker(CheckContext context, TZelInternalInput& input, TZelXmlNode* definitions,
                        const TZelCalculation* owner);

    // Null when the chain has neither the input's id nor "*": nothing is offered then.
    const TZelInternalInputDriver* Definition() const { return definition_; }
    // Caption suffix: the input's name, or its id when it has none.
    std::string Label() const;

    // Never disabled; nothing chosen but the current reference.
    ComboChoices InputCB;

    // OK: the chosen entry's reference becomes the input's and is checked; the input keeps it
    // even when the check fails (callers edit a working copy). Nothing chosen: refused.
    AcceptResult Accept();

private:
    CheckContext context_;
    TZelInternalInput& input_;
    TZelInternalInputDriver* definition_ = nullptr;
};

}  // namespace zel
