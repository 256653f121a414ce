#pragma once
// dataPeriodPage: the time window, data source and options of a logged-data download. OK and
// Cancel are the page's accept and cancel (Page::OkPressed, Page::CancelPressed).

#include <chrono>

#include "app/logic/rules/DownloadPeriod.h"
#include "app/pages/Page.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace zel {

// What the page holds when OK is pressed: a hidden list reads as source 0, a hidden box as
// not ticked.
struct PeriodChoice {
    std::chrono::year_month_day Start;
    std::chrono::year_month_day End;
    int Source = 0;
    bool CreateCsv = false;
    bool FromBackup = false;
};

class DataPeriodPage : public Page {
    Q_OBJECT
public:
    explicit DataPeriodPage(QWidget* parent = nullptr);

    // The family's sources (the first chosen) and which of the list and the boxes are shown.
    void ShowSources(const DataSourceChoice& choice);
    // The window's ends and which of them the user may change.
    void ShowWindow(const DownloadWindow& window);
    void ShowCsvBox(bool shown);
    // The source id of the list's current entry; 0 without one.
    int ChosenSource() const;
    PeriodChoice Choice() const;

signals:
    // The user chose another entry of the source list.
    void SourceChosen();
    void MainMenuRequested();

private:
    QLabel* StartPeriodLBL;
    QDateEdit* DateTimeStartPicker;
    QLabel* EndPeriodLBL;
    QDateEdit* DateTimeEndPicker;
    QLabel* DataSourceLBL;
    QComboBox* DataSourceLB;  // item data: the source id
    QCheckBox* CreateCSVFileCB;
    QCheckBox* DataFromBackupCB;
    QPushButton* SelectPeriodOKBTN;
    QPushButton* CancelPeriodBTN;
    QPushButton* MainMenuBTN14;
};

}  // namespace zel
