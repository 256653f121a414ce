#pragma once
// TCalculationForm: edits one calculation in place: which outputs feed its inputs (one per
// input its driver lists, each edited in the internal-input picker) and its parameters. OK
// checks the calculation, its outputs left out.

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/CalculationEditor.h"

class TZelCalculation;

namespace zel {
class KeyValueList;
}

class TCalculationForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the calculation belongs to (or is made for), its device mask and
    // the catalogue, which the checks run against.
    TCalculationForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                     TZelCalculation& calculation);

protected:
    zel::AcceptResult TryAccept() override;

private:
    zel::KeyValueList* InputsList;
    zel::KeyValueList* ParametersList;

    zel::CalculationEditor editor_;
};
