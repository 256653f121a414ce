#include "dialogs/logic/ParameterValueEditor.h"

#include <utility>

#include "dialogs/logic/KeyValueRows.h"
#include "dialogs/logic/NumberText.h"
#include "model/ValidationPass.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelParameter.h"
#include "platform/Text.h"

namespace zel {

ParameterValueEditor::ParameterValueEditor(CheckContext context, TZelParameter& parameter,
                                           TZelXmlNode* definitions)
    : context_(context),
      parameter_(parameter),
      definitions_(definitions),
      definition_(
          dynamic_cast<TZelDeviceParameter*>(TZelXmlNode::FindById(definitions, parameter.Id))) {
    Secret = IsSecretParameter(parameter.Id);
    Number = definition_ != nullptr && definition_->Type == "number";
    // Only the exact type "option" offers a list.
    const bool optionList = definition_ != nullptr && definition_->Type == "option";
    ValueCB.State.Shown = optionList;
    ValueEdit.Shown = !optionList;
    if (!optionList) {
        ValueText = parameter.Value;
        return;
    }
    if (definition_->Options) {
        for (const TZelDeviceParameterOption& option : ListItems(definition_->Options.get())) {
            // The check accepts option ids ignoring case, so the choice does too; the last
            // match wins.
            if (SameId(option.Id, parameter.Value))
                ValueCB.Selected = static_cast<int>(ValueCB.Entries.size());
            ValueCB.Entries.push_back({option.Name, option.Id});
        }
    }
    ApplyComboRule(ValueCB, kSelectSingle | kDisableBelowTwo);
}

const std::string& ParameterValueEditor::Name() const { return parameter_.Name; }

AcceptResult ParameterValueEditor::Accept(const std::string& typed) {
    std::string old = parameter_.Value;
    if (ValueCB.State.Shown) {
        if (!ValueCB.HasSelection()) return AcceptResult::Refused();
        parameter_.Value = ValueCB.SelectedKey();
    } else {
        // A number definition takes only a number, typed whole: an empty text is no number,
        // and never becomes the default behind the user's back.
        if (Number) {
            const TypedNumber number = ReadTypedNumber(typed, NumberFieldOf(*definition_));
            if (!number) return AcceptResult::Failed(number.Refusal);
        }
        parameter_.Value = typed;
    }
    // Against the chain, which finds the same definition, or names the missing one.
    CheckOutcome outcome = RunCheck(ValidationPass(context_), parameter_, definitions_);
    if (!outcome.Ok) {
        // The failure box never shows a password.
        outcome.Text = MaskedCheckText(parameter_, outcome.Text);
        parameter_.Value = std::move(old);
    }
    return AcceptResult::FromCheck(std::move(outcome));
}

}  // namespace zel
