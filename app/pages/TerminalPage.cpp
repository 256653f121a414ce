#include "app/pages/TerminalPage.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/TerminalWidget.h"

namespace zel {

TerminalPage::TerminalPage(QWidget* parent) : Page(PageId::terminalPage, parent) {
    TerminalWND = new TerminalWidget(this);
    TerminalCancelBTN = MakeCancelButton();
    MainMenuTerminalBTN = MakeButton("MainMenuTerminalBTN", "MAIN_MENU_BTN");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addWidget(TerminalWND, 1);
    page->addLayout(BottomRow({TerminalCancelBTN, MainMenuTerminalBTN}));
    ChainTabOrder({TerminalWND, TerminalCancelBTN, MainMenuTerminalBTN});
}

}  // namespace zel
