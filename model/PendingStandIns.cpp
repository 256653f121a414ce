// PENDING: stand-in until the parameter work lands; removed at that merge.
#include "model/ZelDeviceParameter.h"
#include "model/ZelParameter.h"
#include "platform/Numbers.h"

void TZelParameter::AssignDefinition(const TZelDeviceParameter& definition) {
    AssignIdName(definition);
    Value = definition.Type == "number" ? zel::FormatValue(zel::ReadLeadingReal(definition.Default))
                                        : definition.Default;
}
