/*
 * Sets an analog input's range from two parameter values and the analog values measured for them,
 * through a zel::AnalogRangeEditor. The constructor fills the four edits and both unit labels from
 * the editor. TryAccept runs Calculate on the four texts, asks the editor's inverted-range
 * question, and calls Store only when both pass.
 */
#include "dialogs/AnalogParameterRangeForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "ui/QtText.h"

TAnalogParameterRangeForm::TAnalogParameterRangeForm(QWidget* parent, const zel::Seams& seams,
                                                     const TZelDeviceMask* mask,
                                                     std::string rowText, TZelSensor& sensor,
                                                     const std::string& outputId)
    : ItemDialog(parent, seams, "ANALOG_SETTINGS_LBL", "ANALOG_SETTINGS_SCR"),
      ParameterValueLBL(MakeLabel("ParameterValueLBL", "PARAMETER_VALUE")),
      AnalogValueLBL(MakeLabel("AnalogValueLBL", "ANALOG_VALUE")),
      MinParameterLBL(MakeLabel("MinParameterLBL", "MIN")),
      MinParameterEdit(Make<QLineEdit>("MinParameterEdit", MinParameterLBL)),
      MinModeLBL(MakeLabel("MinModeLBL", zel::NoCaptionKey)),
      MinAnalogEdit(Make<QLineEdit>("MinAnalogEdit")),
      UnitLBL1(MakeLabel("UnitLBL1", zel::NoCaptionKey)),
      MaxParameterLBL(MakeLabel("MaxParameterLBL", "MAX")),
      MaxParameterEdit(Make<QLineEdit>("MaxParameterEdit", MaxParameterLBL)),
      MaxModeLBL(MakeLabel("MaxModeLBL", zel::NoCaptionKey)),
      MaxAnalogEdit(Make<QLineEdit>("MaxAnalogEdit")),
      UnitLBL2(MakeLabel("UnitLBL2", zel::NoCaptionKey)),
      editor_(mask, sensor, outputId) {
    // The two middle labels were made without a caption key and show a fixed "=" between the
    // parameter and the analog value.
    for (QLabel* equals : {MinModeLBL, MaxModeLBL}) equals->setText(QStringLiteral("="));

    // Two rows "name: parameter = analog unit" under their column heads.
    auto* grid = new QGridLayout;
    grid->addWidget(ParameterValueLBL, 0, 1);
    grid->addWidget(AnalogValueLBL, 0, 3);
    grid->addWidget(MinParameterLBL, 1, 0);
    grid->addWidget(MinParameterEdit, 1, 1);
    grid->addWidget(MinModeLBL, 1, 2);
    grid->addWidget(MinAnalogEdit, 1, 3);
    grid->addWidget(UnitLBL1, 1, 4);
    grid->addWidget(MaxParameterLBL, 2, 0);
    grid->addWidget(MaxParameterEdit, 2, 1);
    grid->addWidget(MaxModeLBL, 2, 2);
    grid->addWidget(MaxAnalogEdit, 2, 3);
    grid->addWidget(UnitLBL2, 2, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    Body()->addLayout(grid);
    Body()->addStretch(1);

    MinParameterEdit->setText(zel::Q(editor_.MinParameterText));
    MaxParameterEdit->setText(zel::Q(editor_.MaxParameterText));
    MinAnalogEdit->setText(zel::Q(editor_.MinAnalogText));
    MaxAnalogEdit->setText(zel::Q(editor_.MaxAnalogText));
    // Both rows show the same unit, taken from the editor's Mode().
    UnitLBL1->setText(zel::Q(editor_.Mode().Unit));
    UnitLBL2->setText(zel::Q(editor_.Mode().Unit));

    SetTitleSuffix(std::move(rowText));
    SetTabChain();
    Retranslate();
}

zel::AcceptResult TAnalogParameterRangeForm::TryAccept() {
    zel::AcceptResult result =
        editor_.Calculate(zel::S(MinParameterEdit->text()), zel::S(MaxParameterEdit->text()),
                          zel::S(MinAnalogEdit->text()), zel::S(MaxAnalogEdit->text()));
    // A refused calculation returns before the question is asked.
    if (!result.IsAccepted()) return result;
    // Inverted scaling may be meant: kept once the user says so.
    if (!Confirmed(editor_.InvertedRangeQuestion())) return zel::AcceptResult::Refused();
    editor_.Store();
    return result;
}
