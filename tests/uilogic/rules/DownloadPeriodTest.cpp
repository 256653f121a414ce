/*
 * Tests the rules of the download dialog. They cover the window between a start and end day,
 * whether it runs since the last download or is set by hand, and the refusal key OK shows. They
 * also cover how the last-download day is written and read back, which links remember it, and
 * which data sources and boxes each device family offers. All dates are taken against one fixed
 * day, so the expected windows do not change from run to run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/logic/rules/DownloadPeriod.h"
#include "ui/logic/MainGlobals.h"

namespace {

using namespace std::chrono;

// A fixed today; every case's yesterday is 14 June 2026 and the by-hand start is 1 January 2026.
constexpr year_month_day kToday = 2026y / June / 15;

// Since last download, the window starts the day after the remembered day and ends yesterday, with
// both days locked. With no readable remembered day it starts on 1 January, editable. A remembered
// 2026-03-10 gives 11 March to 14 June; a remembered yesterday gives 15 June to 14 June, which OK
// refuses as nothing new.
TEST(DownloadPeriod, WindowsForToday) {
    struct Case {
        const char* what;
        const char* lastDownload;
        bool sinceLast;
        year_month_day start;
        bool startEditable;
        year_month_day end;
        bool endEditable;
        const char* refusal;  // why OK refuses the window as shown; "" starts the download
    };
    const Case cases[] = {
        {"never downloaded: 1 January, start editable, end yesterday", "", true,
         2026y / January / 1, true, 2026y / June / 14, false, ""},
        {"last download yesterday: nothing new yet", "2026-06-14", true, 2026y / June / 15, false,
         2026y / June / 14, false, "DOWNLOAD_NOTHING_NEW"},
        {"last download today: nothing new yet", "2026-06-15", true, 2026y / June / 16, false,
         2026y / June / 14, false, "DOWNLOAD_NOTHING_NEW"},
        {"last download in March", "2026-03-10", true, 2026y / March / 11, false, 2026y / June / 14,
         false, ""},
        {"last download on the last day of a year", "2025-12-31", true, 2026y / January / 1, false,
         2026y / June / 14, false, ""},
        {"an unreadable date starts on 1 January", "14.06.", true, 2026y / January / 1, true,
         2026y / June / 14, false, ""},
        {"a day that does not exist", "2026-02-30", true, 2026y / January / 1, true,
         2026y / June / 14, false, ""},
        {"by hand: 1 January to today, accepted", nullptr, false, 2026y / January / 1, true,
         2026y / June / 15, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null last download stands for the by-hand choice; the remembered text is read with
        // "dd.MM.yy" as the legacy pattern.
        const zel::DownloadWindow window =
            c.lastDownload != nullptr ? zel::SinceLastWindow(c.lastDownload, kToday, "dd.MM.yy")
                                      : zel::ByHandWindow(kToday);
        EXPECT_EQ(window.SinceLast, c.sinceLast);
        EXPECT_EQ(window.Start, c.start);
        EXPECT_EQ(window.StartEditable, c.startEditable);
        EXPECT_EQ(window.End, c.end);
        EXPECT_EQ(window.EndEditable, c.endEditable);
        // A start the user could not edit is passed as fixed, which turns a start-after-end
        // refusal into the nothing-new refusal.
        EXPECT_EQ(zel::PeriodRefusalKey(window.Start, window.End, kToday, !window.StartEditable),
                  c.refusal);
    }
}

// A window ending today is accepted, and an end after today is refused. A start after the end is
// named before a future end, and becomes DOWNLOAD_NOTHING_NEW when the start is fixed.
TEST(DownloadPeriod, OkNamesWhyItRefusesAStartAfterTheEndOrAnEndInTheFuture) {
    struct Case {
        year_month_day start;
        year_month_day end;
        bool startFixed;
        const char* refusal;
    };
    const Case cases[] = {
        {2026y / June / 15, 2026y / June / 15, false, ""},
        {2020y / June / 1, 2026y / June / 14, true, ""},
        {2026y / June / 16, 2026y / June / 16, false, "PERIOD_END_IN_FUTURE"},
        {2026y / June / 1, 2026y / June / 16, false, "PERIOD_END_IN_FUTURE"},
        {2026y / June / 10, 2026y / June / 9, false, "PERIOD_START_AFTER_END"},
        // A start after the end is named first, also when the end is in the future.
        {2026y / June / 18, 2026y / June / 17, false, "PERIOD_START_AFTER_END"},
        {2026y / June / 15, 2026y / June / 14, true, "DOWNLOAD_NOTHING_NEW"},
    };
    // Indexed so the trace names the failing row.
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const Case& c = cases[row];
        EXPECT_EQ(zel::PeriodRefusalKey(c.start, c.end, kToday, c.startFixed), c.refusal);
    }
}

// Written as ISO year-month-day; read as ISO first, then by the legacy pattern, with yy read as
// 20yy. Quoted text in a pattern must match literally, and a doubled quote is a literal
// apostrophe. Any leftover character, a missing digit where dd asks for two, a four-digit year for
// yy, a weekday, an empty pattern or an impossible day gives no date.
TEST(DownloadPeriod, RememberedDateIsWrittenIsoAndReadInEitherForm) {
    EXPECT_EQ(zel::LastDownloadText(2026y / March / 5), "2026-03-05");
    struct Case {
        const char* text;
        const char* legacyPattern;
        std::optional<year_month_day> day;
    };
    const Case cases[] = {
        {"2026-03-05", "dd.MM.yy", 2026y / March / 5},
        {"05.03.26", "dd.MM.yy", 2026y / March / 5},  // a two-digit year is 20yy, never 19yy
        {"5.3.18", "d.M.yy", 2018y / March / 5},
        {"3/5/2026", "M/d/yyyy", 2026y / March / 5},
        {"05/03/2026", "dd/MM/yyyy", 2026y / March / 5},
        {"2026. 03. 05.", "yyyy. MM. dd.", 2026y / March / 5},
        {"05 'x' 03 26", "dd ''x'' MM yy", 2026y / March / 5},
        {"05x03-26", "dd'x'MM-yy", 2026y / March / 5},
        {"", "dd.MM.yy", std::nullopt},
        {"05.03.26 ", "dd.MM.yy", std::nullopt},
        {"31.02.26", "dd.MM.yy", std::nullopt},
        {"5.3.26", "dd.MM.yy", std::nullopt},
        {"05.03.2026", "dd.MM.yy", std::nullopt},
        {"Thu 05.03.26", "ddd dd.MM.yy", std::nullopt},
        {"05.03.26", "", std::nullopt},
        {"2026-13-01", "yyyy-MM-dd", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + c.legacyPattern);
        EXPECT_EQ(zel::ReadLastDownload(c.text, c.legacyPattern), c.day);
    }
}

// The day is kept only for a since-last-download window over a modem or TCP/IP link, never for a
// direct COM link or a window set by hand.
TEST(DownloadPeriod, OnlyASinceLastDownloadOverARemoteLinkIsRemembered) {
    EXPECT_TRUE(zel::RemembersLastDownload(true, lkModem));
    EXPECT_TRUE(zel::RemembersLastDownload(true, lkTcpIp));
    EXPECT_FALSE(zel::RemembersLastDownload(true, lkDirectCom));
    for (int kind : {lkDirectCom, lkModem, lkTcpIp})
        EXPECT_FALSE(zel::RemembersLastDownload(false, kind)) << kind;
}

// Source ids count from 1 in list order. Families 3 and 0 get no sources and no boxes; only family
// 1 shows the backup box.
TEST(DownloadPeriod, SourcesAndBoxesByFamily) {
    struct Case {
        int family;
        std::vector<std::pair<std::string, int>> sources;
        bool list;
        bool csv;
        bool backup;
    };
    const Case cases[] = {
        {1,
         {{"D_RECORDS", 1}, {"S_RECORDS", 2}, {"X_RECORDS", 3}, {"D_S_X_RECORDS", 4}},
         true,
         true,
         true},
        {2, {{"DATABUFFER_1", 1}, {"DATABUFFER_2", 2}}, true, false, false},
        {4, {{"D_RECORDS", 1}, {"S_RECORDS", 2}, {"D_S_RECORDS", 3}}, true, true, false},
        {3, {}, false, false, false},
        {0, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const zel::DataSourceChoice choice = zel::DataSourcesOf(c.family);
        std::vector<std::pair<std::string, int>> sources;
        for (const zel::DataSource& source : choice.Sources)
            sources.emplace_back(std::string(source.Key), source.Id);
        EXPECT_EQ(sources, c.sources);
        EXPECT_EQ(choice.ListShown, c.list);
        EXPECT_EQ(choice.CsvShown, c.csv);
        EXPECT_EQ(choice.BackupShown, c.backup);
    }
    // The CSV box follows the source: a table of the first source only.
    for (int family : {1, 4}) {
        EXPECT_TRUE(zel::CsvBoxShown(family, 1));
        EXPECT_FALSE(zel::CsvBoxShown(family, 2));
        EXPECT_FALSE(zel::CsvBoxShown(family, 3));
    }
    EXPECT_FALSE(zel::CsvBoxShown(2, 1));
    // The box's state picks the file filter and the suffix together.
    EXPECT_EQ(zel::DataFileTypeOf(true).Filter, "Data (*.csv)");
    EXPECT_EQ(zel::DataFileTypeOf(true).Suffix, "csv");
    EXPECT_EQ(zel::DataFileTypeOf(false).Filter, "Data (*.txt)");
    EXPECT_EQ(zel::DataFileTypeOf(false).Suffix, "txt");
}

}  // namespace
