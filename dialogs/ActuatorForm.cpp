/*
 * Edits one data output through a zel::DataOutputEditor that holds the values being edited. LayOut
 * places the widgets, and ShowEditor fills them from the editor and wires each choice back into
 * it. Combo choices reach the editor as soon as the user makes them, and a combo whose list
 * depends on that choice is refilled from the editor right after. The code text reaches the editor
 * only in TryAccept.
 */
#include "dialogs/ActuatorForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ComboBoxes.h"
#include "dialogs/DeviceTextEdit.h"
#include "dialogs/ItemLists.h"
#include "dialogs/KeyValueList.h"
#include "model/ZelActuator.h"
#include "ui/QtText.h"

// Each control is handed its label, so that label must already be built. Members initialise in the
// header's declaration order, where every label comes before its control and editor_ comes last.
TActuatorForm::TActuatorForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                             TZelActuator& dataOutput)
    : ItemDialog(parent, seams, "DATA_OUTPUT_LBL", "ADV_ACTUATOR_SCR"),
      NormalRateLBL(MakeLabel("NormalRateLBL", "NORMAL_INTERVAL")),
      NormalRateCB(Make<QComboBox>("NormalRateCB", NormalRateLBL)),
      NormalRateTimeCB(Make<QComboBox>("NormalRateTimeCB")),
      AlarmRateLBL(MakeLabel("AlarmRateLBL", "ALARM_INTERVAL")),
      AlarmRateCB(Make<QComboBox>("AlarmRateCB", AlarmRateLBL)),
      AlarmRateTimeCB(Make<QComboBox>("AlarmRateTimeCB")),
      TerminalLBL(MakeLabel("TerminalLBL", "OUTPUT")),
      TerminalCB(Make<QComboBox>("TerminalCB", TerminalLBL)),
      ModeLBL(MakeLabel("ModeLBL", "MODE")),
      ModeCB(Make<QComboBox>("ModeCB", ModeLBL)),
      BaudRateLBL(MakeLabel("BaudRateLBL", "BAUDRATE")),
      BaudRateCB(Make<QComboBox>("BaudRateCB", BaudRateLBL)),
      CodeLBL(MakeLabel("CodeLBL", "CODE")),
      CodeEdit(Make<QLineEdit>("CodeEdit", CodeLBL)),
      InputsList(Make<zel::KeyValueList>("InputsList")),
      AddAllInputsBTN(MakeButton("AddAllInputsBTN", "ADD_ALL_PARAMETERS_BTN")),
      AddInputBTN(MakeButton("AddInputBTN", "ADD_PARAMETER_BTN")),
      RemoveInputBTN(MakeButton("RemoveInputBTN", "REMOVE_PARAMETER_BTN")),
      ParametersList(Make<zel::KeyValueList>("ParametersList")),
      editor_(context, dataOutput) {
    // LayOut must run before ShowEditor, because ShowEditor may add a closing stretch to Body()
    // that belongs below the lists.
    LayOut();
    ShowEditor();
    SetTitleSuffix(dataOutput.Name);
    SetTabChain();
    Retranslate();
}

void TActuatorForm::LayOut() {
    // Rates: label, rate and unit for the normal rate at the left, the alarm rate at the right.
    auto* rates = new QHBoxLayout;
    // Both rates get the same row: a rate at least 80 pixels wide, a unit at least 100 and 16
    // pixels of space after each group. A final stretch keeps both groups at the left.
    for (auto [label, rate, unit] : {std::tuple{NormalRateLBL, NormalRateCB, NormalRateTimeCB},
                                     std::tuple{AlarmRateLBL, AlarmRateCB, AlarmRateTimeCB}}) {
        rate->setMinimumWidth(80);
        unit->setMinimumWidth(100);
        rates->addWidget(label);
        rates->addWidget(rate);
        rates->addWidget(unit);
        rates->addSpacing(16);
    }
    rates->addStretch(1);
    Body()->addLayout(rates);

    // The output: four label-over-control columns.
    auto* output = new QGridLayout;
    int column = 0;
    // The first pair names its types so the braced list has one element type, which CodeEdit, a
    // line edit among combos, converts to. Stretch 1 on every column shares spare width equally.
    for (auto [label, control] : {std::pair<QLabel*, QWidget*>{TerminalLBL, TerminalCB},
                                  {ModeLBL, ModeCB},
                                  {BaudRateLBL, BaudRateCB},
                                  {CodeLBL, CodeEdit}}) {
        control->setMinimumWidth(137);
        output->addWidget(label, 0, column);
        output->addWidget(control, 1, column);
        output->setColumnStretch(column, 1);
        ++column;
    }
    Body()->addLayout(output);

    InputsList->SetColumnKeys("INPUTS", "PARAMETERS");
    InputsList->setMinimumSize(593, 121);
    Body()->addWidget(InputsList, 1);
    AddList(InputsList);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {AddAllInputsBTN, AddInputBTN, RemoveInputBTN})
        buttons->addWidget(button);
    buttons->addStretch(1);
    Body()->addLayout(buttons);

    ParametersList->SetColumnKeys("ATTRIBUTES", "VALUE");
    ParametersList->setMinimumSize(593, 121);
    Body()->addWidget(ParametersList, 1);
    AddList(ParametersList);
}

