#include "app/pages/SelectPortPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtText.h"
#include "app/pages/ComboFill.h"

namespace zel {

namespace {
constexpr int kFieldWidth = 300;
constexpr int kListHeight = 200;
}  // namespace

SelectPortPage::SelectPortPage(QWidget* parent) : Page(PageId::selectPortPage, parent) {
    SelectComPortLBL = MakeLabel("SelectComPortLBL", "SELECT_COM_PORT");
    ComPortLB = new QListWidget(this);
    ComPortLB->setObjectName("ComPortLB");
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
    SelectPortOKBTN = MakeAcceptButton();
    SelectPortCancelBTN = MakeCancelButton();
    MainMenuBTN3 = MakeButton("MainMenuBTN3", "MAIN_MENU_BTN");

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(16);
    fields->setVerticalSpacing(6);
    fields->addWidget(SelectComPortLBL, 0, 0);
    fields->addWidget(ComPortLB, 1, 0, 3, 1, Qt::AlignTop);
    fields->addWidget(BaudRateLBL, 0, 1);
    fields->addWidget(BaudRateCB, 1, 1);
    fields->addWidget(CommunicationProtocolLBL, 2, 1);
    fields->addWidget(CommunicationProtocolCB, 3, 1);
    fields->setRowStretch(4, 1);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(fields);
    centre->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 28, 16, 16);
    page->addLayout(centre, 1);
    page->addLayout(BottomRow({SelectPortOKBTN, SelectPortCancelBTN, MainMenuBTN3}));
    ChainTabOrder({ComPortLB, BaudRateCB, CommunicationProtocolCB, SelectPortOKBTN,
                   SelectPortCancelBTN, MainMenuBTN3});
}

void SelectPortPage::FillBaudRates(const std::vector<CatalogueChoice>& rates) {
    FillCombo(*BaudRateCB, rates, [](const CatalogueChoice& rate) { return Q(rate.Id); });
}

void SelectPortPage::FillFamilies() {
    FillCombo(*CommunicationProtocolCB, FamilyChoices(),
              [](const FamilyChoice& family) { return family.Family; });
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
    return CommunicationProtocolCB->currentIndex() < 0
               ? 0
               : CommunicationProtocolCB->currentData().toInt();
}

void SelectPortPage::SetPortListKind(std::string_view titleKey) {
    SetCaption(SelectComPortLBL, titleKey);
}

}  // namespace zel
