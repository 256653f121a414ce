#pragma once
// dataPeriodPage: the time window, data source and options of a logged-data download.

#include "app/pages/Page.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace zel {

class DataPeriodPage : public Page {
    Q_OBJECT
public:
    explicit DataPeriodPage(QWidget* parent = nullptr);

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