void TActuatorForm::ShowEditor() {
    // Rates.
    ShowRates(editor_.NormalRate, *NormalRateTimeCB, *NormalRateCB);
    ShowRates(editor_.AlarmRate, *AlarmRateTimeCB, *AlarmRateCB);
    NormalRateLBL->setHidden(!editor_.NormalRateShown);
    AlarmRateLBL->setHidden(!editor_.AlarmRateShown);
    // The new unit goes to the editor first. ShowRates then refills both the unit and the rate
    // combo from it, so the rate list shown is whatever the editor now holds for that unit.
    zel::OnUserChoice(*NormalRateTimeCB, this, [this] {
        editor_.NormalRate.ChooseUnit(NormalRateTimeCB->currentIndex());
        ShowRates(editor_.NormalRate, *NormalRateTimeCB, *NormalRateCB);
    });
    zel::OnUserChoice(*AlarmRateTimeCB, this, [this] {
        editor_.AlarmRate.ChooseUnit(AlarmRateTimeCB->currentIndex());
        ShowRates(editor_.AlarmRate, *AlarmRateTimeCB, *AlarmRateCB);
    });
    zel::OnUserChoice(*NormalRateCB, this,
                      [this] { editor_.NormalRate.ChooseRate(NormalRateCB->currentIndex()); });
    zel::OnUserChoice(*AlarmRateCB, this,
                      [this] { editor_.AlarmRate.ChooseRate(AlarmRateCB->currentIndex()); });

    // The output.
    zel::FillCombo(*TerminalCB, editor_.Terminal, TerminalLBL);
    zel::FillCombo(*ModeCB, editor_.Mode, ModeLBL);
    zel::FillCombo(*BaudRateCB, editor_.BaudRate, BaudRateLBL);
    // The mode combo is refilled after ChooseTerminal, so the modes offered follow the new
    // terminal. The baud rate combo is left as it was.
    zel::OnUserChoice(*TerminalCB, this, [this] {
        editor_.ChooseTerminal(TerminalCB->currentIndex());
        zel::FillCombo(*ModeCB, editor_.Mode, ModeLBL);
    });
    zel::OnUserChoice(*ModeCB, this, [this] { editor_.ChooseMode(ModeCB->currentIndex()); });
    zel::OnUserChoice(*BaudRateCB, this,
                      [this] { editor_.ChooseBaudRate(BaudRateCB->currentIndex()); });
    // OutputRowShown covers terminal, mode and baud rate only; the code label and edit follow
    // CodeShown below. The casts give the braced list a single element type.
    if (!editor_.OutputRowShown)
        for (QWidget* widget :
             {static_cast<QWidget*>(TerminalLBL), static_cast<QWidget*>(TerminalCB),
              static_cast<QWidget*>(ModeLBL), static_cast<QWidget*>(ModeCB),
              static_cast<QWidget*>(BaudRateLBL), static_cast<QWidget*>(BaudRateCB)})
            widget->hide();
    zel::LimitToDeviceText(*CodeEdit, editor_.CodeSize);
    CodeEdit->setText(zel::Q(editor_.CodeText));
    CodeEdit->setHidden(!editor_.CodeShown);
    CodeLBL->setHidden(!editor_.CodeShown);

    // Inputs and parameters.
    zel::ShowInputList(*this, *InputsList, editor_.Inputs);
    InputsList->setHidden(!editor_.InputsShown);
    for (QPushButton* button : {AddAllInputsBTN, AddInputBTN, RemoveInputBTN}) {
        button->setHidden(!editor_.InputButtonsShown);
    }
    connect(AddAllInputsBTN, &QPushButton::clicked, this, &TActuatorForm::AddAllInputsBTNClick);
    connect(AddInputBTN, &QPushButton::clicked, this, &TActuatorForm::AddInputBTNClick);
    connect(RemoveInputBTN, &QPushButton::clicked, this, &TActuatorForm::RemoveInputBTNClick);
    // Parameters may be null, and then the list stays unfilled; its visibility still comes from
    // ParametersShown().
    if (editor_.Parameters) zel::ShowParameterList(*this, *ParametersList, *editor_.Parameters);
    ParametersList->setHidden(!editor_.ParametersShown());
    // With both lists hidden, nothing else takes the spare height, so a stretch keeps the rows
    // above at the top.
    if (!editor_.InputsShown && !editor_.ParametersShown()) Body()->addStretch(1);
}

// Refills the unit combo, then the rate combo, from one RateEditor. It runs when the dialog opens,
// after a new unit and after TryAccept.
void TActuatorForm::ShowRates(const zel::RateEditor& rate, QComboBox& unit, QComboBox& rates) {
    zel::FillCombo(unit, rate.Unit);
    zel::FillCombo(rates, rate.Rate);
}

void TActuatorForm::AddAllInputsBTNClick() {
    editor_.Inputs.AddAllInputs();
    InputsList->SetRows(editor_.Inputs.Rows());
}

void TActuatorForm::AddInputBTNClick() {
    // AddInput gives the new row's index, or a negative value when no input was added; in that
    // case the list is left untouched.
    const int row = editor_.Inputs.AddInput();
    if (row < 0) return;
    InputsList->SetRows(editor_.Inputs.Rows());
    InputsList->selectRow(row);
    zel::InputsListDblClick(*this, *InputsList, editor_.Inputs, row);
}

void TActuatorForm::RemoveInputBTNClick() {
    // currentIndex().row() is -1 when no row is current and is passed on as it is. The list is
    // reloaded only when RemoveInput returns true.
    if (editor_.Inputs.RemoveInput(InputsList->currentIndex().row()))
        InputsList->SetRows(editor_.Inputs.Rows());
}

zel::AcceptResult TActuatorForm::TryAccept() {
    // The code text is read from the edit only here. The rate combos are redrawn whatever Accept
    // returns, so they show what Accept left in the editor.
    const zel::AcceptResult result = editor_.Accept(zel::S(CodeEdit->text()));
    // A missing rate shows as a cleared choice.
    ShowRates(editor_.NormalRate, *NormalRateTimeCB, *NormalRateCB);
    ShowRates(editor_.AlarmRate, *AlarmRateTimeCB, *AlarmRateCB);
    return result;
}
