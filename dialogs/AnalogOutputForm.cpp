/*
 * Edits an analog output's terminal and range through a zel::AnalogOutputEditor. The constructor
 * lays out and fills the controls, and a terminal choice goes to the editor as soon as it is made.
 * The minimum and maximum texts reach the editor only in TryAccept.
 */
#include "dialogs/AnalogOutputForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/ComboBoxes.h"
#include "ui/QtText.h"

TAnalogOutputForm::TAnalogOutputForm(QWidget* parent, const zel::Seams& seams,
                                     zel::CheckContext context, std::string rowText,
                                     TZelActuatorOutput& output, const TZelActuator& actuator)
    : ItemDialog(parent, seams, "ANALOG_OUTPUT_LBL", "ANALOG_OUTPUT_SCR"),
      OutputLBL(MakeLabel("OutputLBL", "OUTPUT")),
      TerminalCB(Make<QComboBox>("TerminalCB", OutputLBL)),
      ParameterRangeLBL(MakeLabel("ParameterRangeLBL", "PARAMETER_RANGE")),
      MinRangeLBL(MakeLabel("MinRangeLBL", "MIN")),
      MinRangeEdit(Make<QLineEdit>("MinRangeEdit", MinRangeLBL)),
      MaxRangeLBL(MakeLabel("MaxRangeLBL", "MAX")),
      MaxRangeEdit(Make<QLineEdit>("MaxRangeEdit", MaxRangeLBL)),
      editor_(context, output, actuator) {
    // Row 0 holds the terminal across three columns, row 1 the range heading across all four, and
    // row 2 the minimum and maximum pairs. Only the edit columns 1 and 3 stretch.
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

    zel::FillCombo(*TerminalCB, editor_.Terminal);
    zel::OnUserChoice(*TerminalCB, this,
                      [this] { editor_.ChooseTerminal(TerminalCB->currentIndex()); });
    MinRangeEdit->setText(zel::Q(editor_.MinText));
    MaxRangeEdit->setText(zel::Q(editor_.MaxText));

    SetTitleSuffix(std::move(rowText));
    SetTabChain();
    Retranslate();
}

zel::AcceptResult TAnalogOutputForm::TryAccept() {
    // Both texts go over as typed, and the editor's result is returned unchanged.
    return editor_.Accept(zel::S(MinRangeEdit->text()), zel::S(MaxRangeEdit->text()));
}
