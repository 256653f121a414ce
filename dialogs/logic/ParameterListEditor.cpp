/*
 * Builds the rows of an item's parameter list from its definitions and writes edited values back
 * into the item. FillParametersList moves the item's old chain out and rebuilds one parameter per
 * definition, in definition order. For each visible parameter it records a row and that
 * parameter's position in the new chain. RowParameter, WorkingCopy and Store all go through that
 * position map, so the fill must run before any row is read or stored.
 */
#include "dialogs/logic/ParameterListEditor.h"

#include <string>
#include <utility>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/WorkingCopy.h"
#include "model/ValidationPass.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelParameters.h"

namespace zel {

ParameterListEditor::ParameterListEditor(CheckContext context,
                                         std::unique_ptr<TZelParameters>& parameters,
                                         const TZelDeviceParameters* definitions)
    : context_(context), parameters_(parameters), definitions_(definitions) {}

KeyValueRow ParameterListEditor::ParameterRow(TZelParameter& parameter,
                                              TZelXmlNode* definitions) const {
    // The check's text is used whether the check passes or not, and ParameterValueCell gets the
    // same text alongside the parameter.
    const std::string text = RunCheck(ValidationPass(context_), parameter, definitions).Text;
    KeyValueRow row = RowFromText(text);
    row.Value = ParameterValueCell(parameter, text);
    return row;
}

TZelXmlNode* ParameterListEditor::DefinitionChain() const {
    return definitions_ != nullptr ? definitions_->Child.get() : nullptr;
}

void ParameterListEditor::FillParametersList() {
    rows_.clear();
    positions_.clear();
    if (!parameters_) parameters_ = std::make_unique<TZelParameters>();
    // The old parameters are held here only to be found by id; a parameter whose id no definition
    // names is destroyed with `old` when the fill returns.
    std::unique_ptr<TZelXmlNode> old = std::move(parameters_->Child);
    int position = 0;
    for (TZelDeviceParameter& definition : ListItems(definitions_)) {
        auto parameter = std::make_unique<TZelParameter>();
        // A node found by id that is not a TZelParameter casts to null and is treated as a new
        // parameter that takes the definition's default.
        auto* kept = dynamic_cast<TZelParameter*>(TZelXmlNode::FindById(old.get(), definition.Id));
        if (kept != nullptr) {
            parameter->Assign(*kept);
            // A group's members go with it; the old chain is dropped below.
            parameter->Parameters = std::move(kept->Parameters);
        } else {
            parameter->AssignDefinition(definition);
        }
        if (!definition.Hidden) {
            // Checked against the definition itself, only for the text it shows.
            rows_.push_back(ParameterRow(*parameter, &definition));
            // The position counts every definition, hidden ones included: definitions A, hidden B
            // and C give rows 0 and 1 at positions 0 and 2.
            positions_.push_back(position);
        }
        parameters_->Add(std::move(parameter));
        ++position;
    }
}

TZelParameter* ParameterListEditor::RowParameter(int row) const {
    // A row out of range yields null, which turns Store into a no-op.
    return HasRow(row) ? ItemAt(parameters_.get(), positions_[static_cast<std::size_t>(row)])
                       : nullptr;
}

std::unique_ptr<TZelParameter> ParameterListEditor::WorkingCopy(int row) const {
    return WorkingCopyOf(RowParameter(row));
}

void ParameterListEditor::Store(int row, TZelParameter& copy) {
    TZelParameter* parameter = RowParameter(row);
    if (parameter == nullptr) return;
    parameter->Assign(copy);
    // The row shows the copy's check against all the definitions.
    rows_[static_cast<std::size_t>(row)].Value = ParameterRow(copy, DefinitionChain()).Value;
}

}  // namespace zel
