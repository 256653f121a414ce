/*
 * Shows a calculation's inputs and parameters in two key/value lists, both filled from a
 * CalculationEditor over that calculation, and makes OK the editor's Accept.
 */
#include "dialogs/CalculationForm.h"

#include <QVBoxLayout>

#include "dialogs/ItemLists.h"
#include "dialogs/KeyValueList.h"
#include "model/ZelCalculation.h"

TCalculationForm::TCalculationForm(QWidget* parent, const zel::Seams& seams,
                                   zel::CheckContext context, TZelCalculation& calculation)
    : ItemDialog(parent, seams, "CALCULATION_LBL", "ADV_CALCULATION_SCR"),
      InputsList(Make<zel::KeyValueList>("InputsList")),
      ParametersList(Make<zel::KeyValueList>("ParametersList")),
      editor_(context, calculation) {
    // Each list has its own pair of column caption keys: inputs beside their parameters, and
    // attributes beside their values.
    InputsList->SetColumnKeys("INPUTS", "PARAMETERS");
    ParametersList->SetColumnKeys("ATTRIBUTES", "VALUE");
    InputsList->setMinimumSize(585, 121);
    ParametersList->setMinimumSize(585, 121);
    Body()->addWidget(InputsList, 1);
    Body()->addWidget(ParametersList, 1);
    AddList(InputsList);
    AddList(ParametersList);

    zel::ShowInputList(*this, *InputsList, editor_.Inputs);
    // Parameters may be absent, and the list is then left empty; whether it is shown is decided
    // separately by ParametersShown.
    if (editor_.Parameters) zel::ShowParameterList(*this, *ParametersList, *editor_.Parameters);
    ParametersList->setHidden(!editor_.ParametersShown());

    SetTitleSuffix(calculation.Name);
    SetTabChain();
    Retranslate();
}

// Whatever Accept returns decides the outcome of OK.
zel::AcceptResult TCalculationForm::TryAccept() { return editor_.Accept(); }
