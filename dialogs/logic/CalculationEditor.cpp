#include "dialogs/logic/CalculationEditor.h"

#include "model/ValidationPass.h"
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
                                     const TZelProgramXml* catalogue, TZelCalculation& calculation)
    : Inputs(InputListEditor::ForCalculation(document, mask, catalogue, calculation,
                                             CalculationDriverOf(mask, calculation))),
      document_(document),
      mask_(mask),
      catalogue_(catalogue),
      calculation_(calculation),
      driver_(CalculationDriverOf(mask, calculation)) {
    Inputs.FillInputsList();
    if (driver_ == nullptr || FirstListItem(driver_->Parameters.get()) == nullptr) {
        calculation.Parameters.reset();
    } else {
        Parameters.emplace(
            ParameterListEditor::For(document, mask, catalogue, calculation, driver_));
        Parameters->FillParametersList();
    }
}

AcceptResult CalculationEditor::Accept() {
    TZelXmlNode* drivers = mask_ != nullptr ? mask_->FirstCalculationDriver() : nullptr;
    return AcceptResult::FromCheck(
        RunCheckWithoutOutputs(ValidationPass(document_, mask_, catalogue_), calculation_, drivers),
        calculation_.Driver);
}

}  // namespace zel
