/*
 * Builds the download-period form: two date pickers, a source list, two option boxes, and the OK,
 * Cancel and main-menu buttons. At its edges it converts between std::chrono dates and QDate. The
 * caller fills the form through ShowSources and ShowWindow, may later show or hide the CSV box
 * alone through ShowCsvBox, and reads the entries back through Choice. Anything hidden counts as
 * unset, so one form serves families that lack some options.
 */
#include "app/pages/DataPeriodPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "ui/QtText.h"

namespace zel {

namespace {

using std::chrono::year_month_day;

QDate ToQDate(year_month_day day) {
    // month() and day() convert only to unsigned, so each is cast to unsigned before the int that
    // QDate takes.
    return QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                 static_cast<int>(static_cast<unsigned>(day.day())));
}

year_month_day FromQDate(const QDate& date) {
    return std::chrono::year{date.year()} / date.month() / date.day();
}

QDateEdit* MakeDatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    // The system locale's short format sets the display, so day, month and year appear in the
    // order the user's settings give.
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

    // Each label's mnemonic moves the focus to the field paired with it.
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
    // activated fires only for a choice the user makes, so ShowSources refilling the list and
    // setting its index does not raise SourceChosen.
    connect(DataSourceLB, &QComboBox::activated, this, &DataPeriodPage::SourceChosen);
    connect(MainMenuBTN14, &QPushButton::clicked, this, &DataPeriodPage::MainMenuRequested);
}

void DataPeriodPage::ShowSources(const DataSourceChoice& choice) {
    DataSourceLB->clear();
    for (const DataSource& source : choice.Sources)
        DataSourceLB->addItem(KeyText(source.Key), source.Id);
    // With no sources, no entry is current, and ChosenSource then turns the empty item data into
    // 0.
    DataSourceLB->setCurrentIndex(choice.Sources.empty() ? -1 : 0);
    DataSourceLB->setHidden(!choice.ListShown);
    DataSourceLBL->setHidden(!choice.ListShown);
    // ShowCsvBox can later change this box on its own, overriding what the choice said.
    CreateCSVFileCB->setHidden(!choice.CsvShown);
    DataFromBackupCB->setHidden(!choice.BackupShown);
}

void DataPeriodPage::ShowWindow(const DownloadWindow& window) {
    DateTimeStartPicker->setDate(ToQDate(window.Start));
    DateTimeStartPicker->setEnabled(window.StartEditable);
    DateTimeEndPicker->setDate(ToQDate(window.End));
    DateTimeEndPicker->setEnabled(window.EndEditable);
}

void DataPeriodPage::ShowCsvBox(bool shown) { CreateCSVFileCB->setHidden(!shown); }

int DataPeriodPage::ChosenSource() const { return DataSourceLB->currentData().toInt(); }

PeriodChoice DataPeriodPage::Choice() const {
    PeriodChoice choice;
    choice.Start = FromQDate(DateTimeStartPicker->date());
    choice.End = FromQDate(DateTimeEndPicker->date());
    // isHidden reads only the widget's own hide flag, so the result does not depend on whether the
    // page itself is on screen, as isVisible would.
    choice.Source = DataSourceLB->isHidden() ? 0 : ChosenSource();
    choice.CreateCsv = !CreateCSVFileCB->isHidden() && CreateCSVFileCB->isChecked();
    choice.FromBackup = !DataFromBackupCB->isHidden() && DataFromBackupCB->isChecked();
    return choice;
}

}  // namespace zel
