/*
 * Builds the tag page and the actual-value page. TagPage puts a TagTable above accept and cancel
 * buttons and passes each cell activation on as TagActivated. ActualPage puts a connect toggle and
 * a status label above an ActualValueTable and reports its two button clicks through signals.
 * Neither page holds rows of its own: ShowRows hands them to the table, ResetModels empties the
 * table while keeping its column setup, and Retranslate refreshes the captions of the page and
 * then the table headers.
 */
#include "app/pages/TagPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

#include "app/pages/TagTables.h"

namespace zel {

// TagList is created in the initializer list, so it already exists when the body names it, lays it
// out and chains the tab order.
TagPage::TagPage(QWidget* parent) : Page(PageId::tagPage, parent), TagList(new TagTable(this)) {
    TagList->setObjectName("TagList");
    QPushButton* const ok = MakeAcceptButton();
    QPushButton* const cancel = MakeCancelButton();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(10);
    page->addWidget(TagList, 1);
    page->addLayout(BottomRow({ok, cancel}));
    ChainTabOrder({TagList, ok, cancel});
    // GridView turns the view's activated index into a row and a column, and this signal-to-signal
    // link sends them on unchanged as TagActivated.
    connect(TagList, &GridView::CellActivated, this, &TagPage::TagActivated);
}

// Read through the model, so the result is whatever the last SetRows stored: empty after
// ResetModels.
const std::vector<TagRow>& TagPage::Rows() const { return TagList->Model()->Rows(); }

void TagPage::ShowRows(std::vector<TagRow> rows, const TagColumnSetup& columns) {
    TagList->SetRows(std::move(rows), columns);
}

void TagPage::ResetModels() {
    // The rows go empty while the model's current setup is passed back in, so hidden columns and
    // caption keys stay as they were.
    TagList->SetRows({}, TagList->Model()->Setup());
    // Another document starts at the left edge.
    TagList->horizontalScrollBar()->setValue(0);
}

void TagPage::Retranslate() {
    Page::Retranslate();
    // The model only emits headerDataChanged, which makes the view read every caption again
    // through KeyText in the current language.
    TagList->Model()->Retranslate();
}

ActualPage::ActualPage(QWidget* parent)
    : Page(PageId::actualPage, parent), ActualValueList(new ActualValueTable(this)) {
    ActualValueList->setObjectName("ActualValueList");
    ActualValuesConnectToggleBTN = new QPushButton(this);
    ActualValuesConnectToggleBTN->setObjectName("ActualValuesConnectToggleBTN");
    ActualValuesStatusLBL = new QLabel(this);
    ActualValuesStatusLBL->setObjectName("ActualValuesStatusLBL");
    MainMenuActualValuesBTN = MakeButton("MainMenuActualValuesBTN", "MAIN_MENU_BTN");
    CancelActualBTN = MakeCancelButton();
    // Gives the toggle and the label their disconnected captions before any link exists, so
    // neither starts blank.
    ShowConnected(false);

    auto* top = new QHBoxLayout;
    top->addWidget(ActualValuesConnectToggleBTN);
    top->addWidget(ActualValuesStatusLBL, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(10);
    page->addLayout(top);
    page->addWidget(ActualValueList, 1);
    page->addLayout(BottomRow({MainMenuActualValuesBTN, CancelActualBTN}));
    ChainTabOrder(
        {ActualValuesConnectToggleBTN, ActualValueList, MainMenuActualValuesBTN, CancelActualBTN});
    connect(ActualValuesConnectToggleBTN, &QPushButton::clicked, this,
            &ActualPage::ConnectToggleRequested);
    connect(MainMenuActualValuesBTN, &QPushButton::clicked, this, &ActualPage::MainMenuRequested);
}

void ActualPage::ShowRows(std::vector<ActualValueRow> rows, const TagColumnSetup& columns) {
    ActualValueList->SetRows(std::move(rows), columns);
}

// The model treats an already empty table with an unchanged setup as an in-place update with
// nothing to change; otherwise it resets to zero rows.
void ActualPage::ResetModels() { ActualValueList->SetRows({}, ActualValueList->Model()->Setup()); }

void ActualPage::Retranslate() {
    Page::Retranslate();
    ActualValueList->Model()->Retranslate();
}

void ActualPage::ShowConnected(bool connected) {
    // The same flag picks both the toggle caption and the status caption, so the two always agree.
    SetCaption(ActualValuesConnectToggleBTN, connected ? "DISCONNECT_BTN" : "CONNECT_BTN");
    SetCaption(ActualValuesStatusLBL,
               connected ? "CONNECTED_STATUS_LBL" : "DISCONNECTED_STATUS_LBL");
}

}  // namespace zel
