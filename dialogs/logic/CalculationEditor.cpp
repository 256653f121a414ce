/*
 * Sets up the calculation dialog: the input list editor is built for the calculation's driver and
 * filled at once, parameters are offered only when the driver defines some, and Accept checks the
 * calculation, with its outputs left out, against the mask's calculation drivers.
 */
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

// Inputs is initialised before driver_, as the members are declared, so the driver is looked up
// separately for it instead of being read from driver_.
CalculationEditor::CalculationEditor(CheckContext context, TZelCalculation& calculation)
    : Inputs(InputListEditor::ForCalculation(context, calculation,
                                             CalculationDriverOf(context.Mask, calculation))),
      context_(context),
      calculation_(calculation),
      driver_(CalculationDriverOf(context.Mask, calculation)) {
    Inputs.FillInputsList();
    // Without a driver or any parameter definition, the calculation's parameters are dropped and
    // Parameters stays empty.
    if (driver_ == nullptr || FirstListItem(driver_->Parameters.get()) == nullptr) {
        calculation.Parameters.reset();
    } else {
        Parameters.emplace(ParameterListEditor::For(context, calculation, driver_));
        Parameters->FillParametersList();
    }
}

AcceptResult CalculationEditor::Accept() {
    TZelXmlNode* drivers =
        context_.Mask != nullptr ? context_.Mask->FirstCalculationDriver() : nullptr;
    return AcceptResult::FromCheck(
        RunCheckWithoutOutputs(ValidationPass(context_), calculation_, drivers),
        calculation_.Driver);
}

}  // namespace zel
