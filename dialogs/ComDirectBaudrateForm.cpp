/*
 * Builds a two-row form whose mode and baud rate lists come from DirectLinkChoices for the mask,
 * catalogue and port. On OK, ChosenIds maps the chosen entries to catalogue ids. mode_ and baud_
 * refer to the caller's ints and are written only when both ids are found.
 */
#include "dialogs/ComDirectBaudrateForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ComboBoxes.h"

TComDirectBaudrateForm::TComDirectBaudrateForm(int& mode, int& baud, const TZelDeviceMask* mask,
                                               const TZelProgramXml* catalogue,
                                               const std::string& port, QWidget* parent)
    : ZelDialog("COMMUNICATION_SETTINGS", "COM_DIRECT_BAUDRATE_SCR", parent),
      mode_(mode),
      baud_(baud),
      choices_(zel::DirectLinkChoices(mask, catalogue, port)) {
    setObjectName("ComDirectBaudrateForm");
    ModeLBL = MakeLabel("ModeLBL", "MODE");
    ModeCB = Make<QComboBox>("ModeCB", ModeLBL);
    BaudRateLBL = MakeLabel("BaudRateLBL", "BAUDRATE");
    BaudRateCB = Make<QComboBox>("BaudRateCB", BaudRateLBL);
    // Both lists are filled with their signals blocked and show exactly the entry that choices_
    // marks as chosen.
    zel::FillCombo(*ModeCB, choices_.Modes);
    zel::FillCombo(*BaudRateCB, choices_.BaudRates);
    ModeCB->setMinimumWidth(200);

    auto* form = new QFormLayout;
    form->addRow(ModeLBL, ModeCB);
    form->addRow(BaudRateLBL, BaudRateCB);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(MakeOkCancelRow());
    // Tab order runs mode, baud rate, OK, Cancel, Help.
    setTabOrder(ModeCB, BaudRateCB);
    setTabOrder(BaudRateCB, OKBTN());
    setTabOrder(OKBTN(), CancelBTN());
    setTabOrder(CancelBTN(), HelpBTN());
    Retranslate();
    // Focus starts on the mode list.
    ModeCB->setFocus();
}

bool TComDirectBaudrateForm::AcceptEdits() {
    // The indices are written back into choices_ so that ChosenIds can map them; an empty list
    // reports -1 here.
    choices_.Modes.Selected = ModeCB->currentIndex();
    choices_.BaudRates.Selected = BaudRateCB->currentIndex();
    const std::optional<zel::DirectLinkIds> ids = zel::ChosenIds(choices_);
    if (!ids) return false;  // the dialog stays open without a word; only Cancel leaves
    mode_ = ids->Mode;
    baud_ = ids->Baud;
    return true;
}
