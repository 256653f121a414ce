#pragma once
// TIDSettingsForm: edits the identification of one tag (an output of a sensor or
// calculation): tag name, code, unit, output id, decimals, factor and offset or boundaries
// where the family has them, the rates of its sensor or averaging calculation, and whether the
// tag is logged. The attributes button opens the output's attributes. Opening already makes
// the tag a member of the "log" data output; the caller's snapshot undoes that on Cancel.

#include <string>

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/IdSettingsEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZelInternalOutput;
class TZelXmlNode;

class TIDSettingsForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the tag belongs to, its device mask
    // and the catalogue, which the checks run against; `rowText`: the tag's text in the caption;
    // `loggingAvailable`: whether the configuration can store logged data, as the window knows it.
    TIDSettingsForm(QWidget* parent, const zel::Seams& seams, zel::EditContext context,
                    std::string rowText, bool isSensor, TZelXmlNode& item,
                    TZelInternalOutput& output, bool loggingAvailable);

protected:
    zel::AcceptResult TryAccept() override;

private:
    void NormalRateTimeCBChange();
    void AlarmRateTimeCBChange();
    void AttributesButtonClick();

    QLabel* TagNameLBL;
    QLineEdit* TagNameEdit;
    QLabel* CodeLBL;
    QLineEdit* CodeEdit;
    QLabel* UnitLBL;
    QLineEdit* UnitEdit;
    QLabel* DecimalsLBL;
    QLineEdit* DecimalsEdit;
    QLabel* IdentifierLBL;
    QLineEdit* IdentifierEdit;
    QLabel* NormalRateLBL;
    QLineEdit* NormalRateEdit;
    QComboBox* NormalRateCB;
    QComboBox* NormalRateTimeCB;
    QLabel* AlarmRateLBL;
    QComboBox* AlarmRateCB;
    QLabel* LowBoundaryLBL;  // the boundaries take the alarm rate's place, in its tab order
    QLineEdit* LowBoundaryEdit;
    QComboBox* AlarmRateTimeCB;
    QLabel* HighBoundaryLBL;
    QLineEdit* HighBoundaryEdit;
    QLabel* ValueFactorLBL;
    QLineEdit* ValueFactorEdit;
    QLabel* ValueOffsetLBL;
    QLineEdit* ValueOffsetEdit;
    QCheckBox* LogParameterCB;
    QPushButton* AttributesButton;

    // Two columns of labels over their controls.
    void LayOut();
    // Shows what the editor holds and hands the user's choices to it.
    void ShowEditor();

    void ShowRates();

    zel::IdSettingsEditor editor_;
    std::string rowText_;
};
