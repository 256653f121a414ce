/*
 * Builds pages that show one or more parameter lists. The constructor makes one KeyValueList per
 * setup, stored by list id. Subclasses add header combos with AddHeaderChoice and then call LayOut
 * once, which stacks the header, the lists and the bottom row. ShowLists copies each list's rows
 * from a SystemParameterBuild into rows_ and displays them; Row and SetRowValue read and change
 * that copy, and every change resends the whole list. GroupPage covers the six single-list pages
 * through a table of list setups.
 */
#include "app/pages/ParameterGroupPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

#include "app/pages/ComboFill.h"
#include "dialogs/KeyValueList.h"

namespace zel {

namespace {

using enum ParameterListId;

// The enumerator's underlying value is the slot used in both lists_ and rows_.
std::size_t Index(ParameterListId list) { return static_cast<std::size_t>(list); }

// Builds the displayed rows from each row's key, value and heading, in the same order, so
// displayed row i is rows_ row i.
std::vector<KeyValueRow> Shown(const ParameterGroupRows& rows) {
    std::vector<KeyValueRow> shown;
    shown.reserve(rows.size());
    for (const ParameterGroupRow& row : rows) shown.push_back({row.Key, row.Value, row.Heading});
    return shown;
}

// Every list's second column carries this title; the first takes the setup's TitleKey.
constexpr std::string_view kValueKey = "VALUE";

}  // namespace

ParameterGroupPage::ParameterGroupPage(PageId id, std::vector<ParameterListSetup> lists,
                                       QWidget* parent)
    : Page(id, parent), setups_(std::move(lists)), header_(new QVBoxLayout) {
    for (const ParameterListSetup& setup : setups_) {
        auto* list = new KeyValueList(this);
        list->setObjectName(Q(ParameterListName(setup.List)));
        list->SetColumnKeys(setup.TitleKey, kValueKey);
        connect(list, &KeyValueList::RowActivated, this,
                [this, id = setup.List](int row) { emit RowActivated(id, row); });
        lists_[Index(setup.List)] = list;
    }
}

// Each choice gets its own form, stacked in header_ in call order, and its combo is put at the
// front of the tab order. Choices added after LayOut would miss both, so add them first.
QComboBox* ParameterGroupPage::AddHeaderChoice(QLabel* label, const char* comboName) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(comboName);
    combo->setMinimumWidth(240);
    label->setBuddy(combo);
    QFormLayout* form = FieldForm();
    form->addRow(label, combo);
    header_->addLayout(form);
    headerFields_.push_back(combo);
    return combo;
}

void ParameterGroupPage::LayOut(std::initializer_list<QWidget*> bottom) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(10);
    page->addLayout(header_);
    std::vector<QWidget*> order = headerFields_;
    for (const ParameterListSetup& setup : setups_) {
        // Stretch factor 1 on each list makes them share the spare height equally.
        page->addWidget(lists_[Index(setup.List)], 1);
        order.push_back(lists_[Index(setup.List)]);
    }
    page->addLayout(BottomRow(bottom));
    order.insert(order.end(), bottom.begin(), bottom.end());
    ChainTabOrder(order);
}

void ParameterGroupPage::ShowLists(const SystemParameterBuild& build) {
    for (const ParameterListSetup& setup : setups_) {
        // The copy in rows_ is replaced, not merged, so rows from an earlier build are gone.
        rows_[Index(setup.List)] = build.List(setup.List);
        lists_[Index(setup.List)]->SetRows(Shown(rows_[Index(setup.List)]));
    }
}

void ParameterGroupPage::ResetModels() {
    for (const ParameterListSetup& setup : setups_) {
        rows_[Index(setup.List)].clear();
        lists_[Index(setup.List)]->SetRows({});
    }
}

void ParameterGroupPage::Retranslate() {
    Page::Retranslate();
    for (const ParameterListSetup& setup : setups_) lists_[Index(setup.List)]->Retranslate();
}

int ParameterGroupPage::RowCount(ParameterListId list) const {
    // Reads the widget's count, and 0 when the slot holds no list.
    return lists_[Index(list)] != nullptr ? lists_[Index(list)]->RowCount() : 0;
}

void ParameterGroupPage::ShowList(ParameterListId list, bool shown) {
    if (lists_[Index(list)] != nullptr) lists_[Index(list)]->setVisible(shown);
}

void ParameterGroupPage::EnableList(ParameterListId list, bool enabled) {
    if (lists_[Index(list)] != nullptr) lists_[Index(list)]->setEnabled(enabled);
}

const ParameterGroupRow* ParameterGroupPage::Row(ParameterListId list, int row) const {
    const ParameterGroupRows& rows = rows_[Index(list)];
    // Out-of-range rows, including any row of a list that was never shown, give null. The returned
    // pointer points into rows_, so a later ShowLists or ResetModels replaces what it refers to.
    if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}

void ParameterGroupPage::SetRowValue(ParameterListId list, int row, std::string value) {
    ParameterGroupRows& rows = rows_[Index(list)];
    // A bad row or a missing list is ignored without notice.
    if (row < 0 || row >= static_cast<int>(rows.size()) || lists_[Index(list)] == nullptr) return;
    rows[static_cast<std::size_t>(row)].Value = std::move(value);
    // The whole list is resent: changing row 2 of 10 rebuilds all 10 displayed rows.
    lists_[Index(list)]->SetRows(Shown(rows));
}

