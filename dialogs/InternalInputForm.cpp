#include "dialogs/InternalInputForm.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "dialogs/ComboBoxes.h"

TInternalInputForm::TInternalInputForm(QWidget* parent, const zel::Seams& seams,
                                       TZelInternalInput& input, TZelXmlNode* definitions,
                                       const TZelCalculation* owner)
    : ItemDialog(parent, seams, "INPUT", "INTERNAL_INPUT_SCR"),
      InputCB(new QComboBox(this)),
      picker_(input, definitions, owner) {
    InputCB->setObjectName("InputCB");
    InputCB->setMinimumWidth(337);
    InputCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Body()->addWidget(InputCB);
    Body()->addStretch(1);
    zel::FillCombo(*InputCB, picker_.InputCB);
    InputCB->setFocus();

    SetTitleSuffix(picker_.Label());
    SetTabChain({InputCB});
    Retranslate();
}

zel::AcceptResult TInternalInputForm::TryAccept() {
    picker_.InputCB.Selected = InputCB->currentIndex();
    return picker_.Accept();
}
