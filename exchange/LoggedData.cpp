/*
 * Turns logged-data record lines of families 1 and 4 into table rows and builds their header
 * lines. A ReadDataRecord function picks the lines of one record kind from a TextLineReader. The
 * matching FormatCsvRow function splits the fields after the time stamp and, for each requested
 * code in turn, appends that code's value when its status allows it, so every code owns one column
 * even when a record lacks it. Header codes stay in device bytes because they are compared byte
 * for byte with record fields. Family 1 can also cut a raw record file's tail in place, dropping
 * lines dated after an end day.
 */
#include "exchange/LoggedData.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <optional>

#include "exchange/CsvWriter.h"
#include "link/Zel935xxInterface.h"
#include "platform/CodePages.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

using std::chrono::year_month_day;

// The first field equal to `code` among every `stride`-th field; its position or npos.
std::size_t FindCode(const FieldList& fields, std::string_view code, std::size_t stride) {
    // Only positions 0, stride, 2 × stride … are compared, so a value or status that equals a code
    // is never taken for it; family 1 passes 3 (code;value;status) and family 4 passes 2.
    for (std::size_t j = 0; j < fields.size(); j += stride)
        if (fields[j] == code) return j;
    return std::string_view::npos;
}

void AppendValue(std::string& row, std::string_view text) {
    // When LeadingReal finds no number, nothing is appended and the cell stays empty; the caller
    // still adds the ';' that keeps the columns aligned.
    if (const std::optional<double> value = LeadingReal(text)) AppendCsvValue(row, *value);
}

std::string_view WithoutLineFeed(std::string_view line) {
    // Only one trailing LF is removed; the record readers hand lines over with their line feed.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The lines of a text, each without its line end (CR LF or LF).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Stops when the text is used up, so a final line end adds no empty last line: "a\r\nb\n"
    // gives {"a", "b"}, while "a\n\nb" keeps the empty middle line.
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (feed == std::string_view::npos) break;
        text.remove_prefix(feed + 1);
    }
    return lines;
}

// "label" and the fields of a tag-list line after its first ';', in UTF-8.
std::string TagListHeaderLine(std::string_view label, const std::vector<std::string_view>& lines,
                              std::size_t index) {
    std::vector<std::string> fields;
    // A missing line, or one without ';', leaves `fields` empty and gives a header line with only
    // the label.
    if (index < lines.size()) {
        const std::size_t semi = lines[index].find(';');
        if (semi != std::string_view::npos) {
            std::string_view rest = lines[index].substr(semi + 1);
            // Each part is converted from Windows-1252, and a trailing ';' yields one empty last
            // field: "n;Temp;" gives "Temp" and "".
            for (;;) {
                const std::size_t next = rest.find(';');
                fields.push_back(Cp1252ToUtf8(rest.substr(0, next)));
                if (next == std::string_view::npos) break;
                rest.remove_prefix(next + 1);
            }
        }
    }
    return CsvHeaderLine(label, fields);
}

}  // namespace

// --- Family 1 ---

bool ReadDataRecord935xx(TextLineReader& in, int kind, std::string& line) {
    static constexpr char kPrefixes[] = {'d', 's', 'x'};
    // The kind is checked inside the loop, so an unknown kind returns the first line read; a known
    // kind skips lines until one starts with its letter (either case) followed by ';'.
    while (in.Next(line)) {
        if (kind < 1 || kind > 3) return true;
        if (line.size() >= 2 && line[1] == ';' &&
            std::tolower(static_cast<unsigned char>(line[0])) == kPrefixes[kind - 1])
            return true;
    }
    return false;
}

void SplitFields935xx(std::string_view text, FieldList& fields) {
    fields.clear();
    text = text.substr(0, text.find('\n'));
    // An empty text is one empty field, as a lone ';' would be.
    do {
        // A trailing ';' adds nothing: "T1;3.5;0;" and "T1;3.5;0" both give T1, 3.5, 0.
        const std::size_t semi = text.find(';');
        fields.push_back(text.substr(0, semi));
        if (semi == std::string_view::npos) break;  // the missing last ';'
        text.remove_prefix(semi + 1);
    } while (!text.empty());
}

