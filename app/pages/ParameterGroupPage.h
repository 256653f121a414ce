#pragma once
// A configuration page that shows groups of system parameters, each in its own two-column
// list (name and value): the e-mail, dial-in, dial-out, deployment, alarm, time-sync and
// automatic-upgrade pages, the advanced page and the ZEL-6912 page. A page is configured by
// the lists it holds; the rows come from the system-parameter build, and each row keeps the
// path of its parameter so that an edit finds it in the document.

#include <QString>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/pages/Page.h"

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zel {

class KeyValueList;

struct ParameterListSetup {
    ParameterListId List;
    std::string_view TitleKey;  // the title of the name column
};

class ParameterGroupPage : public Page {
    Q_OBJECT
public:
    ParameterGroupPage(PageId id, std::vector<ParameterListSetup> lists, QWidget* parent = nullptr);

    // The rows of this page's lists from the build.
    void ShowLists(const SystemParameterBuild& build);
    void ResetModels() override;
    void Retranslate() override;

    // The rows a list shows; 0 when the list is not on this page.
    int RowCount(ParameterListId list) const;
    // A list of this page shown or hidden, offered for edits or not.
    void ShowList(ParameterListId list, bool shown);
    void EnableList(ParameterListId list, bool enabled);
    // The row behind a list's row; null when there is none.
    const ParameterGroupRow* Row(ParameterListId list, int row) const;
    // Shows `value` in the value cell of one row (after an edit of that parameter alone).
    void SetRowValue(ParameterListId list, int row, std::string value);

signals:
    // A double click, or Enter, on a row.
    void RowActivated(zel::ParameterListId list, int row);

protected:
    // A labelled choice above the lists (a provider, an option board), first in the tab order.
    QComboBox* AddHeaderChoice(QLabel* label, const char* comboName);
    // The page's buttons at the bottom right; pages with more buttons than accept and cancel
    // pass them all.
    void LayOut(std::initializer_list<QWidget*> bottom);
    const std::vector<ParameterListSetup>& Setups() const { return setups_; }

private:
    std::vector<ParameterListSetup> setups_;
    std::array<KeyValueList*, ParameterListCount> lists_{};
    std::array<ParameterGroupRows, ParameterListCount> rows_;
    QVBoxLayout* header_;
    std::vector<QWidget*> headerFields_;
};

// emailPage: the GPRS, e-mail/FTP and TCP settings and the provider whose presets fill them.
// The language switch fills the providers, each entry carrying the provider's id.
class EmailPage : public ParameterGroupPage {
    Q_OBJECT
public:
    explicit EmailPage(QWidget* parent = nullptr);

    // Providers in catalogue order; nothing selected.
    void FillProviders(const std::vector<CatalogueChoice>& providers);
    // The chosen provider's id; empty when none.
    std::string SelectedProvider() const;
    void ClearProvider();

signals:
    // The user chose a provider in the list.
    void ProviderChosen();

private:
    QComboBox* ProviderCB;
};

// advancedPage: the option board and the system configuration and information.
class AdvancedPage : public ParameterGroupPage {
    Q_OBJECT
public:
    explicit AdvancedPage(QWidget* parent = nullptr);

    // Boards of the device mask; `index` selected (-1: none); shown or hidden.
    void FillOptionBoards(const std::vector<CatalogueChoice>& boards, int index, bool visible);
    // The chosen board's entry; none when nothing is chosen.
    std::optional<CatalogueChoice> SelectedOptionBoard() const;

signals:
    // The user chose an option board in the list.
    void OptionBoardChosen();

private:
    QLabel* OptionBoardLBL;
    QComboBox* OptionBoard;
};

// config6912Page: the whole configuration of the ZEL-6912 family in one list.
class Config6912Page : public ParameterGroupPage {
    Q_OBJECT
public:
    explicit Config6912Page(QWidget* parent = nullptr);

signals:
    void MainMenuRequested();
    void PrintRequested();
    void SaveRequested();
};

// One of the plain group pages (dial-in, dial-out, deployment, alarm, time sync, automatic
// upgrade): its list and its OK and Cancel.
class GroupPage final : public ParameterGroupPage {
    Q_OBJECT
public:
    GroupPage(PageId id, QWidget* parent = nullptr);
};

}  // namespace zel
