#pragma once
// tagPage, the table of every value in use with its identification, logging, rates, alarm
// and range settings, whose cells ask for the dialogs of a tag; and actualPage, the same values
// with the last actual values read from the substation. The rows come from the tag-list build;
// the handlers of their buttons (the dialogs of a tag, the link of the actual values) are the
// window's; both pages keep their widgets and say through their signals what the user asked for.

#include <vector>

#include "app/logic/rows/ParameterLists.h"
#include "app/logic/rows/TagRows.h"
#include "app/pages/Page.h"

class QLabel;
class QPushButton;

namespace zel {

class ActualValueTable;
class TagTable;

class TagPage final : public Page {
    Q_OBJECT
public:
    explicit TagPage(QWidget* parent = nullptr);

    void ShowRows(std::vector<TagRow> rows, const TagColumnSetup& columns);
    void ResetModels() override;
    void Retranslate() override;

    // The rows the table shows, in table order.
    const std::vector<TagRow>& Rows() const;
    int RowCount() const { return static_cast<int>(Rows().size()); }

signals:
    // A double click, or Enter, on a cell of the table.
    void TagActivated(int row, int column);

private:
    TagTable* TagList;
};

class ActualPage final : public Page {
    Q_OBJECT
public:
    explicit ActualPage(QWidget* parent = nullptr);

    // New values: in place when only values, status and log ids changed.
    void ShowRows(std::vector<ActualValueRow> rows, const TagColumnSetup& columns);
    void ResetModels() override;
    void Retranslate() override;
    // The toggle and the status text of a connected or disconnected link.
    void ShowConnected(bool connected);

signals:
    void ConnectToggleRequested();
    void MainMenuRequested();

private:
    QPushButton* ActualValuesConnectToggleBTN;
    QLabel* ActualValuesStatusLBL;
    ActualValueTable* ActualValueList;
    QPushButton* CancelActualBTN;
    QPushButton* MainMenuActualValuesBTN;
};

}  // namespace zel
