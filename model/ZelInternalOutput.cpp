#include "model/ZelInternalOutput.h"

#include "model/FamilyTraits.h"
#include "model/WorkingDocument.h"
#include "model/ZelAttributeTable.h"
#include "model/ZelParameters.h"

namespace {

bool IsScaled(const TZelInternalOutput& /*output*/) {
    return zel::FamilyOffers(zel::WorkingDeviceFamily(), &zel::FamilyTraits::OutputScaling);
}

bool HasBoundaryRange(const TZelInternalOutput& output) {
    return zel::FamilyOffers(zel::WorkingDeviceFamily(), &zel::FamilyTraits::OutputBoundaries) &&
           output.LowBoundary != output.HighBoundary;
}

// Factor and offset reach only the file of a family with output scaling, the boundaries only
// that of a family with output boundaries (the family of the working document); all are read
// whatever the family.
const zel::ItemAttribute<TZelInternalOutput> kInternalOutputAttributes[] = {
    {"id", &TZelInternalOutput::Id},
    {"name", zel::NodeName{}},
    {"type", &TZelInternalOutput::Type},
    {"unit", &TZelInternalOutput::Unit},
    {"code", &TZelInternalOutput::Code},
    {"outputid", &TZelInternalOutput::OutputId},
    {"decimals", &TZelInternalOutput::Decimals},
    {"factor", &TZelInternalOutput::Factor, zel::Written::NotDefault, IsScaled, 1.0F},
    {"offset", &TZelInternalOutput::Offset, zel::Written::NotDefault, IsScaled},
    {"lowboundary", &TZelInternalOutput::LowBoundary, zel::Written::Always, HasBoundaryRange},
    {"highboundary", &TZelInternalOutput::HighBoundary, zel::Written::Always, HasBoundaryRange},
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
    // A file with factors never holds a zero one: the output itself is repaired first.
    if (IsScaled(*this) && Factor == 0) Factor = 1.0F;
    return zel::WriteAttributeTable(kInternalOutputAttributes, *this, element);
}
