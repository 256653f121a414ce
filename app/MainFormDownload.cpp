// The logged-data download: the dispatcher's branch, the download menu, the period page and
// the download itself.

#include <QDate>
#include <QDateTime>
#include <QLabel>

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
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

using std::chrono::year_month_day;

// Copies the year, month and day fields one by one into a chrono date, with no time-zone step.
year_month_day FromQDate(const QDate& date) {
    return std::chrono::year{date.year()} / date.month() / date.day();
}

}  // namespace

void TMainForm::ConnectDownloadAndUpgrade() {
    // Wires the data menu, the period page and the save page's write button. The
    // write-configuration branch and that button lead to the same handler.
    OnIntent(dataPage, &zel::DataMenuPage::DownloadSinceLastRequested,
             [this] { DownloadDataSinceLastBTNClick(); });
    OnIntent(dataPage, &zel::DataMenuPage::DownloadPeriodRequested,
             [this] { SelectDownloadPeriodBTNClick(); });
    OnIntent(dataPage, &zel::DataMenuPage::BackRequested, [this] { CancelDownloadMenuBTNClick(); });
    OnIntent<zel::Page>(dataPeriodPage, &zel::Page::OkRequested,
                        [this] { SelectPeriodOKBTNClick(); });
    OnIntent(dataPeriodPage, &zel::DataPeriodPage::SourceChosen, [this] { DataSourceLBChange(); });
    OnIntent(savePage, &zel::SavePage::WriteToSubstationRequested,
             [this] { WriteConfigurationToSubstationBTNClick(); });
    SetOperationBranch(omDownloadData, [this] { DownloadBranch(); });
    SetOperationBranch(omWriteConfiguration, [this] { WriteConfigurationToSubstationBTNClick(); });
    SetOperationBranch(omFirmwareUpgrade, [this] { FirmwareBranch(); });
}

year_month_day TMainForm::Today() const {
    // The wall clock becomes milliseconds and then a QDateTime, whose date() is the local calendar
    // day, so the day returned follows the machine's time zone.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_->WallNow().time_since_epoch());
    return FromQDate(QDateTime::fromMSecsSinceEpoch(now.count()).date());
}

// ConfigXml must exist here; its family decides which sources are offered.
void TMainForm::DownloadBranch() {
    // The sources of the family; no link is opened yet.
    dataPeriodPage->ShowSources(zel::DataSourcesOf(ConfigXml->DeviceFamily));
    // A direct cable has no remembered substation: no download since the last one.
    if (LinkKind == lkDirectCom) {
        SelectDownloadPeriodBTNClick();
    } else {
        ShowPage(zel::PageId::dataPage);
    }
}

void TMainForm::DownloadDataSinceLastBTNClick() {
    // Without a current substation the last-download text is empty, and SinceLastWindow works from
    // that. The window's SinceLast flag is kept for the request RunDownload builds.
    const std::string last = CurrentSubStation ? CurrentSubStation->LastDownload : std::string();
    const zel::DownloadWindow window = zel::SinceLastWindow(last, Today(), zel::ShortDateFormat());
    dataPeriodPage->ShowWindow(window);
    downloadSinceLast_ = window.SinceLast;
    ShowPage(zel::PageId::dataPeriodPage);
}

void TMainForm::SelectDownloadPeriodBTNClick() {
    // Same path as the since-last button, but the window comes from today alone.
    const zel::DownloadWindow window = zel::ByHandWindow(Today());
    dataPeriodPage->ShowWindow(window);
    downloadSinceLast_ = window.SinceLast;
    ShowPage(zel::PageId::dataPeriodPage);
}

void TMainForm::CancelDownloadMenuBTNClick() {
    // Back to the link choice: the substation list when the station fixed the family.
    LinkChoiceReturn();
}

// Whether the CSV box shows depends on the family and on the chosen source.
void TMainForm::DataSourceLBChange() {
    dataPeriodPage->ShowCsvBox(
        zel::CsvBoxShown(ConfigXml->DeviceFamily, dataPeriodPage->ChosenSource()));
}

void TMainForm::SelectPeriodOKBTNClick() {
    // The page belongs to a pending download; the mode-1 branch filled it.
    if (OperationMode != omDownloadData) return;
    const zel::PeriodChoice chosen = dataPeriodPage->Choice();
    // A window OK cannot download: the page stays and says why.
    const std::string_view refusalKey =
        zel::PeriodRefusalKey(chosen.Start, chosen.End, Today(), chosen.StartFixed);
    // An empty key means the period is accepted.
    if (!refusalKey.empty()) {
        // The since-last refusal names the last day fetched and the way to other days.
        const year_month_day lastFetched{std::chrono::sys_days{chosen.Start} -
                                         std::chrono::days{1}};
        // The last fetched day is the start minus one day: a start on the 10th of a month names
        // the 9th. The period button's text is shown beside it.
        ShowMessage(zel::FormatText(zel::Text(refusalKey), {zel::FormatShortDate(lastFetched),
                                                            zel::Text("DOWNLOAD_DATA_PERIOD_BTN")}),
                    zel::MessageBoxes::Kind::Warning);
        return;
    }
    // Done returns to the main menu. Failed shows the period page again for another try. NoFile
    // (no file chosen) and Abandoned change nothing.
    switch (
        RunDownload(chosen.Start, chosen.End, chosen.Source, chosen.CreateCsv, chosen.FromBackup)) {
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

// Boolean form of RunDownload: only a finished download counts as true.
bool TMainForm::DownloadData(year_month_day start, year_month_day end, int source, bool createCsv,
                             bool fromBackup) {
    return RunDownload(start, end, source, createCsv, fromBackup) == DownloadResult::Done;
}

TMainForm::DownloadResult TMainForm::RunDownload(year_month_day start, year_month_day end,
                                                 int source, bool createCsv, bool fromBackup) {
    // Nothing runs without a document or under a running device call. The file is asked for before
    // any link work, so a dismissed file dialog leads to no exchange.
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
    // The download uses the current link and the shared cancel flag.
    zel::DataDownload download(*ConfigXml, CurrentLink(), CancelRequested);
    zel::WorkflowView view(*this);
    const zel::DownloadOutcome outcome = download.Run(request, view);
    // A true Finish means the user has left for another page, so no message and no caption change
    // follow.
    if (view.Finish()) return DownloadResult::Abandoned;
    if (!outcome.Ok) {
        ShowDeviceFailure(outcome.Error);
    } else {
        ShowMessage(zel::Text("DOWNLOAD_DATA_OK"));
        // The substation's last-download record moves only when the workflow reports one and a
        // substation is current.
        if (outcome.LastDownload && CurrentSubStation)
            CurrentSubStation->LastDownload = *outcome.LastDownload;
    }
    // The caption is cleared after success and after failure alike.
    StationCaptionLabel->clear();
    return outcome.Ok ? DownloadResult::Done : DownloadResult::Failed;
}
