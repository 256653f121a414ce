#pragma once
// TAnalogSettingsForm: edits the analog input behind one analog value of a sensor: terminal,
// mode, parameter range, and the initial value with auto-calibration (not on family 2).
// Calculate derives the range from two measured points in TAnalogParameterRangeForm. Both
// write into the sensor input in place (the caller's snapshot undoes a cancelled edit).

#include <string>

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/AnalogInputEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZelDeviceMask;
class TZelInternalOutput;
class TZelSensor;

class TAnalogSettingsForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the sensor belongs to, its device mask and the catalogue, which
    // the input's check runs against; `rowText`: the value's row in the list, shown in the caption.
    TAnalogSettingsForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                        std::string rowText, TZelSensor& sensor, const TZelInternalOutput& output);

protected:
    zel::AcceptResult TryAccept() override;

private:
    void TerminalCBChange();
    void AutoCalibrationCBClick();
    void CalculateButtonClick();

    QLabel* TerminalLBL;
    QComboBox* TerminalCB;
    QLabel* ModeLBL;
    QComboBox* ModeCB;
    QLabel* ParameterRangeLBL;
    QPushButton* CalculateButton;
    QLabel* MinRangeLBL;
    QLineEdit* MinRangeEdit;
    QLabel* MaxRangeLBL;
    QLineEdit* MaxRangeEdit;
    QCheckBox* AutoCalibrationCB;
    QLabel* InitialValueLBL;
    QLineEdit* InitialValueEdit;

    // Terminal and mode, the range with its calculation, calibration.
    void LayOut();
    // Shows what the editor holds and hands the user's choices to it.
    void ShowEditor();

    void ShowRange();

    const TZelDeviceMask* mask_;
    std::string rowText_;
    TZelSensor& sensor_;
    std::string outputId_;
    zel::AnalogSettingsEditor editor_;
};
