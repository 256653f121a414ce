/*
 * Builds the internal-input picker dialog. The constructor fills one combo box from the picker's
 * InputCB choices and puts the picker's label in the caption. On OK, the chosen index goes back to
 * the picker, whose Accept decides the outcome.
 */
#include "dialogs/InternalInputForm.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "dialogs/ComboBoxes.h"

TInternalInputForm::TInternalInputForm(QWidget* parent, const zel::Seams& seams,
                                       zel::CheckContext context, TZelInternalInput& input,
                                       TZelXmlNode* definitions, const TZelCalculation* owner)
    : ItemDialog(parent, seams, "INPUT", "INTERNAL_INPUT_SCR"),
      InputCB(Make<QComboBox>("InputCB")),
      picker_(context, input, definitions, owner) {
    InputCB->setMinimumWidth(337);
    InputCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Body()->addWidget(InputCB);
    Body()->addStretch(1);
    zel::FillCombo(*InputCB, picker_.InputCB);
    InputCB->setFocus();

    SetTitleSuffix(picker_.Label());
    SetTabChain();
    Retranslate();
}

zel::AcceptResult TInternalInputForm::TryAccept() {
    // The picker decides from its own Selected field, not from the widget, so the combo's index
    // must be copied back before Accept.
    picker_.InputCB.Selected = InputCB->currentIndex();
    return picker_.Accept();
}
