/*
 * Keeps the short date pattern as an immutable shared string that is swapped under a lock, with a
 * counter of changes beside it. FormatShortDate caches the text of its last day per thread, keyed
 * by day and counter, and formats through FormatDate only on a miss. FormatDate walks the pattern,
 * turning runs of d, M and y into numbers and copying quoted and other text.
 */
#include "platform/DateFormat.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zel {

namespace {

std::mutex g_lock;
std::shared_ptr<const std::string> g_pattern = std::make_shared<const std::string>("yyyy-MM-dd");
// Counts the changes of the pattern, so that a thread may keep the text of its last day.
std::atomic<unsigned> g_version{0};

// Pads with zeros to `width`, with the sign before the padding: -5 at width 4 gives "-0005"; wider
// numbers are never cut.
void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

}  // namespace

std::string ShortDateFormat() {
    const std::lock_guard lock(g_lock);
    return *g_pattern;
}

void SetShortDateFormat(std::string pattern) {
    auto shared = std::make_shared<const std::string>(std::move(pattern));
    const std::lock_guard lock(g_lock);
    g_pattern = std::move(shared);
    // Changed under the lock so that a reader copying the pattern under it sees the version that
    // goes with it, or a later one.
    ++g_version;
}

std::string FormatShortDate(std::chrono::year_month_day day) {
    // Records come day by day: the text of the day before is most often the one asked for.
    struct LastDay {
        std::chrono::year_month_day day;
        unsigned version = 0;
        std::string text;
    };
    thread_local std::optional<LastDay> last;
    const unsigned version = g_version.load();
    // A change of pattern raises the counter, so a cached text from the old pattern is never
    // returned.
    if (last && last->day == day && last->version == version) return last->text;
    std::shared_ptr<const std::string> pattern;
    {
        const std::lock_guard lock(g_lock);
        // Only the pointer is copied under the lock; formatting runs outside it, and the string
        // stays alive even if the pattern is replaced meanwhile.
        pattern = g_pattern;
    }
    last = LastDay{day, version, FormatDate(day, *pattern)};
    return last->text;
}

std::string FormatDate(std::chrono::year_month_day day, std::string_view pattern) {
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        if (c == '\'') {
            // Quoted text; "''" is one quote.
            const std::size_t close = pattern.find('\'', at + 1);
            // An unterminated quote takes the rest of the pattern as text.
            if (close == at + 1) {
                out += '\'';
                at += 2;
                continue;
            }
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        // Length of the run of the same character; example "dd.MM.yy" for day 5, month 3, year 987
        // gives "05.03.0987".
        std::size_t run = 1;
        while (at + run < pattern.size() && pattern[at + run] == c) ++run;
        if (c == 'd') {
            AppendNumber(out, static_cast<int>(static_cast<unsigned>(day.day())), run > 1 ? 2 : 1);
        } else if (c == 'M') {
            AppendNumber(out, static_cast<int>(static_cast<unsigned>(day.month())),
                         run > 1 ? 2 : 1);
        } else if (c == 'y') {
            AppendNumber(out, static_cast<int>(day.year()), 4);
        } else {
            // Unknown characters are copied as many times as they repeat.
            out.append(run, c);
        }
        at += run;
    }
    return out;
}

}  // namespace zel
