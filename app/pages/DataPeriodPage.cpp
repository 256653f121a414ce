#include "app/pages/DataPeriodPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace zel {

namespace {

QDateEdit* MakeDatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    return picker;
}

}  // namespace

DataPeriodPage::DataPeriodPage(QWidget* parent) : Page(PageId::dataPeriodPage, parent) {
    StartPeriodLBL = MakeLabel("StartPeriodLBL", "START_PERIOD");
    DateTimeStartPicker = MakeDatePicker(this, "DateTimeStartPicker");
    EndPeriodLBL = MakeLabel("EndPeriodLBL", "END_PERIOD");
    DateTimeEndPicker = MakeDatePicker(this, "DateTimeEndPicker");
    DataSourceLBL = MakeLabel("DataSourceLBL", "DATA_SOURCE");
    DataSourceLB = new QComboBox(this);
    DataSourceLB->setObjectName("DataSourceLB");
    CreateCSVFileCB = new QCheckBox(this);
    CreateCSVFileCB->setObjectName("CreateCSVFileCB");
    AddCaption(CreateCSVFileCB, "CREATE_CSV_FILE");
    DataFromBackupCB = new QCheckBox(this);
    DataFromBackupCB->setObjectName("DataFromBackupCB");
    AddCaption(DataFromBackupCB, "DATA_FROM_BACKUP_MEMORY");
    SelectPeriodOKBTN = MakeAcceptButton();
    CancelPeriodBTN = MakeCancelButton();
    MainMenuBTN14 = MakeButton("MainMenuBTN14", "MAIN_MENU_BTN");

    StartPeriodLBL->setBuddy(DateTimeStartPicker);
    EndPeriodLBL->setBuddy(DateTimeEndPicker);
    DataSourceLBL->setBuddy(DataSourceLB);

    QFormLayout* form = FieldForm();
    form->addRow(StartPeriodLBL, DateTimeStartPicker);
    form->addRow(EndPeriodLBL, DateTimeEndPicker);
    form->addRow(DataSourceLBL, DataSourceLB);
    form->addRow(CreateCSVFileCB);
    form->addRow(DataFromBackupCB);
    DataSourceLB->setMinimumWidth(240);

    LayOutFields(form, {SelectPeriodOKBTN, CancelPeriodBTN, MainMenuBTN14});
    ChainTabOrder({DateTimeStartPicker, DateTimeEndPicker, DataSourceLB, CreateCSVFileCB,
                   DataFromBackupCB, SelectPeriodOKBTN, CancelPeriodBTN, MainMenuBTN14});
}

}  // namespace zel