EmailPage::EmailPage(QWidget* parent)
    : ParameterGroupPage(PageId::emailPage,
                         {{GPRSSettingsList, "GPRS_SETTINGS"},
                          {EmailFTPSettingsList, "EMAIL_FTP_SETTINGS"},
                          {TCPIPSettingsList, "TCP_SETTINGS"}},
                         parent) {
    ProviderCB =
        AddHeaderChoice(MakeLabel("SelectProviderLBL", "SELECT_PROVIDER_DEFAULTS"), "ProviderCB");
    // The accept and cancel buttons are made after the header choice, so LayOut's tab order runs
    // provider combo, the three lists, OK, cancel.
    QPushButton* const ok = MakeAcceptButton();
    QPushButton* const cancel = MakeCancelButton();
    LayOut({ok, cancel});
    connect(ProviderCB, &QComboBox::activated, this, &EmailPage::ProviderChosen);
}

void EmailPage::FillProviders(const std::vector<CatalogueChoice>& providers) {
    // The lambda supplies each item's data, here the provider's id, which SelectedProvider reads
    // back.
    FillCombo(*ProviderCB, providers,
              [](const CatalogueChoice& provider) { return Q(provider.Id); });
}

std::string EmailPage::SelectedProvider() const {
    // An empty string stands for no provider chosen.
    return ProviderCB->currentIndex() < 0 ? std::string() : S(ProviderCB->currentData().toString());
}

void EmailPage::ClearProvider() {
    const QSignalBlocker quiet(ProviderCB);
    // Index -1 shows no provider, set under the blocker so no signal is emitted.
    ProviderCB->setCurrentIndex(-1);
}

AdvancedPage::AdvancedPage(QWidget* parent)
    : ParameterGroupPage(
          PageId::advancedPage,
          {{SysCfgParameterList, "CONFIGURATION"}, {SysInfoParameterList, "SYSTEM_INFO"}}, parent) {
    OptionBoardLBL = MakeLabel("OptionBoardLBL", "OPTION_BOARD");
    OptionBoard = AddHeaderChoice(OptionBoardLBL, "OptionBoard");
    QPushButton* const ok = MakeAcceptButton();
    QPushButton* const cancel = MakeCancelButton();
    LayOut({ok, cancel});
    connect(OptionBoard, &QComboBox::activated, this, &AdvancedPage::OptionBoardChosen);
}

void AdvancedPage::FillOptionBoards(const std::vector<CatalogueChoice>& boards, int index,
                                    bool visible) {
    FillCombo(*OptionBoard, boards, [](const CatalogueChoice& board) {
        // Each board stores its id and text together, so SelectedOptionBoard can rebuild the
        // choice from the current item alone.
        return QVariantList{Q(board.Id), Q(board.Text)};
    });
    const QSignalBlocker quiet(OptionBoard);
    // The index is set under the blocker so no signal is emitted, and `visible` hides or shows the
    // label together with the combo.
    OptionBoard->setCurrentIndex(index);
    OptionBoardLBL->setVisible(visible);
    OptionBoard->setVisible(visible);
}

std::optional<CatalogueChoice> AdvancedPage::SelectedOptionBoard() const {
    if (OptionBoard->currentIndex() < 0) return std::nullopt;
    const QVariantList data = OptionBoard->currentData().toList();
    // Item data of any other shape yields none rather than a partial choice.
    if (data.size() != 2) return std::nullopt;
    return CatalogueChoice{S(data[1].toString()), S(data[0].toString())};
}

Config6912Page::Config6912Page(QWidget* parent)
    : ParameterGroupPage(PageId::config6912Page, {{SysCfg6912List, "CONFIGURATION"}}, parent) {
    using P = Config6912Page;
    QPushButton* const mainMenu =
        MakeButton("MainMenuConfig6912BTN", "MAIN_MENU_BTN", &P::MainMenuRequested);
    QPushButton* const print =
        MakeButton("PrintConfig6912BTN", "PRINT_CONFIG_BTN", &P::PrintRequested);
    QPushButton* const save =
        MakeButton("SaveConfiguration6912BTN", "SAVE_CONFIGURATION_BTN", &P::SaveRequested);
    QPushButton* const cancel = MakeCancelButton();
    // No accept button exists here, so plain Return presses only a focused button, while the
    // cancel button still answers Escape where the rule allows. The bottom row reads print, save,
    // main menu, cancel.
    LayOut({print, save, mainMenu, cancel});
}

namespace {

struct GroupPageSetup {
    PageId Page;
    ParameterListSetup List;
};

// Each single-list page id with its one list and that list's title key.
constexpr GroupPageSetup kGroupPages[] = {
    {PageId::dialinPage, {DialInSettingsList, "DIAL_IN_SETTINGS"}},
    {PageId::dialoutPage, {DialOutSettingsList, "DIAL_OUT_SETTINGS"}},
    {PageId::deploymentPage, {DeploymentList, "DEPLOYMENT"}},
    {PageId::alarmPage, {AlarmSettingsList, "ALARM_HANDLING"}},
    {PageId::timeSyncPage, {TimeSyncSettingsList, "TIME_SYNC_SETTINGS"}},
    {PageId::autoUpgradePage, {AutoUpgradeSettingsList, "AUTO_UPGRADE_SETTINGS"}},
};

const ParameterListSetup& ListOf(PageId id) {
    for (const GroupPageSetup& setup : kGroupPages)
        if (setup.Page == id) return setup.List;
    // Any id outside the table throws. The throw happens while the base-class arguments are
    // evaluated, before the Page is built.
    throw std::logic_error("not a parameter group page");
}

}  // namespace

GroupPage::GroupPage(PageId id, QWidget* parent) : ParameterGroupPage(id, {ListOf(id)}, parent) {
    QPushButton* ok = MakeAcceptButton();
    QPushButton* cancel = MakeCancelButton();
    LayOut({ok, cancel});
}

}  // namespace zel
