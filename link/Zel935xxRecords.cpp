// Logged records of the family 1 interface: the download of a range of records into a file,
// and the searches that probe one record at a time for the ends of a date window and for the
// last record in use.

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "link/Zel935xxInterface.h"
#include "platform/AtomicFileWriter.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

using namespace zel;

namespace {

// The leading number of `text` as strtol reads it (blanks, a sign, decimal digits); 0 without
// digits. Large values saturate, which no calendar accepts anyway.
long long LeadingLong(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), 1'000'000'000LL);
    return negative ? -value : value;
}

// The text of the record in DataBuffer, up to its NUL.
std::string_view RecordText(const std::array<std::uint8_t, TZelInterface::kDataBufferSize>& data) {
    const auto end = std::find(data.begin(), data.end(), 0);
    return {reinterpret_cast<const char*>(data.data()),
            static_cast<std::size_t>(end - data.begin())};
}

// The day of the first dated whole line after the record's first line feed. The text before
// that line feed belongs to a line the record before began, and the text after the last one
// to a line the next record ends: neither can be read for a date.
std::optional<std::chrono::sys_days> FirstRecordDay(std::string_view text) {
    std::size_t at = text.find('\n');
    if (at == std::string_view::npos) return std::nullopt;
    for (++at;;) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;
        if (auto day = TZel935XXInterface::ParseRecordDate(text.substr(at, end - at))) return day;
        at = end + 1;
    }
}

}  // namespace

std::optional<std::chrono::sys_days> TZel935XXInterface::ParseRecordDate(std::string_view line) {
    using namespace std::chrono;
    if (line.size() < 2 || line[1] != ';') return std::nullopt;
    const long long yy = LeadingLong(line.substr(2));
    const std::size_t slash1 = line.find('/', 2);
    if (slash1 == std::string_view::npos) return std::nullopt;
    const long long mm = LeadingLong(line.substr(slash1 + 1));
    const std::size_t slash2 = line.find('/', slash1 + 1);
    if (slash2 == std::string_view::npos) return std::nullopt;
    const long long dd = LeadingLong(line.substr(slash2 + 1));
    const long long y = yy + 2000;
    if (y < 1 || y > 9999 || mm < 1 || mm > 12 || dd < 1 || dd > 31) return std::nullopt;
    const year_month_day day{year(static_cast<int>(y)), month(static_cast<unsigned>(mm)),
                             std::chrono::day(static_cast<unsigned>(dd))};
    if (!day.ok()) return std::nullopt;
    return sys_days(day);
}

bool TZel935XXInterface::RecordBeforeDate(RecordTime date) const {
    const auto day = FirstRecordDay(RecordText(DataBuffer));
    return day && *day < date;
}

bool TZel935XXInterface::RecordAfterDate(RecordTime date) const {
    if (DataBuffer[0] == 0) return true;
    const auto day = FirstRecordDay(RecordText(DataBuffer));
    return day && *day > date;
}

std::string TZel935XXInterface::DownloadData(std::uint32_t first, std::uint32_t last, bool backup,
                                             const std::string& fileName) {
    // Text mode: the device's line feeds are CR LF on disk.
    std::unique_ptr<AtomicFileWriter> file;
    if (!fileName.empty()) {
        file = std::make_unique<AtomicFileWriter>(
            fileName, AtomicFileWriter::Options{.textMode = true,
                                                .maxBytes = AtomicFileWriter::kDownloadCap});
        if (!file->IsOpen()) return StoreFailure(*file, fileName);
    }
    auto finish = [&]() -> std::string {
        if (file && !file->Commit()) return StoreFailure(*file, fileName);
        return {};
    };

    const std::uint32_t request = backup ? code935xx::GimmeBackupData : code935xx::GimmeData;
    BlockNumber = first;
    SendCommand(request, true);
    CommandRetries = 0;
    BytesTransferred = 0;
    TotalBytes = SaturatedInt(last > first ? std::uint64_t{last - first} * kImageBlockSize : 0);
    DataBuffer[0] = 0;
    int repeats = 0;
    for (;;) {
        if (!ReceiveAnswer()) return Text("DATA_GET_FAILED");
        switch (ParseAnswer(false)) {
            case kAnswerBlock: {
                // On disk before the device is told to go on: a record that cannot be kept
                // ends the download instead of being dropped.
                if (file && !file->Write(RecordText(DataBuffer))) {
                    SendCommand(code935xx::Done, true);
                    return StoreFailure(*file, fileName);
                }
                const bool lastOne = BlockNumber >= last;
                SendCommand(lastOne ? code935xx::Done : code935xx::Ack);
                CommandRetries = 0;
                repeats = 0;
                ++BlockNumber;
                if (lastOne) return finish();
                BytesTransferred = SaturatedInt(std::uint64_t{BlockNumber - first} * kImageBlockSize);
                break;
            }
            case kAnswerDone:
                return finish();  // the device has no more records
            case kAnswerPreviousBlock:
                // The device missed our ACK and sent the record again.
                if (++repeats > kMaxBlockRepeats) {
                    Log("Block repeated too often");
                    return Text("DATA_GET_FAILED");
                }
                SendCommand(code935xx::Ack);
                CommandRetries = 0;
                break;
            case kAnswerNak:
                // The request carries BlockNumber: the download goes on where it was.
                if (CommandRetries < 3) SendCommand(request);
                break;
            default:
                if (CommandRetries == 2)
                    SendCommand(request);
                else
                    SendCommand(code935xx::Done, true);
        }
        // The next BLOCK is checked as a record again.
        LastCode = request;
    }
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> TZel935XXInterface::NarrowByDate(
    std::string& error, std::uint32_t low, std::uint32_t high, bool backup,
    const std::function<bool()>& probeIsBelow) {
    if (!error.empty()) return std::nullopt;
    while (high > low + 1) {
        error = DownloadData(high, high, backup, {});
        if (!error.empty()) return std::nullopt;
        const std::uint32_t half = (high - low + 1) / 2;
        if (probeIsBelow()) {
            low = high;
            high = high + half;
        } else {
            high = low + half;
        }
    }
    return std::pair(low, high);
}

std::optional<std::uint32_t> TZel935XXInterface::FindLastRecordByDate(
    std::string& error, std::uint32_t low, std::uint32_t high, RecordTime date, bool backup) {
    const auto range =
        NarrowByDate(error, low, high, backup, [&] { return !RecordAfterDate(date); });
    if (!range) return std::nullopt;
    return range->second;
}

std::optional<std::uint32_t> TZel935XXInterface::FindFirstRecordByDate(
    std::string& error, std::uint32_t low, std::uint32_t high, RecordTime date, bool backup) {
    const auto range =
        NarrowByDate(error, low, high, backup, [&] { return RecordBeforeDate(date); });
    if (!range) return std::nullopt;
    return range->first;
}

std::optional<std::uint32_t> TZel935XXInterface::FindLastUsedRecord(std::string& error,
                                                                    std::uint32_t low,
                                                                    std::uint32_t high) {
    if (!error.empty()) return std::nullopt;
    for (;;) {
        error = DownloadData(high, high, false, {});
        if (!error.empty()) return std::nullopt;
        if (high == low) return high;
        const std::uint32_t half = (high - low) / 2;
        if (DataBuffer[0] != 0) {
            low = high;
            high = high + half;
        } else {
            high = low + half;
        }
    }
}
