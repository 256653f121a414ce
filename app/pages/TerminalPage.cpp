/*
 * Provides the terminal page. Bytes typed in the TerminalWidget leave as ByteTyped, and received
 * bytes are appended through ShowReceived. Below it sit a combo box of internal ports with Open
 * and Close buttons, then Cancel and Main menu. The window fills the combo with ShowPorts and then
 * drives the button states with OfferOpenForChoice after each choice, ShowPortOpen and
 * ShowPortClosed. Entry 0 is the blank one, so a port counts as chosen only at an index above 0.
 */
#include "app/pages/TerminalPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/TerminalWidget.h"
#include "ui/QtText.h"

namespace zel {

TerminalPage::TerminalPage(QWidget* parent) : Page(PageId::terminalPage, parent) {
    TerminalWND = new TerminalWidget(this);
    // The widget calls this for each byte typed, and the page turns it into a signal for the
    // window to send.
    TerminalWND->SetSender([this](std::uint8_t byte) { emit ByteTyped(byte); });
    InternalComPortCB = new QComboBox(this);
    InternalComPortCB->setObjectName("InternalComPortCB");
    InternalComPortCB->setMaxVisibleItems(12);
    InternalComPortCB->setMinimumContentsLength(24);
    InternalComPortCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    OpenComChannelBTN =
        MakeButton("OpenComChannelBTN", "OPEN_SENSOR_COM_BTN", &TerminalPage::OpenPortRequested);
    CloseComChannelBTN =
        MakeButton("CloseComChannelBTN", "CLOSE_SENSOR_COM_BTN", &TerminalPage::ClosePortRequested);
    TerminalCancelBTN = MakeCancelButton();
    MainMenuTerminalBTN =
        MakeButton("MainMenuTerminalBTN", "MAIN_MENU_BTN", &TerminalPage::MainMenuRequested);
    // activated fires only on a choice made by the user, never on setCurrentIndex, so ShowPorts
    // and ShowPortClosed do not report a choice.
    connect(InternalComPortCB, &QComboBox::activated, this, &TerminalPage::PortChoiceMade);
    // Fills the combo and sets the button states once, before the window supplies the first real
    // list.
    ShowPorts({});

    auto* ports = new QHBoxLayout;
    ports->addWidget(InternalComPortCB);
    ports->addWidget(OpenComChannelBTN);
    ports->addWidget(CloseComChannelBTN);
    ports->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addWidget(TerminalWND, 1);
    page->addLayout(ports);
    page->addLayout(BottomRow({TerminalCancelBTN, MainMenuTerminalBTN}));
    ChainTabOrder({TerminalWND, InternalComPortCB, OpenComChannelBTN, CloseComChannelBTN,
                   TerminalCancelBTN, MainMenuTerminalBTN});
}

void TerminalPage::ShowPorts(const InternalPortList& ports) {
    // Signals of the combo stay blocked while it is cleared and refilled, so the window sees no
    // intermediate index changes.
    const QSignalBlocker quiet(InternalComPortCB);
    InternalComPortCB->clear();
    for (const InternalPortEntry& entry : ports.Entries)
        InternalComPortCB->addItem(Q(entry.Text), Q(entry.Id));
    InternalComPortCB->setCurrentIndex(ports.Selected);
    // Open is enabled only for a preselected real port. For example, Selected 0, the blank entry,
    // leaves it disabled. Close is disabled until ShowPortOpen.
    OpenComChannelBTN->setEnabled(ports.Selected > 0);
    CloseComChannelBTN->setEnabled(false);
}

// Both the blank entry (index 0) and an empty combo (index -1) count as no port chosen.
bool TerminalPage::PortChosen() const { return InternalComPortCB->currentIndex() > 0; }

std::string TerminalPage::ChosenPort() const {
    // With no current item, currentData is an invalid QVariant, which converts to an empty string.
    return S(InternalComPortCB->currentData().toString());
}

void TerminalPage::OfferOpenForChoice() { OpenComChannelBTN->setEnabled(PortChosen()); }

void TerminalPage::ShowPortOpen() {
    CloseComChannelBTN->setEnabled(true);
    OpenComChannelBTN->setEnabled(false);
}

void TerminalPage::ShowPortClosed() {
    // Returns the combo to the blank entry, so Open stays disabled until a new choice calls
    // OfferOpenForChoice.
    InternalComPortCB->setCurrentIndex(0);
    OpenComChannelBTN->setEnabled(false);
    CloseComChannelBTN->setEnabled(false);
}

void TerminalPage::ClearTerminal() { TerminalWND->clear(); }

void TerminalPage::ShowReceived(std::string_view bytes) { TerminalWND->Receive(bytes); }

void TerminalPage::FocusTerminal() { TerminalWND->setFocus(); }

}  // namespace zel
