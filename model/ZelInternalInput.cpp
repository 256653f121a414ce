#include "model/ZelInternalInput.h"

void TZelInternalInput::Assign(const TZelInternalInput& source) {
    AssignIdName(source);
    Input = source.Input;
}

std::unique_ptr<TZelXmlNode> TZelInternalInput::CreateNew() const {
    return std::make_unique<TZelInternalInput>();
}

void TZelInternalInput::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Input = GetAttribute(element, "input");
}

bool TZelInternalInput::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    return SetAttribute(element, "input", Input) && ok;
}

namespace zel {

InputReference SplitInputReference(const std::string& reference) {
    InputReference parts;
    std::size_t first = reference.find('.');
    parts.Kind = reference.substr(0, first);
    if (first == std::string::npos) return parts;
    std::size_t second = reference.find('.', first + 1);
    parts.ItemId = reference.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) parts.OutputId = reference.substr(second + 1);
    return parts;
}

}  // namespace zel
