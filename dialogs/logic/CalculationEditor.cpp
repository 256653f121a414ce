#include "dialogs/logic/CalculationEditor.h"

#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"

namespace zel {

namespace {

const TZelCalculationDriver* CalculationDriverOf(const TZelDeviceMask* mask,
                                                 const TZelCalculation& calculation) {
    return mask != nullptr ? mask->FindCalculationDriver(calculation.Driver) : nullptr;
}

}  // namespace

CalculationEditor::CalculationEditor(const TZelConfigXml& document, const TZelDeviceMask* mask,
                                     TZelCalculation& calculation)
    : Inputs(InputListEditor::ForCalculation(document, mask, calculation,
                                             CalculationDriverOf(mask, calculation))),
      mask_(mask),
      calculation_(calculation),
      driver_(CalculationDriverOf(mask, calculation)) {
    Inputs.FillInputsList();
    if (driver_ == nullptr || FirstListItem(driver_->Parameters.get()) == nullptr) {
        calculation.Parameters.reset();
    } else {
        Parameters.emplace(ParameterListEditor::For(calculation, driver_));
        Parameters->FillParametersList();
    }
}

AcceptResult CalculationEditor::Accept() {
    TZelXmlNode* drivers = mask_ != nullptr ? mask_->FirstCalculationDriver() : nullptr;
    return AcceptResult::FromCheck(RunCheckWithoutOutputs(calculation_, drivers),
                                   calculation_.Driver);
}

}  // namespace zel
