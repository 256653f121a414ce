#include "model/ZelParameters.h"

std::string TZelParameters::GetValue(const TZelXmlNode* first, std::string_view id) {
    const TZelXmlNode* found = FindById(const_cast<TZelXmlNode*>(first), id);
    const auto* parameter = dynamic_cast<const TZelParameter*>(found);
    return parameter != nullptr ? parameter->Value : std::string();
}
