#pragma once
// The logged-data download: the dispatcher's branch, the download menu, the period page and
// the download itself (zel::DataDownload), shown on the wait page.

#include <QObject>
#include <chrono>

#include "app/logic/rules/DownloadPeriod.h"

namespace zel {

class DataMenuPage;
class DataPeriodPage;
class DevicePageFrame;
class WindowServices;

class DownloadView final : public QObject {
    Q_OBJECT
public:
    DownloadView(DevicePageFrame& frame, QObject* parent);

    // The dispatcher's branch of mode 1: the family's data sources on the period page, then
    // the download menu (the period page at once over the direct cable).
    void DownloadBranch();

private:
    enum class DownloadResult { Done, Failed, NoFile, Abandoned };

    void DownloadDataSinceLastBTNClick();
    void SelectDownloadPeriodBTNClick();
    void CancelDownloadMenuBTNClick();
    void DataSourceLBChange();
    void SelectPeriodOKBTNClick();
    void CancelPeriodBTNClick();
    // Asks for the target file, connects, reads the configuration (not on family 2) and
    // downloads the window's records into the file; the result is shown in a box.
    DownloadResult DownloadData(std::chrono::year_month_day start, std::chrono::year_month_day end,
                                int source, bool createCsv, bool fromBackup);
    // The period page opened on `window`.
    void ShowPeriod(const DownloadWindow& window);
    // Today's date on the window's clock, in local time.
    std::chrono::year_month_day Today() const;

    DevicePageFrame& frame_;
    WindowServices& window_;
    DataMenuPage& menu_;
    DataPeriodPage& period_;
    // The window the period page was last opened with: whether its start could be changed,
    // and whether it is a download since the last one.
    DownloadWindow shown_{};
};

}  // namespace zel
