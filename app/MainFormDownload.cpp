// The logged-data download: the dispatcher's branch, the download menu, the period page and
// the download itself.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/DataDownload.h"
#include "app/logic/DownloadPeriod.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSubStation.h"
#include "platform/DateFormat.h"
#include "platform/MessageText.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

using std::chrono::year_month_day;

QDate ToQDate(year_month_day day) {
    return QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                 static_cast<int>(static_cast<unsigned>(day.day())));
}

year_month_day FromQDate(const QDate& date) {
    return std::chrono::year{date.year()} / date.month() / date.day();
}

}  // namespace

void TMainForm::ConnectDownloadAndUpgrade() {
    const auto on = [this](QAbstractButton* button, auto action) {
        connect(button, &QAbstractButton::clicked, this, Guard(action));
    };
    OnIntent(dataPage, &zel::DataMenuPage::DownloadSinceLastRequested,
             [this] { DownloadDataSinceLastBTNClick(); });
    OnIntent(dataPage, &zel::DataMenuPage::DownloadPeriodRequested,
             [this] { SelectDownloadPeriodBTNClick(); });
    OnIntent(dataPage, &zel::DataMenuPage::BackRequested, [this] { CancelDownloadMenuBTNClick(); });
    on(dataPeriodPage->SelectPeriodOKBTN, [this] { SelectPeriodOKBTNClick(); });
    connect(dataPeriodPage->DataSourceLB, &QComboBox::activated, this,
            Guard([this] { DataSourceLBChange(); }));
    OnIntent(savePage, &zel::SavePage::WriteToSubstationRequested,
             [this] { WriteConfigurationToSubstationBTNClick(); });
    SetOperationBranch(omDownloadData, [this] { DownloadBranch(); });
    SetOperationBranch(omWriteConfiguration, [this] { WriteConfigurationToSubstationBTNClick(); });
    SetOperationBranch(omFirmwareUpgrade, [this] { FirmwareBranch(); });
}

year_month_day TMainForm::Today() const {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_->WallNow().time_since_epoch());
    return FromQDate(QDateTime::fromMSecsSinceEpoch(now.count()).date());
}

void TMainForm::DownloadBranch() {
    // The sources of the family; no link is opened yet.
    const zel::DataSourceChoice choice = zel::DataSourcesOf(ConfigXml->DeviceFamily);
    zel::DataPeriodPage& page = *dataPeriodPage;
    page.DataSourceLB->clear();
    for (const zel::DataSource& source : choice.Sources)
        page.DataSourceLB->addItem(zel::KeyText(source.Key), source.Id);
    page.DataSourceLB->setCurrentIndex(choice.Sources.empty() ? -1 : 0);
    page.DataSourceLB->setHidden(!choice.ListShown);
    page.DataSourceLBL->setHidden(!choice.ListShown);
    page.CreateCSVFileCB->setHidden(!choice.CsvShown);
    page.DataFromBackupCB->setHidden(!choice.BackupShown);
    // A direct cable has no remembered substation: no download since the last one.
    if (LinkKind == lkDirectCom) {
        SelectDownloadPeriodBTNClick();
    } else {
        ShowPage(zel::PageId::dataPage);
    }
}

namespace {

void ShowWindow(zel::DataPeriodPage& page, const zel::DownloadWindow& window) {
    page.DateTimeStartPicker->setDate(ToQDate(window.Start));
    page.DateTimeStartPicker->setEnabled(window.StartEditable);
    page.DateTimeEndPicker->setDate(ToQDate(window.End));
    page.DateTimeEndPicker->setEnabled(window.EndEditable);
}

}  // namespace

void TMainForm::DownloadDataSinceLastBTNClick() {
    const std::string last = CurrentSubStation ? CurrentSubStation->LastDownload : std::string();
    const zel::DownloadWindow window = zel::SinceLastWindow(last, Today(), zel::ShortDateFormat());
    ShowWindow(*dataPeriodPage, window);
    downloadSinceLast_ = window.SinceLast;
    ShowPage(zel::PageId::dataPeriodPage);
}

