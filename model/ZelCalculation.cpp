#include "model/ZelCalculation.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "platform/Numbers.h"

TZelCalculation::TZelCalculation() : TZelDriverItem("calculation") {}

TZelCalculation::~TZelCalculation() = default;

std::unique_ptr<TZelXmlNode> TZelCalculation::CreateNew() const {
    return std::make_unique<TZelCalculation>();
}

void TZelCalculation::ReadAttributes(const zel::XmlNode& element) {
    TZelDriverItem::ReadAttributes(element);
    Type = GetAttribute(element, "type");
    CalculationInterval = zel::ReadFloatAttribute(element, "calculationinterval");
}

bool TZelCalculation::WriteAttributes(zel::XmlNode element) const {
    bool ok = WriteItemAttributes(element, Type);
    if (CalculationInterval > 0)
        ok = SetAttribute(element, "calculationinterval", zel::FormatFixed6(CalculationInterval)) &&
             ok;
    return ok;
}
