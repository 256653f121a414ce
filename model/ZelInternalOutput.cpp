#include "model/ZelInternalOutput.h"

#include "model/FamilyTraits.h"
#include "model/WorkingDocument.h"
#include "model/ZelAttributeTable.h"
#include "model/ZelParameters.h"

namespace {

bool InFamily4(const TZelInternalOutput& /*output*/) {
    return zel::WorkingDeviceFamily() == zel::kFamily070;
}

bool HasFamily2Range(const TZelInternalOutput& output) {
    return zel::WorkingDeviceFamily() == zel::kFamily717 &&
           output.LowBoundary != output.HighBoundary;
}

// Factor and offset reach only a family 4 file, the boundaries only a family 2 one (the
// family of the working document); all are read whatever the family.
const zel::ItemAttribute<TZelInternalOutput> kInternalOutputAttributes[] = {
    {"id", &TZelInternalOutput::Id},
    {"name", zel::NodeName{}},
    {"type", &TZelInternalOutput::Type},
    {"unit", &TZelInternalOutput::Unit},
    {"code", &TZelInternalOutput::Code},
    {"outputid", &TZelInternalOutput::OutputId},
    {"decimals", &TZelInternalOutput::Decimals},
    {"factor", &TZelInternalOutput::Factor, zel::Written::NotDefault, InFamily4, 1.0F},
    {"offset", &TZelInternalOutput::Offset, zel::Written::NotDefault, InFamily4},
    {"lowboundary", &TZelInternalOutput::LowBoundary, zel::Written::Always, HasFamily2Range},
    {"highboundary", &TZelInternalOutput::HighBoundary, zel::Written::Always, HasFamily2Range},
};

}  // namespace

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
    zel::ReadAttributeTable(kInternalOutputAttributes, *this, element);
}

bool TZelInternalOutput::WriteAttributes(zel::XmlNode element) const {
    // A family 4 file never holds a zero factor: the output itself is repaired first.
    if (zel::WorkingDeviceFamily() == zel::kFamily070 && Factor == 0) Factor = 1.0F;
    return zel::WriteAttributeTable(kInternalOutputAttributes, *this, element);
}
