/*
 * Lays out the analog input dialog in a four-column grid, fills it from an AnalogSettingsEditor
 * built on the sensor and the output's id, and passes each user action back to that editor.
 * Terminal and mode choices reach the editor only through OnUserChoice, so the dialog's own fills
 * never count as choices, and a terminal choice refills the mode list. Calculate has the editor
 * check the typed range, runs TAnalogParameterRangeForm on the same sensor, and on its OK reloads
 * the editor and shows the new range. OK asks the editor's inverted-range question, then hands the
 * typed range, initial value and calibration flag to its Accept.
 */
#include "dialogs/AnalogSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/AnalogParameterRangeForm.h"
#include "dialogs/ComboBoxes.h"
#include "model/ZelInternalOutput.h"
#include "ui/QtText.h"

// The initialiser list follows the order of the header's declarations, so each label already
// exists when its control is made with it; editor_ comes last and is built from the same context
// and output id kept in mask_ and outputId_.
TAnalogSettingsForm::TAnalogSettingsForm(QWidget* parent, const zel::Seams& seams,
                                         zel::CheckContext context, std::string rowText,
                                         TZelSensor& sensor, const TZelInternalOutput& output)
    : ItemDialog(parent, seams, "ANALOG_SETTINGS_LBL", "ANALOG_SETTINGS_SCR"),
      TerminalLBL(MakeLabel("TerminalLBL", "INPUT")),
      TerminalCB(Make<QComboBox>("TerminalCB", TerminalLBL)),
      ModeLBL(MakeLabel("ModeLBL", "MODE")),
      ModeCB(Make<QComboBox>("ModeCB", ModeLBL)),
      ParameterRangeLBL(MakeLabel("ParameterRangeLBL", "PARAMETER_RANGE")),
      CalculateButton(MakeButton("CalculateButton", "CALCULATE_BTN")),
      MinRangeLBL(MakeLabel("MinRangeLBL", "MIN")),
      MinRangeEdit(Make<QLineEdit>("MinRangeEdit", MinRangeLBL)),
      MaxRangeLBL(MakeLabel("MaxRangeLBL", "MAX")),
      MaxRangeEdit(Make<QLineEdit>("MaxRangeEdit", MaxRangeLBL)),
      AutoCalibrationCB(MakeCheckBox("AutoCalibrationCB", "AUTO_CALIBRATE")),
      InitialValueLBL(MakeLabel("InitialValueLBL", "INITIAL_VALUE")),
      InitialValueEdit(Make<QLineEdit>("InitialValueEdit", InitialValueLBL)),
      mask_(context.Mask),
      rowText_(std::move(rowText)),
      sensor_(sensor),
      outputId_(output.Id),
      editor_(context, sensor, output.Id) {
    // The grid is built before ShowEditor fills and wires the controls; caption, tab chain and
    // translated texts follow once every control exists.
    LayOut();
    ShowEditor();
    SetTitleSuffix(rowText_);
    SetTabChain();
    Retranslate();
}

void TAnalogSettingsForm::LayOut() {
    // The three number edits are kept at least 90 pixels wide, so the stretching columns cannot
    // squeeze them.
    for (QLineEdit* number : {MinRangeEdit, MaxRangeEdit, InitialValueEdit})
        number->setMinimumWidth(90);
    // Labels go in columns 0 and 2 and their controls in 1 and 3; row 3, for example, reads Min
    // label, Min edit, Max label, Max edit.
    auto* grid = new QGridLayout;
    grid->addWidget(TerminalLBL, 0, 0);
    grid->addWidget(TerminalCB, 0, 1, 1, 3);
    grid->addWidget(ModeLBL, 1, 0);
    grid->addWidget(ModeCB, 1, 1, 1, 3);
    // The range caption spans columns 0 to 2, which leaves Calculate alone in the last column.
    grid->addWidget(ParameterRangeLBL, 2, 0, 1, 3);
    grid->addWidget(CalculateButton, 2, 3);
    grid->addWidget(MinRangeLBL, 3, 0);
    grid->addWidget(MinRangeEdit, 3, 1);
    grid->addWidget(MaxRangeLBL, 3, 2);
    grid->addWidget(MaxRangeEdit, 3, 3);
    grid->addWidget(AutoCalibrationCB, 4, 0, 1, 2);
    grid->addWidget(InitialValueLBL, 4, 2);
    grid->addWidget(InitialValueEdit, 4, 3);
    // Only the control columns 1 and 3 take extra width; the label columns keep their natural
    // size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    Body()->addLayout(grid);
    // The stretch below the grid keeps it at the top when the dialog grows.
    Body()->addStretch(1);
}

