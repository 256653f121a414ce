/*
 * Builds two link pages. The first lets the user choose between direct and remote communication.
 * The second holds a substation list with edit, delete, OK, Cancel and main-menu buttons. The list
 * page is filled through ShowStations and reports the user's pick as its current row. The caller
 * edits one row's number in place through SetNumberOfRow, and decides through OfferEditNumber and
 * OfferDelete which side buttons appear.
 */
#include "app/pages/LinkPages.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/KeyValueList.h"

namespace zel {

SelectModemPage::SelectModemPage(QWidget* parent) : Page(PageId::selectModemPage, parent) {
    using P = SelectModemPage;
    UseDirectCommunicationBTN =
        MakeButton("UseDirectCommunicationBTN", "USE_DIRECT_COMM_BTN", &P::DirectRequested);
    UseRemoteCommunicationBTN =
        MakeButton("UseRemoteCommunicationBTN", "USE_REMOTE_COMM_BTN", &P::RemoteRequested);
    SelectModemCancelBTN = MakeCancelButton();
    MainMenuBTN2 = MakeButton("MainMenuBTN2", kMainMenuKey, &P::MainMenuRequested);
    LayOutMenu({UseDirectCommunicationBTN, UseRemoteCommunicationBTN},
               {SelectModemCancelBTN, MainMenuBTN2});
    // MakeCancelButton takes no signal, so this line connects Cancel to BackRequested here,
    // leading back one step.
    connect(SelectModemCancelBTN, &QPushButton::clicked, this, &P::BackRequested);
}

SelectStationPage::SelectStationPage(QWidget* parent) : Page(PageId::selectStationPage, parent) {
    using P = SelectStationPage;
    SelectSubstationLBL = MakeLabel("SelectSubstationLBL", "SELECT_SUBSTATION");
    SubStationsList = new KeyValueList(this);
    SubStationsList->setObjectName("SubStationsList");
    // The column headers are given as keys; the list's own Retranslate, called below, renders them
    // again.
    SubStationsList->SetColumnKeys("SUBSTATION", "REMOTE_NUMBER");
    SelectSubstationLBL->setBuddy(SubStationsList);
    EditRemoteNumberBTN =
        MakeButton("EditRemoteNumberBTN", "EDIT_REMOTE_NUMBER_BTN", &P::EditNumberRequested);
    DeleteSubstationBTN =
        MakeButton("DeleteSubstationBTN", "DELETE_SUBSTATION_BTN", &P::DeleteRequested);
    SelectStationOKBTN = MakeAcceptButton();
    SelectStationCancelBTN = MakeCancelButton();
    MainMenuBTN1 = MakeButton("MainMenuBTN1", kMainMenuKey, &P::MainMenuRequested);

    // The list with its own buttons beside it; the way on and back in the bottom row.
    auto* side = new QVBoxLayout;
    side->addWidget(EditRemoteNumberBTN);
    side->addWidget(DeleteSubstationBTN);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    middle->addWidget(SubStationsList, 1);
    middle->addLayout(side);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(6);
    page->addWidget(SelectSubstationLBL);
    page->addLayout(middle, 1);
    page->addLayout(BottomRow({SelectStationOKBTN, SelectStationCancelBTN, MainMenuBTN1}));
    ChainTabOrder({SubStationsList, EditRemoteNumberBTN, DeleteSubstationBTN, SelectStationOKBTN,
                   SelectStationCancelBTN, MainMenuBTN1});
    connect(SelectStationOKBTN, &QPushButton::clicked, this, &P::StationChosen);
    connect(SelectStationCancelBTN, &QPushButton::clicked, this, &P::BackRequested);
    // OK and activating a row both report a chosen station; neither signal carries the row, which
    // the receiver reads through CurrentRow.
    connect(SubStationsList, &KeyValueList::RowActivated, this, &P::StationChosen);
}

void SelectStationPage::Retranslate() {
    // The base class handles the page's own labels and buttons first, then the list redoes its
    // column headers.
    Page::Retranslate();
    SubStationsList->Retranslate();
}

void SelectStationPage::ShowStations(std::vector<KeyValueRow> rows, int current) {
    SubStationsList->SetRows(std::move(rows));
    // An index out of range, -1 included, takes the else branch and leaves no row selected.
    if (current >= 0 && current < SubStationsList->RowCount()) {
        SubStationsList->selectRow(current);
        SubStationsList->setCurrentIndex(SubStationsList->model()->index(current, 0));
    } else {
        // Only the selection is cleared; CurrentRow reads the current index, which this branch
        // does not set.
        SubStationsList->selectionModel()->clear();
    }
}

int SelectStationPage::CurrentRow() const {
    const QModelIndex index = SubStationsList->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// This method only shows the button; no method here hides it again.
void SelectStationPage::OfferEditNumber() { EditRemoteNumberBTN->show(); }

void SelectStationPage::OfferDelete(bool offered) { DeleteSubstationBTN->setVisible(offered); }

void SelectStationPage::SetNumberOfRow(int row, const std::string& number) {
    // Works on a copy of the rows, so an index out of range returns before the list is touched.
    std::vector<KeyValueRow> rows = SubStationsList->Rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    rows[static_cast<std::size_t>(row)].Value = number;
    SubStationsList->SetRows(std::move(rows));
    // After the rows are replaced, the edited row is made current again so that CurrentRow reports
    // it.
    SubStationsList->setCurrentIndex(SubStationsList->model()->index(row, 0));
}

}  // namespace zel
