/*
 * Edits one tag's alarm through a zel::AlarmEditor. Every control starts without a caption. LayOut
 * gathers the ten check boxes, six edits and six labels into arrays, and ShowEditor copies each
 * caption, value, enabled state and shown state from the editor into them. TryAccept copies ticks
 * and texts back and returns the editor's Accept. The arrays tie widgets to editor entries by
 * position, so their order must follow the editor's indices.
 */
#include "dialogs/AlarmForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "ui/QtText.h"

using zel::AlarmEditor;

TAlarmForm::TAlarmForm(QWidget* parent, const zel::Seams& seams, zel::EditContext context,
                       std::string rowText, bool isSensor, TZelXmlNode& item,
                       TZelInternalOutput& output, zel::AlarmConditions conditions)
    : ItemDialog(parent, seams, "ALARM_LBL", "ALARM_SETTINGS_SCR"),
      AlarmPulsLowLowCB(MakeCheckBox("AlarmPulsLowLowCB", zel::NoCaptionKey)),
      AlarmPulsLowCB(MakeCheckBox("AlarmPulsLowCB", zel::NoCaptionKey)),
      AlarmPulsHighCB(MakeCheckBox("AlarmPulsHighCB", zel::NoCaptionKey)),
      AlarmPulsHighHighCB(MakeCheckBox("AlarmPulsHighHighCB", zel::NoCaptionKey)),
      LowLowLBL(MakeLabel("LowLowLBL", zel::NoCaptionKey)),
      LowLowEdit(Make<QLineEdit>("LowLowEdit", LowLowLBL)),
      LowLBL(MakeLabel("LowLBL", zel::NoCaptionKey)),
      LowEdit(Make<QLineEdit>("LowEdit", LowLBL)),
      HighLBL(MakeLabel("HighLBL", zel::NoCaptionKey)),
      HighEdit(Make<QLineEdit>("HighEdit", HighLBL)),
      HighHighLBL(MakeLabel("HighHighLBL", zel::NoCaptionKey)),
      HighHighEdit(Make<QLineEdit>("HighHighEdit", HighHighLBL)),
      AlarmLogCB(MakeCheckBox("AlarmLogCB", zel::NoCaptionKey)),
      AlarmSMSCB(MakeCheckBox("AlarmSMSCB", zel::NoCaptionKey)),
      AlarmDelayLBL(MakeLabel("AlarmDelayLBL", zel::NoCaptionKey)),
      AlarmDelayEdit(Make<QLineEdit>("AlarmDelayEdit", AlarmDelayLBL)),
      AlarmFastCB(MakeCheckBox("AlarmFastCB", zel::NoCaptionKey)),
      HysteresisLB(MakeLabel("HysteresisLB", zel::NoCaptionKey)),
      HysteresisEdit(Make<QLineEdit>("HysteresisEdit", HysteresisLB)),
      AlarmLogQCB(MakeCheckBox("AlarmLogQCB", zel::NoCaptionKey)),
      AlarmBoundaryCB(MakeCheckBox("AlarmBoundaryCB", zel::NoCaptionKey)),
      AlarmDigitalCB(MakeCheckBox("AlarmDigitalCB", zel::NoCaptionKey)),
      editor_(context, item, isSensor, output, conditions) {
    // LayOut fills the arrays that ShowEditor indexes, so it must run first.
    LayOut();
    ShowEditor();
    SetTitleSuffix(std::move(rowText));
    SetTabChain();
    Retranslate();
}