std::string FormatCsvRow935xx(std::string_view line, std::span<const std::string> codes) {
    // For example, in "d;24/05/01 12:00:00;T1;3.5;0;" the space sits at 10, the time is the 8
    // characters up to the ';' at 19, and the tag fields start after that ';'.
    const auto day = TZel935XXInterface::ParseRecordDate(line);
    const std::size_t space = line.find(' ');
    if (!day || space == std::string_view::npos) return {};
    const std::size_t semi = line.find(';', space + 1);
    // A ';' right after the space means an empty time, which is refused.
    if (semi == std::string_view::npos || semi == space + 1) return {};

    std::string row;
    row.reserve(line.size() + 16);
    AppendCsvTimeStamp(row, year_month_day(*day), line.substr(space + 1, semi - space - 1));
    row += ';';
    // Reused per thread to keep its capacity between rows; SplitFields935xx clears it, and its
    // views point into `line`, so they are valid only within this call.
    thread_local FieldList fields;
    SplitFields935xx(line.substr(semi + 1), fields);
    for (const std::string& code : codes) {
        const std::size_t j = FindCode(fields, code, 3);
        // j + 2 < size makes sure both the value and the status follow the code.
        if (j != std::string_view::npos && j + 2 < fields.size()) {
            // A status that is no number counts as unusable.
            const int status = ReadInt(fields[j + 2], 1);
            // Only a status whose low five bits are all zero is usable: "0" and "32" keep the
            // value, while "4" leaves the cell empty.
            if ((status & 31) == 0) AppendValue(row, fields[j + 1]);
        }
        // The ';' is added for every code, found or not, so each row has one cell per header
        // column.
        row += ';';
    }
    row += '\n';
    return row;
}

LogTableHeader LogTableHeader935xx(std::string_view tagList) {
    const std::vector<std::string_view> lines = Lines(tagList);
    LogTableHeader header;
    // The first line holds the codes used for matching; substr(2) drops its two-character prefix,
    // and the codes stay as device bytes.
    if (!lines.empty() && lines[0].size() >= 2) {
        FieldList codes;
        SplitFields935xx(lines[0].substr(2), codes);
        header.Codes.assign(codes.begin(), codes.end());
    }
    header.Text = TagListHeaderLine("Tag name", lines, 1) + TagListHeaderLine("Unit", lines, 2) +
                  TagListHeaderLine("Code", lines, 3);
    return header;
}

std::size_t TrimmedTailLength935xx(std::string_view tail, std::chrono::sys_days endDay) {
    // Walks backward one line at a time: each pass takes the text after the last line feed before
    // `keep` and either keeps that line or cuts it.
    std::size_t keep = tail.size();
    for (;;) {
        const std::size_t feed = tail.substr(0, keep).rfind('\n');
        // With no line feed left, the first line of the window is never parsed, since the window
        // may start inside a line; the trim stops there and keeps it.
        if (feed == std::string_view::npos) return keep;
        const auto day =
            TZel935XXInterface::ParseRecordDate(tail.substr(feed + 1, keep - feed - 1));
        // A line with no date, such as the empty text after a final line feed, is cut like a late
        // one. With "…\nd;24/05/01 …\nd;24/05/03 …\n" and an end of 05/02, the empty tail and the
        // 05/03 line go, and the result ends right after the 05/01 text, without its line feed.
        if (day && *day <= endDay) return keep;
        // The line goes, with the line end before it (CR LF in a text-mode file).
        keep = feed;
        if (keep > 0 && tail[keep - 1] == '\r') --keep;
    }
}

TrimResult TrimRecordFile935xx(const std::string& path, std::chrono::sys_days endDay) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // A file that does not exist is reported apart from other open errors.
    if (fd < 0) return errno == ENOENT ? TrimResult::Missing : TrimResult::Failed;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    bool ok = size >= 0;
    if (ok) {
        const auto length = static_cast<std::size_t>(size);
        // Only the last kTrimWindow935xx bytes, or the whole file when it is shorter, are read and
        // searched.
        const std::size_t count = std::min(length, kTrimWindow935xx);
        std::string tail(count, '\0');
        const off_t from = size - static_cast<off_t>(count);
        std::size_t got = 0;
        while (ok && got < count) {
            const ssize_t n =
                ::pread(fd, tail.data() + got, count - got, from + static_cast<off_t>(got));
            // An interrupted read is retried; a zero-byte read ends the loop as a failure instead
            // of looping forever.
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) got += static_cast<std::size_t>(n);
        }
        if (ok) {
            const std::size_t keep = TrimmedTailLength935xx(tail, endDay);
            // The file is truncated only when something is cut, at the window start plus the kept
            // length.
            if (keep < count) ok = ::ftruncate(fd, from + static_cast<off_t>(keep)) == 0;
        }
    }
    // After a successful open the descriptor is closed on every path, and a failing close also
    // makes the result Failed.
    ok = ::close(fd) == 0 && ok;
    return ok ? TrimResult::Done : TrimResult::Failed;
}

