#pragma once
// The rules of the calculation dialog (TCalculationForm) without Qt: the calculation's inputs
// rebuilt as its driver lists them (kept ones keep their source, missing ones take the first
// output they accept, others are dropped), its parameters, and OK checking the calculation
// with its outputs left out.
//
// The editor borrows the document the calculation belongs to, the document's device mask, the
// catalogue (the checks run against these three) and the calculation for the dialog's life.

#include <optional>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/InputListEditor.h"
#include "dialogs/logic/ParameterListEditor.h"
#include "model/CheckContext.h"

class TZelCalculation;
class TZelCalculationDriver;

namespace zel {

class CalculationEditor {
public:
    CalculationEditor(CheckContext context, TZelCalculation& calculation);

    // The calculation's driver in the device mask; null when missing.
    const TZelCalculationDriver* Driver() const { return driver_; }

    InputListEditor Inputs;
    // Empty when the driver defines no parameters (the calculation then keeps none).
    std::optional<ParameterListEditor> Parameters;
    bool ParametersShown() const { return Parameters && !Parameters->Rows().empty(); }

    AcceptResult Accept();

private:
    CheckContext context_;
    TZelCalculation& calculation_;
    const TZelCalculationDriver* driver_;
};

}  // namespace zel
