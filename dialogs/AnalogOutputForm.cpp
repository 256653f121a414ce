#include "dialogs/AnalogOutputForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/ComboBoxes.h"
#include "ui/QtText.h"

TAnalogOutputForm::TAnalogOutputForm(QWidget* parent, const zel::Seams& seams, std::string rowText,
                                     TZelActuatorOutput& output, const TZelActuator& actuator)
    : ItemDialog(parent, seams, "ANALOG_OUTPUT_LBL", "ANALOG_OUTPUT_SCR"),
      OutputLBL(new QLabel(this)),
      TerminalCB(new QComboBox(this)),
      ParameterRangeLBL(new QLabel(this)),
      MinRangeLBL(new QLabel(this)),
      MinRangeEdit(new QLineEdit(this)),
      MaxRangeLBL(new QLabel(this)),
      MaxRangeEdit(new QLineEdit(this)),
      editor_(output, actuator) {
    TerminalCB->setObjectName("TerminalCB");
    MinRangeEdit->setObjectName("MinRangeEdit");
    MaxRangeEdit->setObjectName("MaxRangeEdit");

    auto* grid = new QGridLayout;
    grid->addWidget(OutputLBL, 0, 0);
    grid->addWidget(TerminalCB, 0, 1, 1, 3);
    grid->addWidget(ParameterRangeLBL, 1, 0, 1, 4);
    grid->addWidget(MinRangeLBL, 2, 0);
    grid->addWidget(MinRangeEdit, 2, 1);
    grid->addWidget(MaxRangeLBL, 2, 2);
    grid->addWidget(MaxRangeEdit, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    TerminalCB->setMinimumWidth(250);
    Body()->addLayout(grid);
    Body()->addStretch(1);
    OutputLBL->setBuddy(TerminalCB);
    MinRangeLBL->setBuddy(MinRangeEdit);
    MaxRangeLBL->setBuddy(MaxRangeEdit);

    AddCaption(OutputLBL, "OUTPUT");
    AddCaption(ParameterRangeLBL, "PARAMETER_RANGE");
    AddCaption(MinRangeLBL, "MIN");
    AddCaption(MaxRangeLBL, "MAX");

    zel::FillCombo(*TerminalCB, editor_.Terminal);
    zel::OnUserChoice(*TerminalCB, this,
                      [this] { editor_.ChooseTerminal(TerminalCB->currentIndex()); });
    MinRangeEdit->setText(zel::Q(editor_.MinText));
    MaxRangeEdit->setText(zel::Q(editor_.MaxText));

    SetTitleSuffix(std::move(rowText));
    SetTabChain({TerminalCB, MinRangeEdit, MaxRangeEdit});
    Retranslate();
}

zel::AcceptResult TAnalogOutputForm::TryAccept() {
    return editor_.Accept(zel::S(MinRangeEdit->text()), zel::S(MaxRangeEdit->text()));
}
