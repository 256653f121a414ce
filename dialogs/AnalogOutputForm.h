#pragma once
// TAnalogOutputForm: the terminal an analog output drives and its parameter range (the
// values at the lower and upper end of the analog signal), written into the output in place.

#include <string>

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/AnalogOutputEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TZelActuator;
class TZelActuatorOutput;

class TAnalogOutputForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the output belongs to, its device mask and the catalogue, which
    // the output's check runs against; `rowText`: the output's row in the list, shown in the
    // caption; `actuator`: the analog actuator the output belongs to.
    TAnalogOutputForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                      std::string rowText, TZelActuatorOutput& output,
                      const TZelActuator& actuator);

protected:
    zel::AcceptResult TryAccept() override;

private:
    QLabel* OutputLBL;
    QComboBox* TerminalCB;
    QLabel* ParameterRangeLBL;
    QLabel* MinRangeLBL;
    QLineEdit* MinRangeEdit;
    QLabel* MaxRangeLBL;
    QLineEdit* MaxRangeEdit;

    zel::AnalogOutputEditor editor_;
};