void TAlarmForm::LayOut() {
    // Positions in these lists are the editor's indices: ShowEditor and TryAccept pair them with
    // Boxes and Edits by index.
    boxes_ = {AlarmPulsLowLowCB, AlarmPulsLowCB, AlarmPulsHighCB, AlarmPulsHighHighCB,
              AlarmLogCB,        AlarmSMSCB,     AlarmFastCB,     AlarmLogQCB,
              AlarmBoundaryCB,   AlarmDigitalCB};
    edits_ = {LowLowEdit, LowEdit, HighEdit, HighHighEdit, AlarmDelayEdit, HysteresisEdit};
    labels_ = {LowLowLBL, LowLBL, HighLBL, HighHighLBL, AlarmDelayLBL, HysteresisLB};

    // Four columns: the boxes of the limits over their edits, then the logging, SMS, delay
    // (or fast alarm) and hysteresis row, then family 2's fourth row.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    for (int column = 0; column < 4; ++column) {
        grid->setColumnMinimumWidth(column, 160);
        grid->setColumnStretch(column, 1);
    }
    grid->addWidget(AlarmPulsLowLowCB, 0, 0);
    grid->addWidget(AlarmPulsLowCB, 0, 1);
    grid->addWidget(AlarmPulsHighCB, 0, 2);
    grid->addWidget(AlarmPulsHighHighCB, 0, 3);
    // The editor's indices double as grid columns, so the limit edits sit under their boxes in
    // columns 0 to 3 only while LowLow to HighHigh are 0 to 3.
    for (int edit :
         {AlarmEditor::LowLow, AlarmEditor::Low, AlarmEditor::High, AlarmEditor::HighHigh}) {
        grid->addWidget(labels_[edit], 1, edit);
        grid->addWidget(edits_[edit], 2, edit);
    }
    // Row 3 stays empty as an 8-pixel gap.
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(AlarmDelayLBL, 4, 2);
    grid->addWidget(HysteresisLB, 4, 3);
    grid->addWidget(AlarmLogCB, 5, 0);
    grid->addWidget(AlarmSMSCB, 5, 1);
    grid->addWidget(AlarmDelayEdit, 5, 2);
    // The fast-alarm box shares cell 5,2 with the delay edit; ShowEditor hides whichever one the
    // editor marks as not shown.
    grid->addWidget(AlarmFastCB, 5, 2);
    grid->addWidget(HysteresisEdit, 5, 3);
    grid->addWidget(AlarmLogQCB, 6, 0);
    grid->addWidget(AlarmBoundaryCB, 6, 1);
    grid->addWidget(AlarmDigitalCB, 6, 2);
    Body()->addLayout(grid);
    // The stretch below the grid keeps the grid at the top.
    Body()->addStretch(1);
}

void TAlarmForm::ShowEditor() {
    for (int box = 0; box < AlarmEditor::BoxCount; ++box) {
        const AlarmEditor::BoxView& view = editor_.Boxes[box];
        // Captions are set here from the editor, because the boxes were created with none.
        AddCaption(boxes_[box], view.CaptionKey);
        boxes_[box]->setChecked(view.Checked);
        boxes_[box]->setEnabled(view.State.Enabled);
        boxes_[box]->setHidden(!view.State.Shown);
    }
    for (int edit = 0; edit < AlarmEditor::EditCount; ++edit) {
        const AlarmEditor::EditView& view = editor_.Edits[edit];
        AddCaption(labels_[edit], view.CaptionKey);
        edits_[edit]->setText(zel::Q(view.Text));
        // A label is enabled and shown exactly as its edit is.
        for (QWidget* widget :
             {static_cast<QWidget*>(labels_[edit]), static_cast<QWidget*>(edits_[edit])}) {
            widget->setEnabled(view.State.Enabled);
            widget->setHidden(!view.State.Shown);
        }
    }
    // The delay and the fast alarm share a place: the delay belongs to every family but 2.
    AlarmFastCB->setHidden(!editor_.Boxes[AlarmEditor::Fast].State.Shown);
}

zel::AcceptResult TAlarmForm::TryAccept() {
    // Every tick and text is copied back, including those of hidden and disabled controls, which
    // still hold what ShowEditor put there.
    for (int box = 0; box < AlarmEditor::BoxCount; ++box)
        editor_.Boxes[box].Checked = boxes_[box]->isChecked();
    for (int edit = 0; edit < AlarmEditor::EditCount; ++edit)
        editor_.Edits[edit].Text = zel::S(edits_[edit]->text());
    return editor_.Accept();
}
