/*
 * Configuration parameters are read, written and copied here. One attribute table maps "id",
 * "name" and "value" to Id, the node name and Value, and it serves both reading and writing. Read
 * and Write add a group's nested "parameters" chain after the element's own attributes.
 */
#include "model/ZelParameter.h"

#include <utility>

#include "model/ZelAttributeTable.h"
#include "model/ZelParameters.h"

namespace {

const zel::ItemAttribute<TZelParameter> kParameterAttributes[] = {
    {"id", &TZelParameter::Id},
    {"name", zel::NodeName{}},
    {"value", &TZelParameter::Value},
};

}  // namespace

TZelParameter::TZelParameter() : TZelXmlNode("parameter") {}

TZelParameter::TZelParameter(std::string id, std::string value) : TZelParameter() {
    Id = std::move(id);
    Value = std::move(value);
}

TZelParameter::~TZelParameter() = default;

void TZelParameter::Assign(const TZelParameter& source) {
    // Only Id, Name and Value are copied, so members must be copied separately.
    AssignIdName(source);
    Value = source.Value;
}

std::unique_ptr<TZelXmlNode> TZelParameter::CreateNew() const {
    return std::make_unique<TZelParameter>();
}

void TZelParameter::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelParameters>(element);
}

zel::XmlNode TZelParameter::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    // Members are written only when the element itself was written and members exist.
    if (element && Parameters) WriteChain(Parameters.get(), document, element);
    return element;
}

void TZelParameter::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kParameterAttributes, *this, element);
}

bool TZelParameter::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kParameterAttributes, *this, element);
}
