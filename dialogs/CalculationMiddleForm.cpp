/*
 * Shows an averaging editor's output rows as a checkable list, with its parameters below, and
 * turns each tick or activation into an editor call. A tick goes to SetChecked; after that every
 * row is redrawn from the editor, an information message may appear, and the source picker may
 * open for the same row. Activating a row opens TInternalInputForm on a copy of that row's source,
 * and the copy is stored back only on OK. OK runs the editor's Accept and redraws the rows unless
 * the calculation was removed.
 */
#include "dialogs/CalculationMiddleForm.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialogs/InternalInputForm.h"
#include "dialogs/ItemLists.h"
#include "dialogs/KeyValueList.h"
#include "model/ZelCalculation.h"
#include "model/ZelInternalInput.h"
#include "ui/QtText.h"

TCalculationMiddleForm::TCalculationMiddleForm(QWidget* parent, const zel::Seams& seams,
                                               zel::EditContext context,
                                               TZelCalculation& calculation)
    : ItemDialog(parent, seams, "CALCULATION_LBL", "ADV_CALCULATION_MIDDLE_SCR"),
      OutputParametersLBL(MakeLabel("OutputParametersLBL", "PARAMETERS")),
      OutputCLB(Make<QListWidget>("OutputCLB", OutputParametersLBL)),
      ParametersList(Make<zel::KeyValueList>("ParametersList")),
      editor_(context, calculation) {
    OutputCLB->setMinimumSize(585, 137);
    ParametersList->SetColumnKeys("ATTRIBUTES", "VALUE");
    ParametersList->setMinimumSize(585, 121);
    Body()->addWidget(OutputParametersLBL);
    Body()->addWidget(OutputCLB, 1);
    Body()->addWidget(ParametersList, 1);
    AddList(ParametersList);

    ShowRows();
    // The handler's own re-ticking runs with the signals blocked, so it never comes back here.
    connect(OutputCLB, &QListWidget::itemChanged, this,
            &TCalculationMiddleForm::OutputCLBClickCheck);
    // itemActivated comes from a double-click or Enter on a row and is turned into that row's
    // index.
    connect(OutputCLB, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OutputCLBDblClick(OutputCLB->row(item)); });

    if (editor_.Parameters) zel::ShowParameterList(*this, *ParametersList, *editor_.Parameters);
    // The list is filled only when the editor holds parameters; whether it is shown is decided
    // separately.
    ParametersList->setHidden(!editor_.ParametersShown());

    SetTitleSuffix(calculation.Name);
    SetTabChain();
    Retranslate();
}

void TCalculationMiddleForm::ShowRows() {
    // Items are updated in place: this runs inside the list's own change signal, whose item
    // must outlive it.
    const QSignalBlocker blocker(OutputCLB);
    // Surplus items go from the end and missing ones are appended; for example, 5 items and 3 rows
    // delete items 4 and 3, and the three left are then rewritten.
    const std::vector<zel::AveragingRow>& rows = editor_.Rows();
    while (OutputCLB->count() > static_cast<int>(rows.size()))
        delete OutputCLB->takeItem(OutputCLB->count() - 1);
    while (OutputCLB->count() < static_cast<int>(rows.size())) new QListWidgetItem(OutputCLB);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QListWidgetItem* item = OutputCLB->item(static_cast<int>(i));
        item->setText(zel::Q(rows[i].Text));
        // A disabled row loses only ItemIsEnabled; it stays selectable and checkable and shows its
        // tick greyed.
        item->setFlags(rows[i].Enabled
                           ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                           : Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(rows[i].Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TCalculationMiddleForm::OutputCLBClickCheck(QListWidgetItem* item) {
    // The ticked row becomes the current one, so the selection follows the user's click.
    const int row = OutputCLB->row(item);
    OutputCLB->setCurrentRow(row);
    const zel::AveragingOutputsEditor::Toggle toggle =
        editor_.SetChecked(row, item->checkState() == Qt::Checked);
    // The redraw shows what the editor now holds, so other rows it ticked or unticked show up, and
    // a tick it did not take is undone.
    ShowRows();
    if (!toggle.Message.empty())
        UiSeams().Boxes->Show(this, zel::Q(toggle.Message), zel::MessageBoxes::Kind::Information);
    // The picker opens for the same row after any message, as if the user had activated it.
    if (toggle.PickSource) OutputCLBDblClick(row);
}

void TCalculationMiddleForm::OutputCLBDblClick(int row) {
    // With no copy there is no source to pick for this row; working on a copy means Cancel leaves
    // the calculation's source untouched.
    std::unique_ptr<TZelInternalInput> copy = editor_.SourceCopy(row);
    if (!copy) return;
    // The picker gets the editor's context and input definitions, and the calculation being
    // edited.
    TInternalInputForm picker(this, UiSeams(), editor_.Context(), *copy, editor_.InputDefinitions(),
                              &editor_.Calculation());
    if (!UiSeams().Dialogs->Run(picker)) return;
    editor_.StoreSource(row, *copy);
    ShowRows();
}

zel::AcceptResult TCalculationMiddleForm::TryAccept() {
    zel::AcceptResult result = editor_.Accept();
    // After a removal the rows are left as they were; otherwise they are redrawn from the state
    // Accept left.
    if (!editor_.Removed()) ShowRows();
    return result;
}
