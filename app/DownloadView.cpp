/*
 * Runs the logged-data download. The branch fills the period page's sources and opens the download
 * menu or, on a direct cable, the period page at once. Each menu choice computes a DownloadWindow,
 * shows it and keeps it in shown_, which OK later reads for the edit rule and the since-last mode.
 * OK checks the period first. DownloadData then starts its own operation, asks for a file and runs
 * DataDownload under a WorkflowView. Success returns to the main menu and stores the new
 * last-download day in the station entry.
 */
#include "app/DownloadView.h"

#include <QDate>
#include <QDateTime>
#include <optional>

#include "app/DevicePageFrame.h"
#include "app/FileChooser.h"
#include "app/WindowServices.h"
#include "app/WorkflowView.h"
#include "app/logic/rules/DownloadPeriod.h"
#include "app/logic/workflows/DataDownload.h"
#include "app/logic/workflows/OperationToken.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSubStation.h"
#include "platform/DateFormat.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

namespace {

using std::chrono::year_month_day;

// Builds a chrono date from the QDate's year, month and day fields without checking that the date
// is valid.
year_month_day FromQDate(const QDate& date) {
    return std::chrono::year{date.year()} / date.month() / date.day();
}

}  // namespace

DownloadView::DownloadView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent),
      frame_(frame),
      window_(frame.Window()),
      menu_(frame.PageAt<DataMenuPage>(PageId::dataPage)),
      period_(frame.PageAt<DataPeriodPage>(PageId::dataPeriodPage)) {
    setObjectName("DownloadView");
    // The branch only opens the pages; the download starts its own operation.
    frame.SetBranch(omDownloadData, [this](const OperationToken&) { DownloadBranch(); });
    frame.OnIntent(this, &frame.PageAt<MainMenuPage>(PageId::mainPage),
                   &MainMenuPage::DownloadDataRequested,
                   [this] { frame_.ChooseLinkFor(omDownloadData); });
    frame.OnIntent(this, &menu_, &DataMenuPage::DownloadSinceLastRequested,
                   [this] { DownloadDataSinceLastBTNClick(); });
    frame.OnIntent(this, &menu_, &DataMenuPage::DownloadPeriodRequested,
                   [this] { SelectDownloadPeriodBTNClick(); });
    frame.OnIntent(this, &menu_, &DataMenuPage::BackRequested,
                   [this] { CancelDownloadMenuBTNClick(); });
    frame.OnIntent(this, static_cast<Page*>(&period_), &Page::OkPressed,
                   [this] { SelectPeriodOKBTNClick(); });
    // A change of source only updates whether the CSV box is shown.
    frame.OnIntent(this, &period_, &DataPeriodPage::SourceChosen, [this] { DataSourceLBChange(); });
    frame.OnIntent(this, static_cast<Page*>(&period_), &Page::CancelPressed,
                   [this] { CancelPeriodBTNClick(); });
}

year_month_day DownloadView::Today() const {
    // Takes wall-clock milliseconds from the window's time source, so a test clock also fixes
    // "today".
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        window_.Time().WallNow().time_since_epoch());
    // fromMSecsSinceEpoch uses local time by default, so this is the local calendar day.
    return FromQDate(QDateTime::fromMSecsSinceEpoch(now.count()).date());
}

void DownloadView::DownloadBranch() {
    // The sources of the family; no link is opened yet.
    period_.ShowSources(DataSourcesOf(frame_.Document().DeviceFamily));
    // A direct cable has no remembered substation: no download since the last one.
    if (window_.Link().Kind == lkDirectCom) {
        SelectDownloadPeriodBTNClick();
    } else {
        window_.ShowPage(PageId::dataPage);
    }
}

void DownloadView::ShowPeriod(const DownloadWindow& window) {
    period_.ShowWindow(window);
    // shown_ keeps the window on screen so OK can tell whether the start was fixed and whether
    // this is a since-last download.
    shown_ = window;
}

void DownloadView::DownloadDataSinceLastBTNClick() {
    const TZelSubStation* station = window_.StationEntry();
    // Without a station entry, the last download is an empty string, and SinceLastWindow receives
    // that.
    const std::string last = station != nullptr ? station->LastDownload : std::string();
    const DownloadWindow window = SinceLastWindow(last, Today(), ShortDateFormat());
    ShowPeriod(window);
    window_.ShowPage(PageId::dataPeriodPage);
}

void DownloadView::SelectDownloadPeriodBTNClick() {
    const DownloadWindow window = ByHandWindow(Today());
    ShowPeriod(window);
    window_.ShowPage(PageId::dataPeriodPage);
}

