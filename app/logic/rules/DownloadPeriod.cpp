/*
 * Builds the download dialog's windows and OK refusals from a today passed in, writes and reads
 * the remembered last-download date, and reports the sources and boxes a family's traits offer.
 * SinceLastWindow reads the stored text through ReadLastDownload, which tries ISO before the
 * legacy pattern, both via ParseDate and its Digits helper. Dates are shifted and compared as
 * sys_days.
 */
#include "app/logic/rules/DownloadPeriod.h"

#include <array>
#include <cstdio>

#include "model/FamilyTraits.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr std::string_view kIsoPattern = "yyyy-MM-dd";

year_month_day FirstOfJanuary(year_month_day today) { return today.year() / 1 / 1; }

year_month_day AddDays(year_month_day date, int count) {
    // year_month_day has no day arithmetic, so this goes through sys_days, which carries over
    // month and year ends: day 31 of a 31-day month plus 1 is day 1 of the next month.
    return year_month_day{sys_days{date} + days{count}};
}

// Reads exactly `count` digits, or (with `upTo`) one to `count` of them.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t count, bool upTo) {
    // Stops at a non-digit or after `count` digits. With `upTo` and count 2, "7." gives 7 and
    // stops at the dot; without `upTo` it fails, one digit short.
    int value = 0;
    std::size_t read = 0;
    while (read < count && at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++read;
    }
    if (read == 0 || (!upTo && read != count)) return std::nullopt;
    return value;
}

}  // namespace

DownloadWindow SinceLastWindow(const std::string& lastDownload, year_month_day today,
                               std::string_view legacyPattern) {
    DownloadWindow window;
    window.SinceLast = true;
    if (const auto last = ReadLastDownload(lastDownload, legacyPattern)) {
        window.Start = AddDays(*last, 1);
        window.StartEditable = false;
    } else {
        window.Start = FirstOfJanuary(today);
        window.StartEditable = true;
    }
    // With a last download of yesterday the start is today, after this end, and PeriodRefusalKey
    // answers DOWNLOAD_NOTHING_NEW.
    window.End = AddDays(today, -1);
    window.EndEditable = false;
    return window;
}

DownloadWindow ByHandWindow(year_month_day today) {
    DownloadWindow window;
    window.Start = FirstOfJanuary(today);
    window.End = today;
    return window;
}

std::string_view PeriodRefusalKey(year_month_day start, year_month_day end, year_month_day today,
                                  bool startFixed) {
    // A start after the end is the user's error only when it was editable; a fixed start there
    // means nothing new exists.
    if (sys_days{start} > sys_days{end})
        return startFixed ? "DOWNLOAD_NOTHING_NEW" : "PERIOD_START_AFTER_END";
    if (sys_days{end} > sys_days{today}) return "PERIOD_END_IN_FUTURE";
    return {};
}

std::string LastDownloadText(year_month_day date) {
    std::array<char, 16> text{};
    const int written =
        std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    // A failed snprintf (negative count) gives an empty string.
    return std::string(text.data(), written > 0 ? static_cast<std::size_t>(written) : 0);
}

std::optional<year_month_day> ReadLastDownload(std::string_view text,
                                               std::string_view legacyPattern) {
    if (auto iso = ParseDate(text, kIsoPattern)) return iso;
    return ParseDate(text, legacyPattern);
}

std::optional<year_month_day> ParseDate(std::string_view text, std::string_view pattern) {
    std::optional<int> d;
    std::optional<int> m;
    std::optional<int> y;
    std::size_t at = 0;
    for (std::size_t p = 0; p < pattern.size();) {
        const char letter = pattern[p];
        std::size_t run = 1;
        while (p + run < pattern.size() && pattern[p + run] == letter) ++run;
        if (letter == '\'') {
            // Quoted text; "''" is one quote.
            if (run >= 2 && run % 2 == 0) {
                for (std::size_t i = 0; i < run / 2; ++i) {
                    if (at >= text.size() || text[at] != '\'') return std::nullopt;
                    ++at;
                }
                p += run;
                continue;
            }
            // Any other quote opens text that must match verbatim up to the next quote; an
            // unclosed quote rejects.
            const std::size_t close = pattern.find('\'', p + 1);
            if (close == std::string_view::npos) return std::nullopt;
            const std::string_view quoted = pattern.substr(p + 1, close - p - 1);
            if (text.substr(at, quoted.size()) != quoted) return std::nullopt;
            at += quoted.size();
            p = close + 1;
            continue;
        }
        std::optional<int>* field = nullptr;
        std::optional<int> value;
        // One 'd' or 'M' takes one or two digits, two take exactly two; "yy" of "24" becomes 2024.
        if (letter == 'd' && run <= 2) {
            field = &d;
            value = Digits(text, at, 2, run == 1);
        } else if (letter == 'M' && run <= 2) {
            field = &m;
            value = Digits(text, at, 2, run == 1);
        } else if (letter == 'y' && (run == 2 || run == 4)) {
            field = &y;
            value = Digits(text, at, run, false);
            if (value && run == 2) *value += 2000;
        } else if (letter == 'd' || letter == 'M' || letter == 'y') {
            return std::nullopt;  // names of days or months, odd year forms: not read
        } else {
            for (std::size_t i = 0; i < run; ++i) {
                if (at >= text.size() || text[at] != letter) return std::nullopt;
                ++at;
            }
            p += run;
            continue;
        }
        // A field given twice in the pattern, as in "d" then "dd", rejects the text.
        if (!value || field->has_value()) return std::nullopt;
        *field = value;
        p += run;
    }
    // Leftover text or a missing field rejects; ok() then rejects days the month lacks, such as
    // day 30 of month 2.
    if (at != text.size() || !d || !m || !y) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

bool RemembersLastDownload(bool sinceLast, int linkKind) {
    return sinceLast && (linkKind == lkModem || linkKind == lkTcpIp);
}

DataSourceChoice DataSourcesOf(int family) {
    // Sources keep the trait order, so the first listed is the family's first.
    const FamilyTraits& traits = TraitsOfFamily(family);
    DataSourceChoice choice;
    for (const LoggedDataSource& source : traits.DataSources)
        choice.Sources.push_back({source.Key, source.Id});
    // A family without sources offers no choice and neither box.
    if (choice.Sources.empty()) return choice;
    choice.ListShown = true;
    choice.CsvShown = traits.CsvDataFile;
    choice.BackupShown = traits.BackupMemory;
    return choice;
}

bool CsvBoxShown(int family, int sourceId) {
    // A family offering CSV still hides the box for any source id but 1.
    return DataSourcesOf(family).CsvShown && sourceId == 1;
}

DataFileType DataFileTypeOf(bool createCsv) {
    if (createCsv) return {"Data (*.csv)", "csv"};
    return {"Data (*.txt)", "txt"};
}

}  // namespace zel
