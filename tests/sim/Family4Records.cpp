/*
 * Handles logged records and the six-field device time they carry, converting times through
 * std::chrono. ToSys and FromSys map to system seconds, Stamp and FromStamp to the twelve-digit
 * text, and FromBytes reads the six wire bytes. ParseFamily4Records splits text into lines and
 * keeps each checked line whole with its time. Family4RecordFile selects by an inclusive window,
 * and GenerateFamily4Records walks a window in fixed steps. The defaulted ordering compares year
 * first, then month and so on, so comparing times follows calendar order.
 */
#include "tests/sim/Family4Records.h"

#include <cstdio>

namespace zel::sim {

namespace {

using namespace std::chrono;

// The year byte is an offset from 2000, so the bytes 0 to 255 cover the years 2000 to 2255.
year_month_day Date(const Family4Time& t) {
    return year_month_day{year{2000 + t.year}, month{t.month}, day{t.day}};
}

// Expects two digits at `at`, which callers check first; "07" gives 7.
int Digits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

// year_month_day::ok rejects month 0, day 0 and days past the month's end (February 29 only in
// leap years); the year is always in range here.
bool Family4Time::Valid() const {
    return Date(*this).ok() && hour < 24 && minute < 60 && second < 60;
}

std::string Family4Time::Stamp() const {
    char text[24];
    std::snprintf(text, sizeof text, "%02u%02u%02u%02u%02u%02u", unsigned{year}, unsigned{month},
                  unsigned{day}, unsigned{hour}, unsigned{minute}, unsigned{second});
    return text;
}

// Does not check Valid; callers are expected to pass a valid time.
sys_seconds Family4Time::ToSys() const {
    return sys_days(Date(*this)) + hours(hour) + minutes(minute) + seconds(second);
}

Family4Time Family4Time::FromBytes(std::span<const std::uint8_t, 6> bytes) {
    return {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
}

// Flooring to whole days splits the time into the date and the time of day since midnight. The
// year minus 2000 is narrowed to one byte, so it wraps outside 2000 to 2255.
Family4Time Family4Time::FromSys(sys_seconds when) {
    const sys_days days = floor<std::chrono::days>(when);
    const year_month_day date{days};
    const hh_mm_ss clock{when - days};
    return {static_cast<std::uint8_t>(int(date.year()) - 2000),
            static_cast<std::uint8_t>(unsigned(date.month())),
            static_cast<std::uint8_t>(unsigned(date.day())),
            static_cast<std::uint8_t>(clock.hours().count()),
            static_cast<std::uint8_t>(clock.minutes().count()),
            static_cast<std::uint8_t>(clock.seconds().count())};
}

// Length and digits are checked before Digits runs, so it never reads a non-digit; a well-formed
// stamp with month 13 or day 30 in month 02 still fails Valid.
std::optional<Family4Time> Family4Time::FromStamp(std::string_view digits) {
    if (digits.size() != 12) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    Family4Time t;
    // The fields follow stamp order, so field i comes from the digit pair at offset 2*i.
    std::uint8_t* fields[] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
    for (std::size_t i = 0; i < 6; ++i)
        *fields[i] = static_cast<std::uint8_t>(Digits(digits, 2 * i));
    if (!t.Valid()) return std::nullopt;
    return t;
}

// A record is "D;" or "S;", twelve stamp digits at offsets 2 to 13, then either the end of the
// line or ';' at offset 14. The whole line is kept as given.
std::optional<Family4Record> ParseFamily4Record(std::string_view line) {
    if (line.size() < 14 || (line[0] != 'D' && line[0] != 'S') || line[1] != ';')
        return std::nullopt;
    if (line.size() > 14 && line[14] != ';') return std::nullopt;
    const auto time = Family4Time::FromStamp(line.substr(2, 12));
    if (!time) return std::nullopt;
    return Family4Record{*time, std::string(line)};
}

bool ParseFamily4Records(std::string_view text, std::vector<Family4Record>& records,
                         std::string& error) {
    // Blank lines are counted as well, so the number in `error` is the line's position in the
    // text. Records are appended to `records` without clearing it, and records parsed before a
    // failing line stay there.
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed is still taken, and the loop ends because text becomes
        // empty.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        auto record = ParseFamily4Record(line);
        if (!record) {
            error = "line " + std::to_string(number) + " is not a D; or S; record with a time";
            return false;
        }
        records.push_back(std::move(*record));
    }
    return true;
}

std::string Family4RecordFile(const std::vector<Family4Record>& records, Family4Time from,
                              Family4Time to) {
    std::string file;
    for (const Family4Record& r : records) {
        // Both ends are inclusive, and the records keep their stored order; they are not sorted.
        if (r.time < from || to < r.time) continue;
        file += r.line;
        file += "\r\n";
    }
    return file;
}

std::vector<Family4Record> GenerateFamily4Records(Family4Time from, Family4Time to,
                                                  std::chrono::minutes step,
                                                  const std::vector<std::string>& codes) {
    std::vector<Family4Record> records;
    // Returns no records if either end is invalid or the step is not positive; when `from` is
    // after `to` the loop never runs.
    if (!from.Valid() || !to.Valid() || step <= minutes(0)) return records;
    const sys_seconds last = to.ToSys();
    long n = 0;
    for (sys_seconds at = from.ToSys(); at <= last; at += step, ++n) {
        const Family4Time time = Family4Time::FromSys(at);
        // An "S;" record is added only when a step lands exactly on midnight, and it comes before
        // that time's "D;" record.
        if (time.hour == 0 && time.minute == 0 && time.second == 0)
            records.push_back({time, "S;" + time.Stamp() + ";UB;12.6"});
        std::string line = "D;" + time.Stamp() + ";";
        for (std::size_t c = 0; c < codes.size(); ++c) {
            char value[32];
            // Code c takes values from (c+1)*10 to (c+1)*10 + 4.9. For example, n = 1 and c = 1
            // give 200 + 10 = 210 tenths, printed as "21.0".
            const long tenths =
                static_cast<long>(c + 1) * 100 + (n * 7 + static_cast<long>(c) * 3) % 50;
            std::snprintf(value, sizeof value, "%ld.%ld", tenths / 10, tenths % 10);
            line += codes[c] + ";" + value;
            // The mark is added straight after the value, before the ';': on the first code at
            // steps 7, 19 and so on, and on the second code at steps 5, 17 and so on.
            if (c == 0 && n % 12 == 7) line += "*A";
            if (c == 1 && n % 12 == 5) line += "*E";
            line += ";";
        }
        records.push_back({time, std::move(line)});
    }
    return records;
}

}  // namespace zel::sim