void DownloadView::CancelDownloadMenuBTNClick() {
    // Back to the link choice: the substation list when the station fixed the family.
    frame_.GoBack(DevicePageFrame::Back::LinkChoice);
}

void DownloadView::DataSourceLBChange() {
    // Whether the CSV box is shown depends on the document's device family and the chosen source.
    period_.ShowCsvBox(CsvBoxShown(frame_.Document().DeviceFamily, period_.ChosenSource()));
}

void DownloadView::CancelPeriodBTNClick() {
    // A direct cable goes back to the port; a remote substation to its download menu.
    if (window_.Link().Kind == lkDirectCom) {
        window_.SetStationCaption({});
        window_.ShowPage(PageId::selectPortPage);
    } else {
        window_.ShowPage(PageId::dataPage);
    }
}

void DownloadView::SelectPeriodOKBTNClick() {
    // The page belongs to a pending download; the mode-1 branch filled it.
    if (window_.PendingOperation() != omDownloadData) return;
    // The start, end, source, CSV and backup choices as the user left them on the page.
    const PeriodChoice chosen = period_.Choice();
    // A window OK cannot download: the page stays and says why.
    const std::string_view refusalKey =
        PeriodRefusalKey(chosen.Start, chosen.End, Today(), !shown_.StartEditable);
    if (!refusalKey.empty()) {
        // The since-last refusal names the last day fetched and the way to other days.
        const year_month_day lastFetched{std::chrono::sys_days{chosen.Start} -
                                         std::chrono::days{1}};
        // The refusal text gets two values: the day before the start (a start on the 10th gives
        // the 9th) and the caption of the period button.
        window_.ShowMessage(FormatText(Text(refusalKey), {FormatShortDate(lastFetched),
                                                          Text("DOWNLOAD_DATA_PERIOD_BTN")}),
                            MessageBoxes::Kind::Warning);
        return;
    }
    // Done goes to the main menu. Failed shows the period page again for a retry. NoFile and
    // Abandoned leave the screen as it is.
    switch (DownloadData(chosen.Start, chosen.End, chosen.Source, chosen.CreateCsv,
                         chosen.FromBackup)) {
        case DownloadResult::Done:
            frame_.GoBack(DevicePageFrame::Back::MainMenu);
            return;
        case DownloadResult::Failed:
            window_.ShowPage(PageId::dataPeriodPage);
            return;
        case DownloadResult::NoFile:
        case DownloadResult::Abandoned:
            return;
    }
}

DownloadView::DownloadResult DownloadView::DownloadData(year_month_day start, year_month_day end,
                                                        int source, bool createCsv,
                                                        bool fromBackup) {
    // Without a document there is nothing to download into, which is treated as abandoned.
    if (!frame_.Slot()) return DownloadResult::Abandoned;
    // Nothing starts under a running device call.
    const OperationToken operation = window_.StartOperation();
    if (!operation) return DownloadResult::Abandoned;
    const DataFileType type = DataFileTypeOf(createCsv);
    // The save dialog's filter and suffix follow the CSV choice. Cancelling it returns NoFile, and
    // the token is dropped with the return.
    const std::optional<QString> path = window_.UiSeams().Files->SaveFile(
        window_.Widget(), {KeyText("SAVE_TO_FILE"), Q(type.Filter), Q(type.Suffix)});
    if (!path) return DownloadResult::NoFile;

    DownloadRequest request;
    request.FileName = S(*path);
    request.Start = start;
    request.End = end;
    request.Source = source;
    request.CreateCsv = createCsv;
    request.FromBackup = fromBackup;
    // Whether this is a since-last download comes from the window shown, not from the page's
    // current fields.
    request.SinceLast = shown_.SinceLast;
    DataDownload download(frame_.Document(), window_.Catalogue(), window_.Link(), operation);
    WorkflowView view(window_);
    const DownloadOutcome outcome = download.Run(request, view);
    // Finish returns true when the user left the wait page; no result box is shown then, and the
    // caption is not cleared.
    if (view.Finish()) return DownloadResult::Abandoned;
    if (!outcome.Ok) {
        window_.ShowDeviceFailure(outcome.Error, outcome.Cancelled);
    } else {
        window_.ShowMessage(Text("DOWNLOAD_DATA_OK"));
        TZelSubStation* station = window_.StationEntry();
        // The remembered day changes only when the outcome carries one and a station entry exists;
        // a direct cable has no remembered station.
        if (outcome.LastDownload && station != nullptr)
            station->LastDownload = *outcome.LastDownload;
    }
    // The station caption is cleared after success and after failure.
    window_.SetStationCaption({});
    return outcome.Ok ? DownloadResult::Done : DownloadResult::Failed;
}

}  // namespace zel
