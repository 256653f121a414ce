/*
 * Copies log text from a stream to a sink chunk by chunk, leaving out every NUL byte, and settles
 * the written file afterwards. Run fills a buffer through Fill and hands the text before each NUL
 * run to the sink through Put. It then moves the bytes after the run to the front and tops the
 * buffer up again. FindFirstRecordDate, built on LeadingNumber, dates the first record of each
 * buffer, so that refills after NULs that show no newer record can end the copy. SettleCopy takes
 * Run's outcome and commits or cancels the AtomicFileWriter the copy went into.
 */
#include "app/logic/workflows/SdLogCopier.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ios>
#include <vector>

#include "platform/AtomicFileWriter.h"

namespace zel {

namespace {

// A C-style decimal number at `pos`: blanks, a sign, digits (none: 0). `pos` moves past it.
long long LeadingNumber(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    // Only one sign is taken: "--5" reads as 0, with pos left on the second '-'.
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Far beyond any date; saturating keeps the arithmetic defined.
        if (value < 100000000) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return negative ? -value : value;
}

}  // namespace

double FindFirstRecordDate(std::string_view text) {
    using namespace std::chrono;
    // Day 0 of the count; a date on or before it is passed over below.
    constexpr sys_days kEpoch = sys_days(year(1899) / December / 30);
    std::size_t pos = 0;
    for (;;) {
        const std::size_t lineFeed = text.find('\n', pos);
        // Text with no further line feed holds no record; the first line of the text is never a
        // candidate.
        if (lineFeed == std::string_view::npos) return 0;
        pos = lineFeed + 1;
        // One character of any kind, then ';'.
        const std::size_t marker = lineFeed + 2;
        if (marker >= text.size() || text[marker] != ';') continue;
        std::size_t at = marker + 1;
        // The year counts from 2000: "\nA;24/3/15" gives 2024-03-15, and "\nA;0/1/1" gives
        // 2000-01-01, day 36526.
        const long long y = LeadingNumber(text, at) + 2000;
        // find searches anywhere further on, so the '/' need not follow the number directly and
        // may even lie on a later line.
        at = text.find('/', at);
        if (at == std::string_view::npos) return 0;
        ++at;
        const long long m = LeadingNumber(text, at);
        at = text.find('/', at);
        if (at == std::string_view::npos) return 0;
        ++at;
        const std::size_t dayAt = at;
        const long long d = LeadingNumber(text, at);
        // The bounds keep the casts to int and unsigned in range before year_month_day checks the
        // date; month 13 or day 0 stops the whole scan, not just this line.
        if (y < -30000 || y > 30000 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
        const year_month_day date{year(static_cast<int>(y)), month(static_cast<unsigned>(m)),
                                  day(static_cast<unsigned>(d))};
        // An impossible calendar day such as "23/2/30" also ends the scan with 0.
        if (!date.ok()) return 0;
        const auto days = (sys_days(date) - kEpoch).count();
        if (days > 0) return static_cast<double>(days);
        // The scan resumes at the day's position and looks for the next line feed from there.
        pos = dayAt;
    }
}

SdLogCopier::SdLogCopier(std::istream& source, Sink target, Options options)
    : source_(source), target_(std::move(target)), options_(options) {
    // At least 2 bytes keep the read capacity (one less) at 1 or more, so every Fill can make
    // progress.
    options_.chunkSize = std::max<std::size_t>(options_.chunkSize, 2);
}

bool SdLogCopier::Fill(char* at, std::size_t count, std::size_t& got) {
    got = 0;
    // At end of file nothing is read, and that is no error: got stays 0 and Run's loop ends.
    if (count == 0 || source_.eof()) return !source_.bad();
    source_.read(at, static_cast<std::streamsize>(count));
    // A short last read sets eof and fail but not bad, so the bytes it did get still count.
    got = static_cast<std::size_t>(source_.gcount());
    return !source_.bad();
}

bool SdLogCopier::Put(const char* bytes, std::size_t count) {
    if (count == 0) return true;
    if (!target_(std::string_view(bytes, count))) return false;
    written_ += count;
    return true;
}

SdLogCopier::Outcome SdLogCopier::Run() {
    std::vector<char> buffer(options_.chunkSize);
    const std::size_t capacity = options_.chunkSize - 1;
    const auto view = [&](std::size_t n) { return std::string_view(buffer.data(), n); };

    std::size_t n = 0;
    if (!Fill(buffer.data(), capacity, n)) return Outcome::ReadError;
    double lastDate = FindFirstRecordDate(view(n));
    int stale = 0;
    std::uint64_t chunks = 0;
    while (n > 0) {
        // Every loop pass counts, refills after a NUL run included, so the progress count is not
        // the bytes written.
        ++chunks;
        if (Progress) Progress(chunks);
        const char* nul = static_cast<const char*>(std::memchr(buffer.data(), 0, n));
        if (nul != nullptr) {
            const auto len = static_cast<std::size_t>(nul - buffer.data());
            if (!Put(buffer.data(), len)) return Outcome::WriteError;
            // The whole run of NULs goes at once: a blank card must not cost a refill a byte.
            std::size_t next = len;
            while (next < n && buffer[next] == 0) ++next;
            // A NUL run that reaches the buffer end leaves rest at 0, and the refill then takes
            // the full capacity.
            const std::size_t rest = n - next;
            std::memmove(buffer.data(), buffer.data() + next, rest);
            std::size_t got = 0;
            if (!Fill(buffer.data() + rest, capacity - rest, got)) return Outcome::ReadError;
            // At the end of the source only rest remains; when that is 0 too, the loop ends with
            // Done.
            n = rest + got;
            const double date = FindFirstRecordDate(view(n));
            // A refill that shows no record at all is no progress either.
            if (date > 0 && date >= lastDate) {
                lastDate = date;
            } else if (++stale > options_.staleLimit) {
                break;
            }
            if (Cancelled()) return Outcome::Cancelled;
        } else {
            if (!Put(buffer.data(), n)) return Outcome::WriteError;
            if (Cancelled()) return Outcome::Cancelled;
            // The next chunk's own first date replaces lastDate without counting against
            // staleLimit.
            if (!Fill(buffer.data(), capacity, n)) return Outcome::ReadError;
            lastDate = FindFirstRecordDate(view(n));
        }
    }
    return Outcome::Done;
}

}  // namespace zel

namespace zel {

SdLogCopier::Outcome SettleCopy(SdLogCopier::Outcome outcome, AtomicFileWriter& target) {
    switch (outcome) {
        case SdLogCopier::Outcome::Done:
        case SdLogCopier::Outcome::Cancelled:
            // A Cancelled copy is kept like a finished one; a failed Commit returns WriteError
            // without a Cancel.
            return target.Commit() ? outcome : SdLogCopier::Outcome::WriteError;
        case SdLogCopier::Outcome::ReadError:
        case SdLogCopier::Outcome::WriteError:
            break;
    }
    target.Cancel();
    return outcome;
}

}  // namespace zel
