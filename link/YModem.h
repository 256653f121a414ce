#pragma once
// The state of one Ymodem transfer and what the sender and the receiver share: the link the
// bytes travel over, the control characters, the check sums and the byte waits.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Transport.h"
#include "platform/Clock.h"
#include "platform/WaitHooks.h"

namespace zel {

namespace ymodem {

inline constexpr std::uint8_t SOH = 0x01;
inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t EOT = 0x04;
inline constexpr std::uint8_t ACK = 0x06;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::uint8_t CAN = 0x18;
inline constexpr std::uint8_t ESC = 0x1B;
inline constexpr std::uint8_t CRC_START = 'C';
inline constexpr std::uint8_t STREAM_START = 'G';
inline constexpr std::uint8_t PAD = 0x1A;

inline constexpr std::size_t kShortBlock = 128;
inline constexpr std::size_t kLongBlock = 1024;
// Header (start byte, number, complement) + 1024 data bytes + two CRC bytes.
inline constexpr std::size_t kMaxPacket = 3 + kLongBlock + 2;

// Result codes: negative; 0 or a length means success.
inline constexpr int kTimeout = -200;
inline constexpr int kRetriesExceeded = -201;
inline constexpr int kWriteFailed = -202;
inline constexpr int kFileReadFailed = -203;
inline constexpr int kLinkLost = -204;
inline constexpr int kReceiverCancelled = -302;
inline constexpr int kUserCancelled = -303;

}  // namespace ymodem

// Progress of the running transfer; the interface exposes it to the window while it runs.
struct YModemProgress {
    std::atomic<std::int64_t> TotalBytes{0};
    std::atomic<std::int64_t> BytesTransferred{0};
};

// What a transfer runs over: the device link, the clock for its time-outs, the hooks that keep
// the window alive between packets, the communication log and the progress counters.
struct YModemLink {
    Transport& transport;
    Clock& clock;
    WaitHooks hooks{};
    std::function<void(std::string_view line)> log{};
    YModemProgress* progress = nullptr;
};

// One transfer. Bytes are read through a small read-ahead buffer; Purge drops it together with
// what the transport holds.
class YModem {
public:
    explicit YModem(const YModemLink& link) : link_(link) {}
    YModem(const YModem&) = delete;
    YModem& operator=(const YModem&) = delete;

    // Transfer state (all 0 when created).
    std::uint32_t BlockNumber = 0;
    bool UseCrc = false;
    bool WaitAck = false;
    std::uint8_t StartChar = 0;
    std::int32_t CanCount = 0;

    const YModemLink& Link() const { return link_; }

    // The next byte (0..255), or kTimeout when more than `timeout` passed since the call
    // (at least one poll, also with a time-out of 0), kLinkLost, or kUserCancelled when
    // `honourCancel` is set and the user's cancel flag is up.
    int ReadByte(Millis timeout, bool honourCancel = true);
    // Drops every byte that has arrived and not been read.
    void Purge();
    // Writes the bytes, input purged first. False when not all of them went out.
    bool WritePurged(std::span<const std::uint8_t> bytes);
    // Waits until the line has been quiet for `quiet` (at most `limit`), dropping what comes.
    void DrainUntilQuiet(Millis quiet, Millis limit);

    void Log(std::string_view line) const;
    void LogCode(std::string_view format, int code) const;
    void AddProgress(std::int64_t bytes) const;
    void SetTotal(std::int64_t bytes) const;
    // Pumps the window; true when the user asked to cancel.
    bool PumpCancelled() const;

private:
    bool Fill(Millis timeout, bool honourCancel, int& failure);

    YModemLink link_;
    std::array<std::uint8_t, 4096> ahead_{};
    std::size_t aheadPos_ = 0;
    std::size_t aheadLen_ = 0;
};

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
std::uint16_t YmodemUpdateCrc(std::uint16_t crc, std::uint8_t byte);
std::uint16_t YmodemCrc16(std::span<const std::uint8_t> data);
// The arithmetic sum of the bytes modulo 256.
std::uint8_t YmodemChecksum(std::span<const std::uint8_t> data);

}  // namespace zel
