#include "model/ZelInternalOutput.h"

#include "model/WorkingDocument.h"
#include "model/ZelCatalogueAttributes.h"
#include "model/ZelParameters.h"
#include "platform/Numbers.h"

TZelInternalOutput::TZelInternalOutput() : TZelXmlNode("output") {}

TZelInternalOutput::~TZelInternalOutput() = default;

std::unique_ptr<TZelXmlNode> TZelInternalOutput::CreateNew() const {
    return std::make_unique<TZelInternalOutput>();
}

void TZelInternalOutput::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelParameters>(element);
}

zel::XmlNode TZelInternalOutput::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    if (element && Parameters) WriteChain(Parameters.get(), document, element);
    return element;
}

void TZelInternalOutput::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Type = GetAttribute(element, "type");
    Unit = GetAttribute(element, "unit");
    Code = GetAttribute(element, "code");
    OutputId = GetAttribute(element, "outputid");
    Decimals = zel::ReadInt(GetAttribute(element, "decimals"), 0);
    Factor =
        GetAttribute(element, "factor").empty() ? 1.0F : zel::ReadFloatAttribute(element, "factor");
    Offset = zel::ReadFloatAttribute(element, "offset");
    LowBoundary = zel::ReadFloatAttribute(element, "lowboundary");
    HighBoundary = zel::ReadFloatAttribute(element, "highboundary");
}

bool TZelInternalOutput::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    ok = SetAttribute(element, "type", Type) && ok;
    ok = SetAttribute(element, "unit", Unit) && ok;
    ok = SetAttribute(element, "code", Code) && ok;
    ok = SetAttribute(element, "outputid", OutputId) && ok;
    ok = SetAttribute(element, "decimals", std::to_string(Decimals)) && ok;
    const int family = zel::WorkingDeviceFamily();
    if (family == 4) {
        if (Factor == 0) Factor = 1.0F;
        if (Factor != 1.0F) ok = SetAttribute(element, "factor", zel::FormatFixed6(Factor)) && ok;
        if (Offset != 0) ok = SetAttribute(element, "offset", zel::FormatFixed6(Offset)) && ok;
    }
    if (family == 2 && LowBoundary != HighBoundary) {
        ok = SetAttribute(element, "lowboundary", zel::FormatFixed6(LowBoundary)) && ok;
        ok = SetAttribute(element, "highboundary", zel::FormatFixed6(HighBoundary)) && ok;
    }
    return ok;
}
