#pragma once
// One logged-data bank of a ZEL-717 / ZEL-8140 device, filled with generated records: a ring
// of fixed-length text lines, one per interval from a first day on, the oldest overwritten
// once the ring is full. One slot always stays free, so the first and the end address differ
// whenever the bank holds data. Addresses are byte offsets in the bank.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zel::sim {

struct Family2BankConfig {
    int sizeKiB = 8;
    int records = 100;  // generated; only the newest that fit are kept
    std::chrono::sys_days firstDay{std::chrono::year{2018} / 3 / 1};
    int intervalMinutes = 60;
    std::string header = "Date,Time,Code,Value,Status";  // what "PRHE" answers
};

class Family2Bank {
public:
    // "yy/mm/dd,hh:mm,A1,vvvv.vv,ssss" and CR LF.
    static constexpr std::size_t kRecordLength = 32;

    explicit Family2Bank(const Family2BankConfig& config);

    const Family2BankConfig& Config() const { return config_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Stored() const { return stored_; }
    bool Wrapped() const;
    // Address of the oldest record kept, and where the next record would go.
    std::size_t First() const { return AddressOfRecord(config_.records - stored_); }
    std::size_t End() const { return AddressOfRecord(config_.records); }
    // The first record kept on or after `day`; End() when there is none.
    std::size_t AddressOf(std::chrono::sys_days day) const;
    // The bytes from `first` up to `last`, past the end of the bank and on from its start when
    // `first` is above `last`. Both must be below Size().
    std::string Range(std::size_t first, std::size_t last) const;

    // An address as the device writes it: upper-case hexadecimal, at least six digits.
    static std::string AddressText(std::size_t address);
    // The record generated as number `index` (from 0), as it stands in the bank.
    std::string Record(std::size_t index) const;

private:
    std::size_t AddressOfRecord(std::size_t index) const {
        return index * kRecordLength % bytes_.size();
    }

    Family2BankConfig config_;
    std::size_t stored_ = 0;
    std::string bytes_;
};

}  // namespace zel::sim
