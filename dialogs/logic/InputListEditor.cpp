#include "dialogs/logic/InputListEditor.h"

#include <string>
#include <utility>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/WorkingCopy.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"

namespace zel {

InputListEditor::InputListEditor(std::unique_ptr<TZelInternalInputs>& inputs,
                                 const TZelInternalInputDrivers* definitions,
                                 const TZelCalculation* owner, bool editable)
    : inputs_(inputs), definitions_(definitions), owner_(owner), editable_(editable) {}

InputListEditor InputListEditor::ForCalculation(TZelCalculation& calculation,
                                                const TZelCalculationDriver* driver) {
    return InputListEditor(calculation.Inputs, driver != nullptr ? driver->Inputs.get() : nullptr,
                           &calculation, true);
}

InputListEditor InputListEditor::ForDataOutput(TZelActuator& dataOutput,
                                               const TZelActuatorDriver* driver) {
    return InputListEditor(dataOutput.Inputs, driver != nullptr ? driver->Inputs.get() : nullptr,
                           nullptr, dataOutput.Type != "log");
}

TZelXmlNode* InputListEditor::DefinitionChain() const {
    return definitions_ != nullptr ? definitions_->Child.get() : nullptr;
}

void InputListEditor::FillInputsList() {
    rows_.clear();
    if (definitions_ == nullptr) return;
    if (!inputs_) inputs_ = std::make_unique<TZelInternalInputs>();
    std::unique_ptr<TZelXmlNode> old = std::move(inputs_->Child);
    for (TZelInternalInputDriver& definition : ListItems(definitions_)) {
        auto input = std::make_unique<TZelInternalInput>();
        auto* kept =
            dynamic_cast<TZelInternalInput*>(TZelXmlNode::FindById(old.get(), definition.Id));
        if (kept != nullptr)
            input->Assign(*kept);
        else
            input->SetFromDriver(definition);
        // Checked against the definition itself, only for the text it shows.
        rows_.push_back(RowFromText(RunCheck(*input, &definition).Text));
        inputs_->Add(std::move(input));
    }
}

TZelInternalInput* InputListEditor::RowInput(int row) const {
    return HasRow(row) ? ItemAt(inputs_.get(), row) : nullptr;
}

std::unique_ptr<TZelInternalInput> InputListEditor::WorkingCopy(int row) const {
    return editable_ ? WorkingCopyOf(RowInput(row)) : nullptr;
}

void InputListEditor::Store(int row, TZelInternalInput& copy) {
    TZelInternalInput* input = RowInput(row);
    if (input == nullptr) return;
    input->Assign(copy);
    rows_[static_cast<std::size_t>(row)].Value =
        TextAfterFirstEquals(RunCheck(copy, DefinitionChain()).Text);
}

}  // namespace zel
