/*
 * Shows a SensorInputEditor in four lists and a parameter table and feeds each user choice back to
 * it. A terminal choice refills the modes and the address, and a mode choice refills the address
 * and may move the baud rate. Signal blockers keep these refills from being taken as further
 * choices. OK hands the address to the editor, and the sensor-parameter button runs the same check
 * before it accepts.
 */
#include "dialogs/SensorForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ComboBoxes.h"
#include "dialogs/ItemLists.h"
#include "dialogs/KeyValueList.h"
#include "model/ZelSensor.h"
#include "ui/QtText.h"

TSensorForm::TSensorForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                         TZelSensor& sensor, bool* readSensorParameters)
    : ItemDialog(parent, seams, "SENSOR_LBL", "ADV_SENSOR_SCR"),
      TerminalLBL(MakeLabel("TerminalLBL", "INPUT")),
      TerminalCB(Make<QComboBox>("TerminalCB", TerminalLBL)),
      ModeLBL(MakeLabel("ModeLBL", "MODE")),
      ModeCB(Make<QComboBox>("ModeCB", ModeLBL)),
      BaudRateLBL(MakeLabel("BaudRateLBL", "BAUDRATE")),
      BaudRateCB(Make<QComboBox>("BaudRateCB", BaudRateLBL)),
      AddressLBL(MakeLabel("AddressLBL", "PROTOCOL_ADDRESS")),
      AddressCB(Make<QComboBox>("AddressCB", AddressLBL)),
      ParametersList(Make<zel::KeyValueList>("ParametersList")),
      SensorParams(MakeButton("SensorParams", "GET_SENSOR_PARAMETERS")),
      editor_(context, sensor),
      readSensorParameters_(readSensorParameters) {
    // LayOut comes first: ShowEditor may add a stretch to the body after the parameter list, which
    // must already be in it.
    LayOut();
    ShowEditor();
    SetTitleSuffix(sensor.Name);
    SetTabChain();
    Retranslate();
}

void TSensorForm::LayOut() {
    // Four label-over-list columns in one row, the parameters below.
    auto* row = new QGridLayout;
    int column = 0;
    for (auto [label, box] :
         {std::pair{TerminalLBL, TerminalCB}, std::pair{ModeLBL, ModeCB},
          std::pair{BaudRateLBL, BaudRateCB}, std::pair{AddressLBL, AddressCB}}) {
        // Every column gets the same stretch, so the four lists share the row's width equally,
        // none narrower than 137.
        box->setMinimumWidth(137);
        row->addWidget(label, 0, column);
        row->addWidget(box, 1, column);
        row->setColumnStretch(column, 1);
        ++column;
    }
    Body()->addLayout(row);
    ParametersList->SetColumnKeys("ATTRIBUTES", "VALUE");
    ParametersList->setMinimumSize(593, 121);
    Body()->addWidget(ParametersList, 1);
    AddList(ParametersList);

    AddLeftButton(SensorParams);
    SensorParams->setHidden(!editor_.OffersSensorParameters());
    connect(SensorParams, &QPushButton::clicked, this, &TSensorForm::SensorParamsClick);
}

void TSensorForm::ShowEditor() {
    zel::FillCombo(*TerminalCB, editor_.Terminal, TerminalLBL);
    zel::FillCombo(*BaudRateCB, editor_.BaudRate, BaudRateLBL);
    ShowModes();
    zel::OnUserChoice(*TerminalCB, this, [this] { TerminalCBChange(); });
    zel::OnUserChoice(*ModeCB, this, [this] { ModeCBChange(); });
    zel::OnUserChoice(*BaudRateCB, this,
                      [this] { editor_.ChooseBaudRate(BaudRateCB->currentIndex()); });
    // The lists stay filled when the editor hides the input row; only all eight labels and lists
    // are hidden.
    if (!editor_.InputRowShown) {
        for (QWidget* widget :
             {static_cast<QWidget*>(TerminalLBL), static_cast<QWidget*>(TerminalCB),
              static_cast<QWidget*>(ModeLBL), static_cast<QWidget*>(ModeCB),
              static_cast<QWidget*>(BaudRateLBL), static_cast<QWidget*>(BaudRateCB),
              static_cast<QWidget*>(AddressLBL), static_cast<QWidget*>(AddressCB)})
            widget->hide();
    }

    // The table is filled only when the editor has parameters; whether it is shown is asked of the
    // editor separately.
    if (editor_.Parameters) zel::ShowParameterList(*this, *ParametersList, *editor_.Parameters);
    ParametersList->setHidden(!editor_.ParametersShown());
    // The stretch takes the room the hidden table leaves, keeping the controls at the top.
    if (!editor_.ParametersShown()) Body()->addStretch(1);
}

void TSensorForm::ShowModes() {
    zel::FillCombo(*ModeCB, editor_.Mode, ModeLBL);
    ShowAddress();
}

void TSensorForm::ShowAddress() {
    const zel::AddressChoices& address = editor_.Address;
    {
        // Blocked while the editability, items and text change, so these refills send no signals
        // from the address list.
        const QSignalBlocker blocker(AddressCB);
        AddressCB->setEditable(address.Editable);
        zel::FillCombo(*AddressCB, address.List);
        if (address.Editable) AddressCB->setEditText(zel::Q(address.Text));
    }
    zel::ApplyControlState(*AddressCB, editor_.AddressState, AddressLBL);
    // The baud rate may follow the mode (an SDI-12 bus).
    const QSignalBlocker blocker(BaudRateCB);
    // -1 clears the list when the editor holds no baud rate; blocked, so setting it does not call
    // ChooseBaudRate back.
    BaudRateCB->setCurrentIndex(editor_.BaudRate.HasSelection() ? editor_.BaudRate.Selected : -1);
}

void TSensorForm::TerminalCBChange() {
    // The editor is told first; ShowModes then refills the mode list and the address from its new
    // state.
    editor_.ChooseTerminal(TerminalCB->currentIndex());
    ShowModes();
}

void TSensorForm::ModeCBChange() {
    editor_.ChooseMode(ModeCB->currentIndex());
    ShowAddress();
}

zel::AcceptResult TSensorForm::TryAccept() {
    // Only a fixed list reports its index; Accept gets the shown text in either case, which for an
    // editable list is what was typed.
    if (!editor_.Address.Editable) editor_.ChooseAddress(AddressCB->currentIndex());
    return editor_.Accept(zel::S(AddressCB->currentText()));
}

void TSensorForm::SensorParamsClick() {
    // The same check as OK runs first; when it fails, the flag stays as the caller set it and the
    // dialog stays open.
    if (!OkAccepts()) return;
    // Set before accept() so that the flag already holds when the dialog ends.
    if (readSensorParameters_ != nullptr) *readSensorParameters_ = true;
    accept();
}
