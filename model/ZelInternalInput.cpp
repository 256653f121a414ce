/*
 * Maps an internal input to and from its XML attributes, copies and creates inputs, and splits a
 * reference into kind, item id and output id.
 */
#include "model/ZelInternalInput.h"

#include "model/ZelAttributeTable.h"

namespace {

const zel::ItemAttribute<TZelInternalInput> kInternalInputAttributes[] = {
    {"id", &TZelInternalInput::Id},
    {"name", zel::NodeName{}},
    {"input", &TZelInternalInput::Input},
};

}  // namespace

void TZelInternalInput::Assign(const TZelInternalInput& source) {
    AssignIdName(source);
    Input = source.Input;
}

std::unique_ptr<TZelXmlNode> TZelInternalInput::CreateNew() const {
    return std::make_unique<TZelInternalInput>();
}

void TZelInternalInput::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kInternalInputAttributes, *this, element);
}

bool TZelInternalInput::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kInternalInputAttributes, *this, element);
}

namespace zel {

// Example: "sensor.S1.T" gives "sensor", "S1", "T"; "sensor.S1" gives "sensor", "S1", ""; "sensor"
// gives only the kind.
InputReference SplitInputReference(const std::string& reference) {
    InputReference parts;
    std::size_t first = reference.find('.');
    parts.Kind = reference.substr(0, first);
    if (first == std::string::npos) return parts;
    std::size_t second = reference.find('.', first + 1);
    // With no second ".", the item id runs to the end of the text.
    parts.ItemId = reference.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // Everything after the second "." is the output id, so "a.b.c.d" gives the output id "c.d".
    if (second != std::string::npos) parts.OutputId = reference.substr(second + 1);
    return parts;
}

}  // namespace zel
