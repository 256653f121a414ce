#pragma once
// TAlarmForm: sets the alarm of one tag (an output of a sensor or calculation): its four
// limits, hysteresis, delay and alarm modes. The alarm is found or made as the dialog opens
// and removed by OK when no mode is ticked; the caller's snapshot undoes every change on
// Cancel.

#include <array>
#include <string>

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/AlarmEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TZelInternalOutput;
class TZelXmlNode;

class TAlarmForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the tag belongs to, its device mask and the catalogue, which the
    // alarm's check runs against; `rowText`: the tag's text in the caption; `conditions`: whether
    // the configuration can store logged data and whether SMS alarms may be set, as the window
    // knows them.
    TAlarmForm(QWidget* parent, const zel::Seams& seams, zel::EditContext context,
               std::string rowText, bool isSensor, TZelXmlNode& item, TZelInternalOutput& output,
               zel::AlarmConditions conditions);

protected:
    zel::AcceptResult TryAccept() override;

private:
    QCheckBox* AlarmPulsLowLowCB;
    QCheckBox* AlarmPulsLowCB;
    QCheckBox* AlarmPulsHighCB;
    QCheckBox* AlarmPulsHighHighCB;
    QLabel* LowLowLBL;
    QLineEdit* LowLowEdit;
    QLabel* LowLBL;
    QLineEdit* LowEdit;
    QLabel* HighLBL;
    QLineEdit* HighEdit;
    QLabel* HighHighLBL;
    QLineEdit* HighHighEdit;
    QCheckBox* AlarmLogCB;
    QCheckBox* AlarmSMSCB;
    QLabel* AlarmDelayLBL;
    QLineEdit* AlarmDelayEdit;
    QCheckBox* AlarmFastCB;
    QLabel* HysteresisLB;
    QLineEdit* HysteresisEdit;
    QCheckBox* AlarmLogQCB;
    QCheckBox* AlarmBoundaryCB;
    QCheckBox* AlarmDigitalCB;

    // Four columns: the limits, then logging, SMS, delay and hysteresis.
    void LayOut();
    // Shows what the editor holds: captions, values and which controls apply.
    void ShowEditor();

    zel::AlarmEditor editor_;
    std::array<QCheckBox*, zel::AlarmEditor::BoxCount> boxes_{};
    std::array<QLineEdit*, zel::AlarmEditor::EditCount> edits_{};
    std::array<QLabel*, zel::AlarmEditor::EditCount> labels_{};
};
