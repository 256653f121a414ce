#include "dialogs/logic/ParameterListEditor.h"

#include <string>
#include <utility>

#include "model/ZelDeviceParameter.h"
#include "model/ZelParameters.h"

namespace zel {

namespace {

// The parameter's check text against `definitions`; the outcome is not looked at.
std::string DisplayText(TZelParameter& parameter, TZelXmlNode* definitions) {
    bool ok = false;
    std::string text;
    parameter.Validate(ok, text, nullptr, definitions, false);
    return text;
}

KeyValueRow ParameterRow(TZelParameter& parameter, TZelXmlNode* definitions) {
    const std::string text = DisplayText(parameter, definitions);
    KeyValueRow row = RowFromText(text);
    row.Value = ParameterValueCell(parameter, text);
    return row;
}

}  // namespace

ParameterListEditor::ParameterListEditor(std::unique_ptr<TZelParameters>& parameters,
                                         const TZelDeviceParameters* definitions)
    : parameters_(parameters), definitions_(definitions) {}

TZelXmlNode* ParameterListEditor::DefinitionChain() const {
    return definitions_ != nullptr ? definitions_->Child.get() : nullptr;
}

void ParameterListEditor::FillParametersList() {
    rows_.clear();
    positions_.clear();
    if (!parameters_) parameters_ = std::make_unique<TZelParameters>();
    std::unique_ptr<TZelXmlNode> old = std::move(parameters_->Child);
    int position = 0;
    for (TZelDeviceParameter& definition : ListItems(definitions_)) {
        auto parameter = std::make_unique<TZelParameter>();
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
            positions_.push_back(position);
        }
        parameters_->Add(std::move(parameter));
        ++position;
    }
}

TZelParameter* ParameterListEditor::RowParameter(int row) const {
    if (!HasRow(row) || !parameters_) return nullptr;
    int position = positions_[static_cast<std::size_t>(row)];
    for (TZelParameter& parameter : parameters_->Items())
        if (position-- == 0) return &parameter;
    return nullptr;
}

std::unique_ptr<TZelParameter> ParameterListEditor::WorkingCopy(int row) const {
    const TZelParameter* parameter = RowParameter(row);
    if (parameter == nullptr) return nullptr;
    auto copy = std::make_unique<TZelParameter>();
    copy->Assign(*parameter);
    return copy;
}

void ParameterListEditor::Store(int row, TZelParameter& copy) {
    TZelParameter* parameter = RowParameter(row);
    if (parameter == nullptr) return;
    parameter->Assign(copy);
    // The row shows the copy's check against all the definitions, as the list's own rows do.
    const std::string text = DisplayText(copy, DefinitionChain());
    rows_[static_cast<std::size_t>(row)].Value = ParameterValueCell(copy, text);
}

}  // namespace zel
