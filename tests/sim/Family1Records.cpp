/*
 * Implements the two record memories, the made-up record text and tag list, and the device side of
 * a record download. A memory is a flat byte vector cut into 512-byte records, and its length
 * alone decides how many records are in use. The server keeps one optional session. A GIMME
 * request starts it, Serve sends a record and marks it open, ACK and DONE advance or close it, and
 * any other frame ends it. Each fault is used up as Serve or OnFrame meets it.
 */
#include "tests/sim/Family1Records.h"

#include <algorithm>
#include <cstdio>

#include "tests/sim/Family1Wire.h"

namespace zel::sim {

namespace {

using namespace family1;

constexpr std::uint32_t kGimmeData = 16;
constexpr std::uint32_t kGimmeBackupData = 17;

bool TwoDigits(std::string_view text, std::size_t at, unsigned& value) {
    if (at + 2 > text.size()) return false;
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    value = static_cast<unsigned>((a - '0') * 10 + (b - '0'));
    return true;
}

}  // namespace

void Family1RecordMemory::Fill(std::string_view text) {
    bytes_.assign(text.begin(), text.end());
    // Rounds up to whole records with NUL padding: 1000 bytes become 1024, two records. Empty text
    // leaves no record in use.
    bytes_.resize((bytes_.size() + kFamily1RecordSize - 1) / kFamily1RecordSize *
                  kFamily1RecordSize);
}

bool Family1RecordMemory::SetRecord(std::uint32_t n, std::string_view bytes) {
    if (n >= capacity_) return false;
    bytes = bytes.substr(0, kFamily1RecordSize);
    const std::size_t start = std::size_t{n} * kFamily1RecordSize;
    // Grows with NULs up to record n, so records below n that were not in use become empty ones.
    if (bytes_.size() < start + kFamily1RecordSize) bytes_.resize(start + kFamily1RecordSize, 0);
    // Clears the whole record first, so a shorter write leaves none of the old bytes behind.
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), kFamily1RecordSize, 0);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

Family1Record Family1RecordMemory::Record(std::uint32_t n) const {
    Family1Record record{};
    // Only records in use are copied; any other record, even within the capacity, comes back all
    // NUL.
    if (n < UsedRecords()) {
        const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(n * kFamily1RecordSize);
        std::copy_n(from, kFamily1RecordSize, record.begin());
    }
    return record;
}

std::optional<std::chrono::year_month_day> Family1RecordMemory::DayOfRecord(std::uint32_t n) const {
    const Family1Record record = Record(n);
    const auto end = std::find(record.begin(), record.end(), 0);
    const std::string_view text(reinterpret_cast<const char*>(record.data()),
                                static_cast<std::size_t>(end - record.begin()));
    // Skips to the first line feed, because the record may begin in the middle of a line.
    std::size_t at = text.find('\n');
    if (at == std::string_view::npos) return std::nullopt;
    for (++at;;) {
        const std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string_view::npos) return std::nullopt;  // no whole line left
        if (auto day = Family1LineDay(text.substr(at, lineEnd - at))) return day;
        at = lineEnd + 1;
    }
}

std::optional<std::chrono::year_month_day> Family1LineDay(std::string_view line) {
    unsigned yy = 0, mm = 0, dd = 0;
    // Fixed positions: ';' at 1, then YY/MM/DD from 2. "d;18/03/01" gives 1 March 2018, while
    // "d;18/02/30" fails day.ok().
    if (line.size() < 10 || line[1] != ';' || line[4] != '/' || line[7] != '/') return {};
    if (!TwoDigits(line, 2, yy) || !TwoDigits(line, 5, mm) || !TwoDigits(line, 8, dd)) return {};
    const std::chrono::year_month_day day{std::chrono::year(2000 + static_cast<int>(yy)),
                                          std::chrono::month(mm), std::chrono::day(dd)};
    if (!day.ok()) return {};
    return day;
}