// --- Family 4 ---

bool ReadDataRecord070(TextLineReader& in, int kind, std::string& line) {
    while (in.Next(line)) {
        if (kind != 1 && kind != 2) return true;
        if (line.size() >= 2 && line[0] == (kind == 1 ? 'D' : 'S') && line[1] == ';') return true;
    }
    return false;
}

void SplitFields070(std::string_view text, FieldList& fields) {
    fields.clear();
    // No empty field follows a trailing ';', and an empty text gives no fields: "T1;3.5;" and
    // "T1;3.5" both give T1, 3.5, while ";;" gives two empty fields.
    for (;;) {
        const std::size_t semi = text.find(';');
        if (semi == std::string_view::npos) break;
        fields.push_back(text.substr(0, semi));
        text.remove_prefix(semi + 1);
    }
    if (!text.empty()) fields.push_back(text);
}

std::string FormatCsvRow070(std::string_view line, std::span<const std::string> codes) {
    line = WithoutLineFeed(line);
    const std::size_t semi = line.find(';');
    // The twelve stamp characters follow the first ';', so the line needs at least semi + 13
    // characters.
    if (semi == std::string_view::npos || line.size() < semi + 13) return {};
    const std::string_view stamp = line.substr(semi + 1, 12);
    for (const char c : stamp)
        if (!IsDigit(c)) return {};
    // Two-digit years count from 2000: "240501123000" is 2024-05-01 at 12:30:00, while a month
    // "13" or April "31" fails ok().
    const year_month_day day{std::chrono::year(2000 + TwoDigits(stamp, 0)),
                             std::chrono::month(static_cast<unsigned>(TwoDigits(stamp, 2))),
                             std::chrono::day(static_cast<unsigned>(TwoDigits(stamp, 4)))};
    if (!day.ok()) return {};
    std::string_view rest = line.substr(semi + 13);
    // Only ';' or the line end may follow the stamp; a line that ends right after the stamp gives
    // a row of empty cells.
    if (!rest.empty() && rest.front() != ';') return {};
    if (!rest.empty()) rest.remove_prefix(1);

    std::string time;
    time.append(stamp.substr(6, 2)).append(":").append(stamp.substr(8, 2)).append(":");
    time.append(stamp.substr(10, 2));
    std::string row;
    row.reserve(line.size() + 16);
    AppendCsvTimeStamp(row, day, time);
    row += ';';
    thread_local FieldList fields;
    SplitFields070(rest, fields);
    for (const std::string& code : codes) {
        const std::size_t j = FindCode(fields, code, 2);
        if (j != std::string_view::npos && j + 1 < fields.size()) {
            const std::string_view value = fields[j + 1];
            // A status mark leaves the value usable only as "*A".
            const std::size_t star = value.find('*');
            // For example, "3.5" and "3.5*A" are appended, while "3.5*E" or a value ending in a
            // lone "*" leaves the cell empty.
            if (star == std::string_view::npos ||
                (star + 1 < value.size() && value[star + 1] == 'A'))
                AppendValue(row, value);
        }
        row += ';';
    }
    row += '\n';
    return row;
}

LogTableHeader LogTableHeader070(const LogColumns070& columns) {
    std::vector<std::string> names;
    std::vector<std::string> units;
    std::vector<std::string> codes;
    LogTableHeader header;
    for (const LogColumn070& column : columns) {
        names.push_back(column.TagName);
        units.push_back(column.Unit);
        codes.push_back(column.Code);
        // Header texts stay in UTF-8, while the matching codes become Windows-1252 so FindCode can
        // compare them with the record bytes.
        header.Codes.push_back(Utf8ToCp1252(column.Code));
    }
    header.Text = CsvHeaderLine("Tag name", names) + CsvHeaderLine("Unit", units) +
                  CsvHeaderLine("Code", codes);
    return header;
}

}  // namespace zel