void TMainForm::SelectDownloadPeriodBTNClick() {
    const zel::DownloadWindow window = zel::ByHandWindow(Today());
    ShowWindow(*dataPeriodPage, window);
    downloadSinceLast_ = window.SinceLast;
    ShowPage(zel::PageId::dataPeriodPage);
}

void TMainForm::CancelDownloadMenuBTNClick() {
    // Back to the link choice: the substation list when the station fixed the family.
    LinkChoiceReturn();
}

void TMainForm::DataSourceLBChange() {
    const zel::DataPeriodPage& page = *dataPeriodPage;
    const int source = page.DataSourceLB->currentData().toInt();
    page.CreateCSVFileCB->setHidden(!zel::CsvBoxShown(ConfigXml->DeviceFamily, source));
}

void TMainForm::SelectPeriodOKBTNClick() {
    // The page belongs to a pending download; the mode-1 branch filled it.
    if (OperationMode != omDownloadData) return;
    const zel::DataPeriodPage& page = *dataPeriodPage;
    const year_month_day start = FromQDate(page.DateTimeStartPicker->date());
    const year_month_day end = FromQDate(page.DateTimeEndPicker->date());
    // No message: the page stays.
    if (!zel::WindowAccepted(start, end, Today())) return;
    const int source = page.DataSourceLB->isHidden() ? 0 : page.DataSourceLB->currentData().toInt();
    const bool createCsv = !page.CreateCSVFileCB->isHidden() && page.CreateCSVFileCB->isChecked();
    const bool fromBackup =
        !page.DataFromBackupCB->isHidden() && page.DataFromBackupCB->isChecked();
    switch (RunDownload(start, end, source, createCsv, fromBackup)) {
        case DownloadResult::Done:
            MainMenuReturn();
            return;
        case DownloadResult::Failed:
            ShowPage(zel::PageId::dataPeriodPage);
            return;
        case DownloadResult::NoFile:
        case DownloadResult::Abandoned:
            return;
    }
}

bool TMainForm::DownloadData(year_month_day start, year_month_day end, int source, bool createCsv,
                             bool fromBackup) {
    return RunDownload(start, end, source, createCsv, fromBackup) == DownloadResult::Done;
}

TMainForm::DownloadResult TMainForm::RunDownload(year_month_day start, year_month_day end,
                                                 int source, bool createCsv, bool fromBackup) {
    if (ConfigXml == nullptr || activity_.Busy()) return DownloadResult::Abandoned;
    const zel::DataFileType type = zel::DataFileTypeOf(createCsv);
    const std::optional<QString> path = UiSeams().Files->SaveFile(
        this, {zel::KeyText("SAVE_TO_FILE"), zel::Q(type.Filter), zel::Q(type.Suffix)});
    if (!path) return DownloadResult::NoFile;

    zel::DownloadRequest request;
    request.FileName = zel::S(*path);
    request.Start = start;
    request.End = end;
    request.Source = source;
    request.CreateCsv = createCsv;
    request.FromBackup = fromBackup;
    request.SinceLast = downloadSinceLast_;
    zel::DataDownload download(*ConfigXml, CurrentLink(), CancelRequested);
    zel::WorkflowView view(*this);
    const zel::DownloadOutcome outcome = download.Run(request, view);
    if (view.Finish()) return DownloadResult::Abandoned;
    if (!outcome.Ok) {
        ShowDeviceFailure(outcome.Error);
    } else {
        ShowMessage(zel::Text("DOWNLOAD_DATA_OK"));
        if (outcome.LastDownload && CurrentSubStation)
            CurrentSubStation->LastDownload = *outcome.LastDownload;
    }
    StationCaptionLabel->clear();
    return outcome.Ok ? DownloadResult::Done : DownloadResult::Failed;
}
