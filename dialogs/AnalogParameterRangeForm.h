#pragma once
// TAnalogParameterRangeForm: two parameter values and the analog values measured for them;
// OK sets the analog input's range to the line through both points.

#include <string>

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/AnalogInputEditor.h"

class QLabel;
class QLineEdit;
class TZelDeviceMask;
class TZelSensor;

class TAnalogParameterRangeForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `mask`: the device mask of the sensor's configuration; `rowText`: as the settings
    // dialog's, whose caption this dialog repeats.
    TAnalogParameterRangeForm(QWidget* parent, const zel::Seams& seams, const TZelDeviceMask* mask,
                              std::string rowText, TZelSensor& sensor, const std::string& outputId);

protected:
    zel::AcceptResult TryAccept() override;

private:
    QLabel* ParameterValueLBL;
    QLabel* AnalogValueLBL;
    QLabel* MinParameterLBL;
    QLineEdit* MinParameterEdit;
    QLabel* MinModeLBL;
    QLineEdit* MinAnalogEdit;
    QLabel* UnitLBL1;
    QLabel* MaxParameterLBL;
    QLineEdit* MaxParameterEdit;
    QLabel* MaxModeLBL;
    QLineEdit* MaxAnalogEdit;
    QLabel* UnitLBL2;

    zel::AnalogRangeEditor editor_;
};
