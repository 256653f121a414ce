/*
 * Edits the port number of one substation in a single line edit and writes the text back into the
 * station on OK, unchecked.
 */
#include "dialogs/SubStationForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/ZelSubStation.h"
#include "platform/MessageText.h"
#include "ui/QtText.h"

namespace {
// Used both by the base constructor and by Retranslate, which adds the station's name to the
// translated title.
constexpr const char* kTitleKey = "EDIT_REMOTE_NUMBER_LBL";
}  // namespace

TSubStationForm::TSubStationForm(TZelSubStation& station, QWidget* parent)
    : ZelDialog(kTitleKey, "EDIT_PHONE_SCR", parent), station_(station) {
    setObjectName("SubStationForm");
    PortLBL = MakeLabel("PortLBL", "PHONE_NBR_OR_URL_PORT");
    PortNbrEdit = Make<QLineEdit>("PortNbrEdit", PortLBL);
    PortNbrEdit->setText(zel::Q(station_.PortNbr));
    PortNbrEdit->setMinimumWidth(260);

    auto* form = new QFormLayout;
    form->addRow(PortLBL, PortNbrEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(MakeOkCancelRow());
    setTabOrder(PortNbrEdit, OKBTN());
    setTabOrder(OKBTN(), CancelBTN());
    setTabOrder(CancelBTN(), HelpBTN());
    Retranslate();
    PortNbrEdit->setFocus();
}

void TSubStationForm::Retranslate() {
    ZelDialog::Retranslate();
    // Set after the base's Retranslate, so this title, with the name, is the one left after a
    // language switch.
    setWindowTitle(zel::Q(zel::Text(kTitleKey) + ": " + station_.Name));
}

bool TSubStationForm::AcceptEdits() {
    // Stored as typed, with no trimming or check; returning true lets OK close the dialog every
    // time.
    station_.PortNbr = zel::S(PortNbrEdit->text());
    return true;
}