std::string MakeFamily1RecordText(const Family1RecordPlan& plan) {
    using namespace std::chrono;
    std::string text;
    // A step of zero or less would never leave the minute loop.
    if (plan.records == 0u || plan.step <= minutes(0)) return text;
    // A record count lifts the day limit and sets a byte limit of count times 512. Without one,
    // only days and until bound the text.
    const std::size_t limit =
        plan.records ? std::size_t{*plan.records} * kFamily1RecordSize : SIZE_MAX;
    const int days = plan.records ? INT32_MAX : plan.days;
    std::uint64_t slot = 0;
    auto line = [&](char kind, const year_month_day& day, minutes at) {
        char head[32];
        const auto h = duration_cast<hours>(at).count();
        const auto m = (at - hours(h)).count();
        std::snprintf(head, sizeof head, "%c;%02d/%02u/%02u %02d:%02d:00;", kind,
                      static_cast<int>(day.year()) % 100, static_cast<unsigned>(day.month()),
                      static_cast<unsigned>(day.day()), static_cast<int>(h), static_cast<int>(m));
        std::string out = head;
        for (std::size_t t = 0; t < plan.tags.size(); ++t) {
            char value[48];
            // Slot 2 and tag 1 give 20 + ((14 + 3) % 100) / 10 = 21.7. All lines for one moment
            // share a slot, so they carry the same values.
            const double v = static_cast<double>((t + 1) * 10) +
                             static_cast<double>((slot * 7 + t * 3) % 100) / 10.0;
            // Now and then a value carries a status bit, as a sensor fault would set it.
            const int status = (t == 0 && slot % 53 == 0) ? 2 : 0;
            std::snprintf(value, sizeof value, "%.1f;%d;", v, status);
            out += plan.tags[t].code + ";" + value;
        }
        out += '\n';
        return out;
    };
    for (int d = 0; d < days; ++d) {
        const year_month_day day{plan.firstDay + std::chrono::days(d)};
        for (minutes at{0}; at < hours(24); at += plan.step, ++slot) {
            // Times only grow, so the first moment past until ends the text.
            if (plan.until && sys_days(day) + at > *plan.until) return text;
            std::string lines = line('d', day, at);
            if (at % hours(1) == minutes(0)) lines += line('s', day, at);
            if (at == minutes(0)) lines += line('x', day, at);
            // Checks the limit line by line, so the line that would cross it is dropped along with
            // everything after it, and the last line stays whole.
            for (std::size_t from = 0; from < lines.size();) {
                const std::size_t to = lines.find('\n', from) + 1;
                if (text.size() + (to - from) > limit) return text;
                text.append(lines, from, to - from);
                from = to;
            }
        }
    }
    return text;
}

std::string MakeFamily1TagList(const std::vector<Family1Tag>& tags) {
    std::string codes = "c;", names = "n;", units = "u;";
    for (const Family1Tag& tag : tags) {
        codes += tag.code + ";";
        names += tag.name + ";";
        units += tag.unit + ";";
    }
    // T1 and RH give "c;T1;RH;\r\nn;...\r\nu;...\r\nk;T1;RH;"; the k line has no CR LF after it.
    return codes + "\r\n" + names + "\r\n" + units + "\r\nk;" + codes.substr(2);
}

std::optional<Family1RecordServer::Reply> Family1RecordServer::OnFrame(
    std::uint32_t code, std::span<const std::uint8_t> payload) {
    if (code == kGimmeData || code == kGimmeBackupData) {
        if (payload.size() != 4) {
            report_("record request without its record number");
            // A wrong length is reported and answered with nothing, leaving any earlier session
            // untouched.
            return Reply{};
        }
        // Big-endian: bytes 00 00 01 02 give 258.
        const std::uint32_t record = (std::uint32_t{payload[0]} << 24) |
                                     (std::uint32_t{payload[1]} << 16) |
                                     (std::uint32_t{payload[2]} << 8) | payload[3];
        const bool backup = code == kGimmeBackupData;
        requests_.push_back({backup, record});
        session_ = Session{backup, record, false};
        return Serve(record);
    }
    if (code == kAck && session_) {
        if (!session_->open) {
            report_("ACK with no record waiting for it");
            return Reply{};
        }
        const std::uint32_t record = session_->record;
        // The record goes again, flagged resend. When the count runs out, the fault clears and its
        // count returns to 1.
        if (faults_.loseAckAfterRecord == record && faults_.loseAckTimes > 0) {
            if (--faults_.loseAckTimes == 0) {
                faults_.loseAckAfterRecord.reset();
                faults_.loseAckTimes = 1;
            }
            Reply again = Serve(record);
            again.resend = true;
            return again;
        }
        return Serve(record + 1);
    }
    if (code == kDone && session_) {
        // The program has what it wanted (or gave up on an answer it could not use).
        session_->open = false;
        return Reply{};
    }
    // Any other frame, and an ACK or DONE with no session, ends the download and is not answered
    // here.
    session_.reset();
    return std::nullopt;
}

Family1RecordServer::Reply Family1RecordServer::Serve(std::uint32_t record) {
    session_->record = record;
    // Stays closed unless a record goes out, so an ACK after a DONE, a dropped end or a lost end
    // DONE is reported.
    session_->open = false;
    if (faults_.dropLinkAtRecord == record) {
        faults_.dropLinkAtRecord.reset();
        session_.reset();
        return Reply{{}, false, true};
    }
    const Family1RecordMemory& memory = session_->backup ? backup_ : normal_;
    // The end is the capacity, not the records in use, so records between the two go out all NUL.
    if (record >= memory.Capacity()) {
        if (faults_.loseEndDone > 0) {
            --faults_.loseEndDone;
            return Reply{};
        }
        return Reply{{kSoh, kDone, kEot}};
    }
    bool badCrc = false;
    std::uint32_t number = record;
    if (faults_.failRecord == record && faults_.failRecordTimes > 0) {
        if (--faults_.failRecordTimes == 0) {
            faults_.failRecord.reset();
            faults_.failRecordTimes = 1;
        }
        if (faults_.failure == Family1RecordFaults::Failure::BadCrc)
            badCrc = true;
        else
            number = record + 2;
    }
    session_->open = true;
    // Counts every record frame, resent and broken ones included.
    ++recordsSent_;
    return Reply{BlockFrame(number, memory.Record(record), badCrc)};
}

}  // namespace zel::sim
