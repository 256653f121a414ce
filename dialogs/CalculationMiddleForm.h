#pragma once
// TCalculationMiddleForm: edits an averaging calculation: which of its driver's outputs it
// computes (ticked in pairs from the top, each pair fed by one input whose source is picked
// here) and its parameters. With nothing ticked, OK removes the calculation from the document
// (Removed() tells the caller).

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/AveragingOutputsEditor.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class TZelCalculation;

namespace zel {
class KeyValueList;
}

class TCalculationMiddleForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the calculation belongs to, its device mask and the catalogue,
    // which the checks run against.
    TCalculationMiddleForm(QWidget* parent, const zel::Seams& seams, zel::EditContext context,
                           TZelCalculation& calculation);

    bool Removed() const { return editor_.Removed(); }

protected:
    zel::AcceptResult TryAccept() override;

private:
    void OutputCLBClickCheck(QListWidgetItem* item);
    void OutputCLBDblClick(int row);

    QLabel* OutputParametersLBL;
    QListWidget* OutputCLB;
    zel::KeyValueList* ParametersList;

    void ShowRows();

    zel::AveragingOutputsEditor editor_;
};
