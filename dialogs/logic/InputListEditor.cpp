/*
 * Builds and edits the rows of an item's internal-input list, keeping each row in step with the
 * node at the same position of the item's input chain. The two factories set the owner and whether
 * editing is allowed. FillInputsList must run first, because it rebuilds the chain from the
 * driver's definitions and fills the rows that AddInput, RemoveInput, WorkingCopy and Store index
 * into. Every row's text comes from Check. In an open list the inputs come from the user; in a
 * fixed list they come from the definitions, in order.
 */
#include "dialogs/logic/InputListEditor.h"

#include <string>
#include <utility>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/CandidateOutputs.h"
#include "dialogs/logic/WorkingCopy.h"
#include "model/ValidationPass.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

InputListEditor::InputListEditor(CheckContext context, std::unique_ptr<TZelInternalInputs>& inputs,
                                 const TZelInternalInputDrivers* definitions,
                                 const TZelCalculation* owner, bool editable)
    : context_(context),
      inputs_(inputs),
      definitions_(definitions),
      owner_(owner),
      editable_(editable) {}

// Always editable, with the calculation as owner. A null driver gives no definitions, so
// FillInputsList then only clears the rows.
InputListEditor InputListEditor::ForCalculation(CheckContext context, TZelCalculation& calculation,
                                                const TZelCalculationDriver* driver) {
    return InputListEditor(context, calculation.Inputs,
                           driver != nullptr ? driver->Inputs.get() : nullptr, &calculation, true);
}

InputListEditor InputListEditor::ForDataOutput(CheckContext context, TZelActuator& dataOutput,
                                               const TZelActuatorDriver* driver) {
    // A data output has no owner, and only the type "log" makes its rows read-only.
    return InputListEditor(context, dataOutput.Inputs,
                           driver != nullptr ? driver->Inputs.get() : nullptr, nullptr,
                           dataOutput.Type != "log");
}

// Each call builds a new ValidationPass from the editor's context.
CheckOutcome InputListEditor::Check(TZelInternalInput& input, TZelXmlNode* definitions) const {
    return RunCheck(ValidationPass(context_), input, definitions);
}

TZelXmlNode* InputListEditor::DefinitionChain() const {
    return definitions_ != nullptr ? definitions_->Child.get() : nullptr;
}

bool InputListEditor::IsOpen() const {
    const TZelInternalInputDriver* first = FirstListItem(definitions_);
    // Open only when a first definition exists and its id is exactly "*"; without definitions the
    // list counts as fixed.
    return first != nullptr && first->Id == "*";
}

void InputListEditor::FillInputsList() {
    rows_.clear();
    if (definitions_ == nullptr) return;
    // An item with no list yet gets an empty one, so the rebuild below always has a chain to add
    // to.
    if (!inputs_) inputs_ = std::make_unique<TZelInternalInputs>();
    // The old chain is taken out whole. Inputs are copied from it into fresh nodes, and whatever
    // is not copied is freed when old goes out of scope.
    std::unique_ptr<TZelXmlNode> old = std::move(inputs_->Child);
    if (IsOpen()) {
        TZelInternalInputDriver* any = FirstListItem(definitions_);
        // Only a lone input is dropped when its check fails. With two or more inputs, failing ones
        // keep their rows and show their check text.
        const bool single = old != nullptr && old->Next == nullptr;
        for (TZelInternalInput& kept : Chain<TZelInternalInput>(old)) {
            auto input = std::make_unique<TZelInternalInput>();
            input->Assign(kept);
            const CheckOutcome outcome = Check(*input, any);
            if (!outcome.Ok && single) continue;
            rows_.push_back(RowFromText(outcome.Text));
            inputs_->Add(std::move(input));
        }
        return;
    }
    for (TZelInternalInputDriver& definition : ListItems(definitions_)) {
        auto input = std::make_unique<TZelInternalInput>();
        // Kept inputs are matched by id, not position, so an input keeps its values when the
        // definitions are reordered. An input whose id no definition has is not carried over.
        auto* kept =
            dynamic_cast<TZelInternalInput*>(TZelXmlNode::FindById(old.get(), definition.Id));
        if (kept != nullptr) {
            input->Assign(*kept);
        } else {
            // The first output the definition accepts, judged with the editor's mask.
            const ValidationPass pass(context_);
            input->SetFromDriver(definition);
        }
        // Checked against the definition itself, only for the text it shows.
        rows_.push_back(RowFromText(Check(*input, &definition).Text));
        inputs_->Add(std::move(input));
    }
}

void InputListEditor::AddAllInputs() {
    // Does nothing for a fixed or read-only list, or before the fill has created the chain.
    if (!IsOpen() || !editable_ || !inputs_) return;
    const TZelInternalInputDriver& any = *FirstListItem(definitions_);
    inputs_->Child.reset();
    int id = 0;
    // Ids restart at 1 and follow the candidates' order: three outputs give ids 1, 2 and 3. The
    // fill then rebuilds the rows, which drops the input if there is only one and its check fails.
    for (const ComboEntry& output :
         CandidateOutputs(context_.Document, context_.Mask, any.Inputs, {}, nullptr).Entries) {
        auto input = std::make_unique<TZelInternalInput>();
        input->SetFromDriver(any);
        input->Input = output.Key;
        input->Id = std::to_string(++id);
        inputs_->Add(std::move(input));
    }
    FillInputsList();
}

int InputListEditor::AddInput() {
    if (!IsOpen() || !editable_ || !inputs_) return -1;
    const TZelInternalInputDriver& any = *FirstListItem(definitions_);
    auto input = std::make_unique<TZelInternalInput>();
    input->SetFromDriver(any);
    // One above every id of the chain, whatever their order.
    input->Id = std::to_string(rows_.empty() ? 1 : TZelXmlNode::MaxId(inputs_->Child.get()) + 1);
    TZelInternalInput* added = inputs_->Add(std::move(input));
    Check(*added, DefinitionChain());
    // The row starts with an empty value until Store sets it from the chosen source.
    rows_.push_back({added->Id, {}});
    return static_cast<int>(rows_.size()) - 1;
}

bool InputListEditor::RemoveInput(int row) {
    // A list of one refuses the removal, so at least one row stays.
    if (!IsOpen() || !editable_ || !HasRow(row) || rows_.size() < 2) return false;
    // The row's own node: ids need not be unique in a hand-made file.
    UnlinkNode(inputs_->Child, RowInput(row));
    rows_.erase(rows_.begin() + row);
    return true;
}

TZelInternalInput* InputListEditor::RowInput(int row) const {
    // Row i stands for node i of the chain, found through ItemAt.
    return HasRow(row) ? ItemAt(inputs_.get(), row) : nullptr;
}

std::unique_ptr<TZelInternalInput> InputListEditor::WorkingCopy(int row) const {
    // Null for a read-only list as well as for a row that does not exist.
    return editable_ ? WorkingCopyOf(RowInput(row)) : nullptr;
}

void InputListEditor::Store(int row, TZelInternalInput& copy) {
    TZelInternalInput* input = RowInput(row);
    // A row that does not exist leaves both the chain and the rows unchanged.
    if (input == nullptr) return;
    input->Assign(copy);
    // The key cell keeps its text; only the part after the first "=" of the new check text
    // replaces the value.
    rows_[static_cast<std::size_t>(row)].Value =
        TextAfterFirstEquals(Check(copy, DefinitionChain()).Text);
}

}  // namespace zel
