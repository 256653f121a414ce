/*
 * Parameter values are looked up along a chain, and parameter lists are built from definitions,
 * one parameter per definition holding its default.
 */
#include "model/ZelParameters.h"

#include "model/ZelDeviceParameter.h"

std::string TZelParameters::GetValue(const TZelXmlNode* first, std::string_view id) {
    // FindById takes a non-const pointer, but the result is only read. A match that is not a
    // TZelParameter gives empty text, the same as no match.
    const TZelXmlNode* found = FindById(const_cast<TZelXmlNode*>(first), id);
    const auto* parameter = dynamic_cast<const TZelParameter*>(found);
    return parameter != nullptr ? parameter->Value : std::string();
}

std::unique_ptr<TZelParameters> TZelParameters::FromDefinitions(
    const TZelDeviceParameters* definitions) {
    if (definitions == nullptr) return nullptr;
    auto parameters = std::make_unique<TZelParameters>();
    for (const TZelDeviceParameter& definition : zel::ListItems(definitions)) {
        auto parameter = std::make_unique<TZelParameter>();
        parameter->AssignDefinition(definition);
        parameters->Add(std::move(parameter));
    }
    return parameters;
}
