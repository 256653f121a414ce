/*
 * Builds the bank's ring once, at construction: the newest generated records are written into a
 * string of erased bytes. Later calls don't scan those bytes. They work out addresses, dates and
 * the wrapped flag from the configuration and the count kept, and only Range copies bytes out.
 */
#include "tests/sim/Family2Bank.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace zel::sim {

namespace {
// Flash that was never written.
constexpr char kErased = '\xFF';
}  // namespace

Family2Bank::Family2Bank(const Family2BankConfig& config) : config_(config) {
    if (config.sizeKiB < 1 || config.records < 0 || config.intervalMinutes < 1)
        throw std::invalid_argument("bank needs a size, a record count and an interval");
    bytes_.assign(static_cast<std::size_t>(config.sizeKiB) * 1024, kErased);
    const std::size_t slots = bytes_.size() / kRecordLength;
    // One slot always stays free: a 4 KiB bank has 4096 / 32 = 128 slots, so of 200 records it
    // keeps 127, numbers 73 to 199.
    stored_ = std::min(static_cast<std::size_t>(config.records), slots - 1);
    for (std::size_t i = config.records - stored_; i < static_cast<std::size_t>(config.records);
         ++i) {
        // A whole number of KiB always divides into 32-byte slots, so a record never straddles the
        // end of the ring.
        bytes_.replace(AddressOfRecord(i), kRecordLength, Record(i));
    }
}

bool Family2Bank::Wrapped() const {
    // Counts every record generated, kept or overwritten: 100 records of 32 bytes fill 3200 of
    // 8192 bytes, so not wrapped. Exactly filling the bank also counts, because the free slot
    // means one record was lost.
    return static_cast<std::size_t>(config_.records) * kRecordLength >= bytes_.size();
}

std::string Family2Bank::Record(std::size_t index) const {
    using namespace std::chrono;
    const auto when = config_.firstDay + minutes(index * config_.intervalMinutes);
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const auto minute = duration_cast<minutes>(when - day).count();
    char text[kRecordLength + 8];
    std::snprintf(text, sizeof text, "%02d/%02u/%02u,%02d:%02d,A1,%07.2f,%04d\r\n",
                  static_cast<int>(date.year()) % 100, static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(minute / 60),
                  static_cast<int>(minute % 60), static_cast<double>(index % 1000) * 0.25,
                  static_cast<int>(index % 10000));
    // Always 32 bytes. For example, index 25 at hourly intervals stands one day and one hour after
    // the first day's midnight, with value 25 * 0.25 written "0006.25" and status "0025".
    return std::string(text, kRecordLength);
}

std::size_t Family2Bank::AddressOf(std::chrono::sys_days day) const {
    using namespace std::chrono;
    const auto oldest = static_cast<long long>(config_.records - stored_);
    // Rounds up to the next record: with hourly records, a day 1440 minutes after the first day
    // gives index 24, address 768.
    const long long sinceFirst = duration_cast<minutes>(day - config_.firstDay).count();
    // The first record at or after the day's midnight.
    long long index =
        sinceFirst <= 0 ? 0 : (sinceFirst + config_.intervalMinutes - 1) / config_.intervalMinutes;
    // A day before the oldest record kept gives the oldest. A day after the newest gives
    // `records`, whose address is End().
    index = std::clamp<long long>(index, oldest, config_.records);
    return AddressOfRecord(static_cast<std::size_t>(index));
}

std::string Family2Bank::Range(std::size_t first, std::size_t last) const {
    if (first <= last) return bytes_.substr(first, last - first);
    return bytes_.substr(first) + bytes_.substr(0, last);
}

std::string Family2Bank::AddressText(std::size_t address) {
    char text[24];
    std::snprintf(text, sizeof text, "%06zX", address);
    return text;
}

}  // namespace zel::sim
