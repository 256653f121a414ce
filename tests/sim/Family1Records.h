#pragma once
// The logged records of a family 1 device: two memories (normal and backup) of numbered
// 512-byte records, made-up record text to fill them, and the device's side of a record
// download: GIMME DATA / GIMME BACKUP DATA carry a record number and are answered with that
// record as a BLOCK; each ACK brings the next record, a DONE from the program ends the
// download, and a request or an ACK past the end of the memory is answered DONE.
//
// A memory holds its records in use from 0 on, then empty records (all NUL) up to its
// capacity. The record text is one stream of lines cut into 512-byte blocks, so a record can
// begin in the middle of a line; the last record in use ends with a whole line and NULs.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel::sim {

inline constexpr std::size_t kFamily1RecordSize = 512;
// The largest SD card and the internal backup memory, in records.
inline constexpr std::uint32_t kFamily1NormalCapacity = 4194304;
inline constexpr std::uint32_t kFamily1BackupCapacity = 7951;

using Family1Record = std::array<std::uint8_t, kFamily1RecordSize>;

class Family1RecordMemory {
public:
    explicit Family1RecordMemory(std::uint32_t capacity) : capacity_(capacity) {}

    std::uint32_t Capacity() const { return capacity_; }
    void SetCapacity(std::uint32_t capacity) { capacity_ = capacity; }
    // Records 0 to UsedRecords() - 1 are in use; 0 for an all-empty memory.
    std::uint32_t UsedRecords() const {
        return static_cast<std::uint32_t>(bytes_.size() / kFamily1RecordSize);
    }

    void Clear() { bytes_.clear(); }
    // Cuts the text into records from record 0 on, the last one padded with NULs.
    void Fill(std::string_view text);
    // Puts exactly these bytes (at most 512, padded with NULs) into record n; records below n
    // that were not in use become empty ones (held in memory, so keep n small). False, and
    // nothing changed, for a record past the capacity.
    bool SetRecord(std::uint32_t n, std::string_view bytes);

    // Record n as the device sends it (all NUL past the records in use).
    Family1Record Record(std::uint32_t n) const;
    // The day of the first whole dated line after the first line feed of record n, which is
    // where a date search looks; none for an empty record or one without such a line.
    std::optional<std::chrono::year_month_day> DayOfRecord(std::uint32_t n) const;

private:
    std::uint32_t capacity_;
    std::vector<std::uint8_t> bytes_;
};

// One logged tag: its code in the records and its name and unit in the tag list.
struct Family1Tag {
    std::string code;
    std::string name;
    std::string unit;
};

// Made-up records: every `step` from midnight of each day a "d;" line, on every full hour an
// "s;" line after it and at midnight an "x;" line after those, each as
// "K;YY/MM/DD hh:mm:ss;" followed by code;value;status; per tag and a line feed.
struct Family1RecordPlan {
    std::chrono::sys_days firstDay{std::chrono::year(2018) / 3 / 1};
    int days = 30;
    std::chrono::minutes step{15};
    std::vector<Family1Tag> tags{
        {"T1", "Air temperature", "degC"}, {"RH", "Humidity", "%"}, {"P1", "Pressure", "hPa"}};
    // When set, the lines go on (past `days` if need be) until they fill exactly this many
    // records, the last line whole inside the last record; 0 gives no text.
    std::optional<std::uint32_t> records;
    // When set, no line is later than this moment.
    std::optional<std::chrono::sys_seconds> until;
};

std::string MakeFamily1RecordText(const Family1RecordPlan& plan);
// The tag list a device with these tags answers: four lines separated by CR LF, each with a
// two-character prefix: "c;" codes, "n;" names, "u;" units, "k;" codes again.
std::string MakeFamily1TagList(const std::vector<Family1Tag>& tags);
// The day of a record line "K;YY/MM/DD...", none when it has no valid one.
std::optional<std::chrono::year_month_day> Family1LineDay(std::string_view line);

struct Family1RecordFaults {
    // The ACK after this record is lost the next `loseAckTimes` times: the record comes again.
    std::optional<std::uint32_t> loseAckAfterRecord;
    int loseAckTimes = 1;
    // This record goes out broken the next `failRecordTimes` times it is sent: with a wrong
    // CRC, or carrying a number that is neither the one asked for nor the one before.
    enum class Failure { BadCrc, WrongNumber };
    std::optional<std::uint32_t> failRecord;
    int failRecordTimes = 1;
    Failure failure = Failure::BadCrc;
    // When the device is about to send this record it drops the link instead (once).
    std::optional<std::uint32_t> dropLinkAtRecord;
    // The next N DONE answers that say the memory has no more records are not sent.
    int loseEndDone = 0;
};

class Family1RecordServer {
public:
    // What the device does about a frame: send these bytes (after the resend pause when
    // `resend`, the record whose ACK was lost), or drop the link.
    struct Reply {
        std::vector<std::uint8_t> bytes;
        bool resend = false;
        bool dropLink = false;
    };
    struct Request {
        bool backup = false;
        std::uint32_t record = 0;
        bool operator==(const Request&) const = default;
    };
    using Report = std::function<void(std::string)>;

    explicit Family1RecordServer(Report report) : report_(std::move(report)) {}

    Family1RecordMemory& Normal() { return normal_; }
    Family1RecordMemory& Backup() { return backup_; }
    Family1RecordFaults& GetFaults() { return faults_; }

    // A frame the program sent: the reply when it belongs to a record download (a request,
    // or the ACK or DONE after a record), else nothing, and any download has ended.
    std::optional<Reply> OnFrame(std::uint32_t code, std::span<const std::uint8_t> payload);

    // What happened: every request in order (the probes of a search), records sent.
    const std::vector<Request>& Requests() const { return requests_; }
    int RecordsSent() const { return recordsSent_; }

private:
    struct Session {
        bool backup = false;
        std::uint32_t record = 0;  // the record sent last, or the one past the end
        bool open = false;         // a record went out and waits for ACK or DONE
    };
    Reply Serve(std::uint32_t record);

    Report report_;
    Family1RecordMemory normal_{kFamily1NormalCapacity};
    Family1RecordMemory backup_{kFamily1BackupCapacity};
    Family1RecordFaults faults_;
    std::optional<Session> session_;
    std::vector<Request> requests_;
    int recordsSent_ = 0;
};

}  // namespace zel::sim
