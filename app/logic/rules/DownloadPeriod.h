#pragma once
// The rules of a logged-data download's window, source and target file, with today's date
// handed in: the since-last and by-hand windows, when OK may start a download, the sources a
// device family offers, and the remembered date of the last download.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The window the period page shows, and which ends the user may change.
struct DownloadWindow {
    std::chrono::year_month_day Start;
    std::chrono::year_month_day End;
    bool StartEditable = true;
    bool EndEditable = true;
    // A download since the last one: its end is remembered for a remote substation.
    bool SinceLast = false;
};

// Since the last download: the day after `lastDownload` (fixed) when it reads as a date, else
// 1 January of this year (editable); the end is yesterday (fixed).
DownloadWindow SinceLastWindow(const std::string& lastDownload, std::chrono::year_month_day today,
                               std::string_view legacyPattern);
// By hand: 1 January of this year to today, both editable.
DownloadWindow ByHandWindow(std::chrono::year_month_day today);

// Why OK does not start a download for a window, as a message key; empty when it may. A
// window must not start after it ends nor end in the future (an end of today, at midnight, is
// not in the future). A fixed start (the day after the last download) past the end means the
// data up to that day were fetched already, which the user is told instead.
std::string_view PeriodRefusalKey(std::chrono::year_month_day start,
                                  std::chrono::year_month_day end,
                                  std::chrono::year_month_day today, bool startFixed);

// The remembered date: written as "yyyy-MM-dd"; read as that first, then in `legacyPattern`
// (the short date format entries were written in before), where a two-digit year is 20yy.
std::string LastDownloadText(std::chrono::year_month_day day);
std::optional<std::chrono::year_month_day> ReadLastDownload(std::string_view text,
                                                            std::string_view legacyPattern);
// A date in a pattern of 'd'/"dd", 'M'/"MM", "yy" (20yy) or "yyyy", quoted text and other
// characters standing for themselves; none when the text does not fit or the day does not exist.
std::optional<std::chrono::year_month_day> ParseDate(std::string_view text,
                                                     std::string_view pattern);

// Only a since-last download over a modem or TCP/IP link moves the remembered date.
bool RemembersLastDownload(bool sinceLast, int linkKind);

// One entry of the data-source list: the text key and the source id the device is asked for.
struct DataSource {
    std::string_view Key;
    int Id;
};

// What the period page offers for a device family: the sources (the first preselected) and
// which of the list and the two boxes are shown.
struct DataSourceChoice {
    std::vector<DataSource> Sources;
    bool ListShown = false;
    bool CsvShown = false;
    bool BackupShown = false;
};
DataSourceChoice DataSourcesOf(int family);

// The CSV box follows the chosen source: families 1 and 4 offer a table of source 1 only.
bool CsvBoxShown(int family, int sourceId);

// The target file's dialog: a table is a ".csv" file, the device's own records a ".txt" file.
struct DataFileType {
    std::string_view Filter;
    std::string_view Suffix;
};
DataFileType DataFileTypeOf(bool createCsv);

}  // namespace zel
