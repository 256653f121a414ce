/*
 * Reads and writes a calculation's attributes through one table, so both directions use the same
 * names and order. Read and Write themselves are not overridden here and stay with the
 * TZelDriverItem base.
 */
#include "model/ZelCalculation.h"

#include "model/ZelAttributeTable.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"

namespace {

// The three intervals are written only above zero, so an interval that validation has not derived
// is left out.
const zel::ItemAttribute<TZelCalculation> kCalculationAttributes[] = {
    {"id", &TZelCalculation::Id},
    {"name", zel::NodeName{}},
    {"driver", &TZelCalculation::Driver},
    {"type", &TZelCalculation::Type},
    {"normalinterval", &TZelCalculation::NormalInterval, zel::Written::AboveZero},
    {"alarminterval", &TZelCalculation::AlarmInterval, zel::Written::AboveZero},
    {"calculationinterval", &TZelCalculation::CalculationInterval, zel::Written::AboveZero},
};

}  // namespace

TZelCalculation::TZelCalculation() : TZelDriverItem("calculation") {}

TZelCalculation::~TZelCalculation() = default;

std::unique_ptr<TZelXmlNode> TZelCalculation::CreateNew() const {
    return std::make_unique<TZelCalculation>();
}

void TZelCalculation::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kCalculationAttributes, *this, element);
}

bool TZelCalculation::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kCalculationAttributes, *this, element);
}
