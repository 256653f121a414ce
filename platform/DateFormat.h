#pragma once
// The user's short date format, for dates the program writes into files meant for people
// (logged-data tables). Locale-free like platform/Numbers: the app sets the pattern once from
// the system locale, the core only reads it.

#include <chrono>
#include <string>
#include <string_view>

namespace zel {

// A pattern of 'd'/"dd" (day), 'M'/"MM" (month) and a run of 'y' (year, always written with
// four digits); text in single quotes ("''" a quote) and every other character stand as they
// are. Longer runs of 'd' or 'M' (day and month names) are written as two digits, so the text
// never depends on a language. Default "yyyy-MM-dd".
std::string ShortDateFormat();
void SetShortDateFormat(std::string pattern);

// The day in ShortDateFormat().
std::string FormatShortDate(std::chrono::year_month_day day);
// The day in `pattern`.
std::string FormatDate(std::chrono::year_month_day day, std::string_view pattern);

}  // namespace zel