void TAnalogSettingsForm::ShowEditor() {
    zel::FillCombo(*TerminalCB, editor_.Terminal);
    // The mode label is passed in, so it hides together with the mode list when the editor's state
    // says the list is not shown.
    zel::FillCombo(*ModeCB, editor_.Mode, ModeLBL);
    // A terminal choice goes through TerminalCBChange because the mode list depends on it; a mode
    // choice goes straight to the editor.
    zel::OnUserChoice(*TerminalCB, this, [this] { TerminalCBChange(); });
    zel::OnUserChoice(*ModeCB, this, [this] { editor_.ChooseMode(ModeCB->currentIndex()); });
    connect(CalculateButton, &QPushButton::clicked, this,
            &TAnalogSettingsForm::CalculateButtonClick);
    connect(AutoCalibrationCB, &QCheckBox::clicked, this,
            &TAnalogSettingsForm::AutoCalibrationCBClick);

    ShowRange();
    // The initial value is set before the calibration state is applied, so the click handler below
    // can clear it again.
    InitialValueEdit->setText(zel::Q(editor_.InitialText));
    AutoCalibrationCB->setChecked(editor_.AutoCalibration);
    // A fixed range disables the range edits, Calculate and auto-calibration but still shows them.
    for (QWidget* widget :
         {static_cast<QWidget*>(MinRangeEdit), static_cast<QWidget*>(MaxRangeEdit),
          static_cast<QWidget*>(CalculateButton), static_cast<QWidget*>(AutoCalibrationCB)})
        widget->setEnabled(!editor_.RangeFixed);
    // Called by hand because setChecked does not emit `clicked`; with the box unchecked, this
    // empties the initial value shown above and disables it.
    AutoCalibrationCBClick();
    for (QWidget* widget :
         {static_cast<QWidget*>(InitialValueLBL), static_cast<QWidget*>(InitialValueEdit),
          static_cast<QWidget*>(AutoCalibrationCB)})
        widget->setHidden(!editor_.CalibrationShown);
}

// Copies the editor's range texts into the edits, overwriting whatever the user typed; this runs
// both at start and after a calculation.
void TAnalogSettingsForm::ShowRange() {
    MinRangeEdit->setText(zel::Q(editor_.MinText));
    MaxRangeEdit->setText(zel::Q(editor_.MaxText));
}

// The terminal choice goes to the editor first, so that the refill shows the modes the new
// terminal offers; the refill is blocked and is not taken as a mode choice.
void TAnalogSettingsForm::TerminalCBChange() {
    editor_.ChooseTerminal(TerminalCB->currentIndex());
    zel::FillCombo(*ModeCB, editor_.Mode, ModeLBL);
}

// An unchecked box empties the initial value, so TryAccept then hands Accept an empty text for it.
void TAnalogSettingsForm::AutoCalibrationCBClick() {
    const bool on = AutoCalibrationCB->isChecked();
    if (!on) InitialValueEdit->clear();
    InitialValueEdit->setEnabled(on);
    InitialValueLBL->setEnabled(on);
}

// Only the Failed outcome gets a warning box; any other outcome that is not accepted ends the
// click silently.
void TAnalogSettingsForm::CalculateButtonClick() {
    const zel::AcceptResult prepared =
        editor_.PrepareCalculate(zel::S(MinRangeEdit->text()), zel::S(MaxRangeEdit->text()));
    if (prepared.Outcome == zel::AcceptResult::Kind::Failed)
        UiSeams().Boxes->Show(this, zel::Q(prepared.Text), zel::MessageBoxes::Kind::Warning);
    if (!prepared.IsAccepted()) return;
    // The range dialog works on the same sensor and output id, with the mask and row text this
    // dialog was given.
    TAnalogParameterRangeForm range(this, UiSeams(), mask_, rowText_, sensor_, outputId_);
    // On Cancel the typed range is left as it is; on OK the editor is reloaded and its range
    // replaces the typed one.
    if (!UiSeams().Dialogs->Run(range)) return;
    editor_.Reload();
    ShowRange();
}

// The texts are read once, so the question and Accept both judge the same min and max.
zel::AcceptResult TAnalogSettingsForm::TryAccept() {
    const std::string min = zel::S(MinRangeEdit->text());
    const std::string max = zel::S(MaxRangeEdit->text());
    // Inverted scaling may be meant: a newly typed inverted range is kept once the user says so.
    if (!Confirmed(editor_.InvertedRangeQuestion(min, max))) return zel::AcceptResult::Refused();
    // The initial value text is empty whenever auto-calibration is off, because the click handler
    // clears it.
    return editor_.Accept(min, max, zel::S(InitialValueEdit->text()),
                          AutoCalibrationCB->isChecked());
}
