/*
 * Builds the last step of choosing a link: a port list on the left, the baud-rate and family
 * combos on the right, and OK, Cancel and Main Menu below. The window fills the combos, offers or
 * hides each field, and then reads the choices back. The Asks queries report the shown or hidden
 * state the window set, so they are meaningful only after the Show, Hide and Offer calls. OK and
 * an activated port both emit PortChosen. A family the user picks emits FamilyChosen, while
 * selections made by the program do not.
 */
#include "app/pages/SelectPortPage.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/pages/ComboFill.h"
#include "ui/QtText.h"

namespace zel {

namespace {
// Shared by the port list and both combos, so the two columns have the same width.
constexpr int kFieldWidth = 300;
constexpr int kListHeight = 200;
}  // namespace

SelectPortPage::SelectPortPage(QWidget* parent) : Page(PageId::selectPortPage, parent) {
    SelectComPortLBL = MakeLabel("SelectComPortLBL", "SELECT_COM_PORT");
    ComPortLB = new QListWidget(this);
    ComPortLB->setObjectName("ComPortLB");
    // With sorting on, rows appear by name, not in the order OfferPorts receives them.
    ComPortLB->setSortingEnabled(true);
    ComPortLB->setFixedSize(kFieldWidth, kListHeight);
    BaudRateLBL = MakeLabel("BaudRateLBL", "BAUDRATE");
    BaudRateCB = new QComboBox(this);
    BaudRateCB->setObjectName("BaudRateCB");
    CommunicationProtocolLBL = MakeLabel("CommunicationProtocolLBL", "COMMUNICATION_PROTOCOL");
    CommunicationProtocolCB = new QComboBox(this);
    CommunicationProtocolCB->setObjectName("CommunicationProtocolCB");
    for (QComboBox* combo : {BaudRateCB, CommunicationProtocolCB})
        combo->setFixedWidth(kFieldWidth);
    SelectComPortLBL->setBuddy(ComPortLB);
    BaudRateLBL->setBuddy(BaudRateCB);
    CommunicationProtocolLBL->setBuddy(CommunicationProtocolCB);
    QPushButton* const ok = MakeAcceptButton();
    QPushButton* const cancel = MakeCancelButton();
    QPushButton* const mainMenu =
        MakeButton("MainMenuBTN3", "MAIN_MENU_BTN", &SelectPortPage::MainMenuRequested);

    // The port list on the left; the baud rate and the family stacked on the right, each
    // label over its field, whichever of them a link shows.
    auto* ports = new QVBoxLayout;
    ports->setSpacing(6);
    ports->addWidget(SelectComPortLBL);
    ports->addWidget(ComPortLB);
    ports->addStretch(1);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(6);
    choices->addWidget(BaudRateLBL);
    choices->addWidget(BaudRateCB);
    choices->addSpacing(18);
    choices->addWidget(CommunicationProtocolLBL);
    choices->addWidget(CommunicationProtocolCB);
    choices->addStretch(1);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(16);
    fields->addLayout(ports);
    fields->addLayout(choices);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(fields);
    centre->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 28, 16, 16);
    page->addLayout(centre, 1);
    page->addLayout(BottomRow({ok, cancel, mainMenu}));
    // The labels are left out, and focus follows the visual order: the list, then the right
    // column, then the buttons.
    ChainTabOrder({ComPortLB, BaudRateCB, CommunicationProtocolCB, ok, cancel, mainMenu});
    using P = SelectPortPage;
    connect(ok, &QPushButton::clicked, this, &P::PortChosen);
    connect(cancel, &QPushButton::clicked, this, &P::BackRequested);
    connect(ComPortLB, &QListWidget::itemActivated, this, &P::PortChosen);
    // activated fires only on the user's choice, so the selections that FillFamilies and Preset
    // make never raise FamilyChosen.
    connect(CommunicationProtocolCB, &QComboBox::activated, this, &P::FamilyChosen);
}

