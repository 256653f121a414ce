#include "dialogs/logic/CalculationEditor.h"

#include "model/Globals.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"

namespace zel {

namespace {

const TZelCalculationDriver* CurrentDriver(const TZelCalculation& calculation) {
    return CurrentDeviceType != nullptr
               ? CurrentDeviceType->FindCalculationDriver(calculation.Driver)
               : nullptr;
}

}  // namespace

CalculationEditor::CalculationEditor(TZelCalculation& calculation)
    : Inputs(InputListEditor::ForCalculation(calculation, CurrentDriver(calculation))),
      calculation_(calculation),
      driver_(CurrentDriver(calculation)) {
    Inputs.FillInputsList();
    if (driver_ == nullptr || FirstListItem(driver_->Parameters.get()) == nullptr) {
        calculation.Parameters.reset();
    } else {
        Parameters.emplace(ParameterListEditor::For(calculation, driver_));
        Parameters->FillParametersList();
    }
}

AcceptResult CalculationEditor::Accept() {
    TZelXmlNode* drivers = CurrentDeviceType != nullptr && CurrentDeviceType->CalculationDrivers
                               ? CurrentDeviceType->CalculationDrivers->Child.get()
                               : nullptr;
    return AcceptResult::FromCheck(RunCheckWithoutOutputs(calculation_, drivers),
                                   calculation_.Driver);
}

}  // namespace zel
