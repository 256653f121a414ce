#include "model/ZelParameter.h"

#include <utility>

#include "model/ZelParameters.h"

TZelParameter::TZelParameter() : TZelXmlNode("parameter") {}

TZelParameter::TZelParameter(std::string id, std::string value) : TZelParameter() {
    Id = std::move(id);
    Value = std::move(value);
}

TZelParameter::~TZelParameter() = default;

void TZelParameter::Assign(const TZelParameter& source) {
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
    if (element && Parameters) WriteChain(Parameters.get(), document, element);
    return element;
}

void TZelParameter::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Value = GetAttribute(element, "value");
}

bool TZelParameter::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    return SetAttribute(element, "value", Value) && ok;
}