void SelectPortPage::FillBaudRates(const std::vector<CatalogueChoice>& rates) {
    FillCombo(*BaudRateCB, rates, [](const CatalogueChoice& rate) { return Q(rate.Id); });
}

void SelectPortPage::FillFamilies() {
    FillCombo(*CommunicationProtocolCB, FamilyChoices(),
              [](const FamilyChoice& family) { return family.Family; });
    // The blocker keeps every signal of the combo quiet while the first family is selected.
    const QSignalBlocker quiet(CommunicationProtocolCB);
    CommunicationProtocolCB->setCurrentIndex(0);
}

void SelectPortPage::Preset(const LinkPreset& preset) {
    {
        const QSignalBlocker quiet(CommunicationProtocolCB);
        CommunicationProtocolCB->setCurrentIndex(preset.FamilyIndex);
    }
    SelectComboText(*BaudRateCB, Q(preset.BaudText));
}

int SelectPortPage::SelectedFamily() const {
    // No selection (-1) maps to 0. Otherwise the result is the entry's item data, the family
    // value, not its position in the combo.
    return CommunicationProtocolCB->currentIndex() < 0
               ? 0
               : CommunicationProtocolCB->currentData().toInt();
}

void SelectPortPage::SelectBaudRate(std::string_view text) {
    SelectComboText(*BaudRateCB, Q(text));
}

void SelectPortPage::OfferPorts(std::string_view titleKey, const std::vector<std::string>& names,
                                const std::string& remembered) {
    SetCaption(SelectComPortLBL, titleKey);
    SelectComPortLBL->show();
    ComPortLB->show();
    // Cleared on every offer, so a second offer replaces the entries instead of adding to them.
    ComPortLB->clear();
    for (const std::string& name : names) ComPortLB->addItem(Q(name));
    // A single entry is selected even if the remembered name differs. For example, names {"COM3"}
    // with remembered "COM1" selects COM3.
    if (ComPortLB->count() == 1) {
        ComPortLB->setCurrentRow(0);
        return;
    }
    // Only an exact, non-empty match is preselected; otherwise this leaves nothing selected for
    // the user to confirm.
    const QList<QListWidgetItem*> found = ComPortLB->findItems(Q(remembered), Qt::MatchExactly);
    if (!remembered.empty() && !found.isEmpty()) ComPortLB->setCurrentItem(found.front());
}

void SelectPortPage::ClearPorts() { ComPortLB->clear(); }

void SelectPortPage::HidePorts() {
    SelectComPortLBL->hide();
    ComPortLB->hide();
}

void SelectPortPage::ShowBaudRate(bool shown) {
    BaudRateLBL->setVisible(shown);
    BaudRateCB->setVisible(shown);
}

void SelectPortPage::ShowFamilyChoice(bool shown) {
    CommunicationProtocolLBL->setVisible(shown);
    CommunicationProtocolCB->setVisible(shown);
}

// isHidden reflects the explicit show or hide calls above, whether or not the page itself is on
// screen.
bool SelectPortPage::AsksPort() const { return !ComPortLB->isHidden(); }

bool SelectPortPage::AsksBaudRate() const { return !BaudRateCB->isHidden(); }

bool SelectPortPage::AsksFamily() const { return !CommunicationProtocolCB->isHidden(); }

std::optional<std::string> SelectPortPage::ChosenPort() const {
    const QListWidgetItem* chosen = ComPortLB->currentItem();
    // A current item may exist without being selected, so both conditions are checked before a
    // port counts as chosen.
    if (chosen == nullptr || !chosen->isSelected()) return std::nullopt;
    return S(chosen->text());
}

// This is -1 when no rate is selected, for example after SelectBaudRate with a name the list
// lacks.
int SelectPortPage::BaudRateIndex() const { return BaudRateCB->currentIndex(); }

// Empty when nothing is selected.
std::string SelectPortPage::BaudRateText() const { return S(BaudRateCB->currentText()); }

}  // namespace zel
