#pragma once
// TSensorForm: edits one sensor in place: the terminal, mode, baud rate and bus address of its
// input, and its parameters. For a few sensors of a few device types it also offers to read
// the sensor's parameters from the device: that button accepts as OK does and tells the
// caller through its flag. Return presses OK.

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/SensorInputEditor.h"

class QComboBox;
class QLabel;
class QPushButton;
class TZelSensor;

namespace zel {
class KeyValueList;
}

class TSensorForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the sensor belongs to, its device mask and the
    // program-definition catalogue. `readSensorParameters` (may be null) becomes true when the
    // dialog was accepted through the sensor-parameter button; the caller sets it false before.
    TSensorForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                TZelSensor& sensor, bool* readSensorParameters);

protected:
    zel::AcceptResult TryAccept() override;

private:
    void TerminalCBChange();
    void ModeCBChange();
    void SensorParamsClick();

    QLabel* TerminalLBL;
    QComboBox* TerminalCB;
    QLabel* ModeLBL;
    QComboBox* ModeCB;
    QLabel* BaudRateLBL;
    QComboBox* BaudRateCB;
    QLabel* AddressLBL;
    QComboBox* AddressCB;
    zel::KeyValueList* ParametersList;
    QPushButton* SensorParams;

    // Four label-over-list columns in one row, the parameters below.
    void LayOut();
    // Shows what the editor holds and hands the user's choices to it.
    void ShowEditor();

    void ShowModes();
    void ShowAddress();

    zel::SensorInputEditor editor_;
    bool* readSensorParameters_;
};
