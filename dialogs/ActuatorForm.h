#pragma once
// TActuatorForm: edits one data output in place: its normal and alarm rates, the terminal,
// mode, baud rate and code of its output, the inputs whose values it passes on (added and
// removed here when its driver leaves them open) and its parameters.

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/DataOutputEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZelActuator;

namespace zel {
class KeyValueList;
class RateEditor;
}  // namespace zel

class TActuatorForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the data output belongs to, its device mask and the
    // program-definition catalogue.
    TActuatorForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                  TZelActuator& dataOutput);

protected:
    zel::AcceptResult TryAccept() override;

private:
    void AddAllInputsBTNClick();
    void AddInputBTNClick();
    void RemoveInputBTNClick();

    QLabel* NormalRateLBL;
    QComboBox* NormalRateCB;
    QComboBox* NormalRateTimeCB;
    QLabel* AlarmRateLBL;
    QComboBox* AlarmRateCB;
    QComboBox* AlarmRateTimeCB;
    QLabel* TerminalLBL;
    QComboBox* TerminalCB;
    QLabel* ModeLBL;
    QComboBox* ModeCB;
    QLabel* BaudRateLBL;
    QComboBox* BaudRateCB;
    QLabel* CodeLBL;
    QLineEdit* CodeEdit;
    zel::KeyValueList* InputsList;
    QPushButton* AddAllInputsBTN;
    QPushButton* AddInputBTN;
    QPushButton* RemoveInputBTN;
    zel::KeyValueList* ParametersList;

    // The rates in a row, the output in four columns, the inputs and their buttons, the
    // parameters.
    void LayOut();
    // Shows what the editor holds and hands the user's choices to it.
    void ShowEditor();

    void ShowRates(const zel::RateEditor& rate, QComboBox& unit, QComboBox& rates);

    zel::DataOutputEditor editor_;
};
