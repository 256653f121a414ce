#pragma once
// The state of one Ymodem transfer and what the sender and the receiver share: the link the
// bytes travel over, the control characters, the check sums and the byte waits.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/ZelInterface.h"
#include "platform/Clock.h"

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

// Why a step of a transfer failed. Negative, so that a step's result that is 0, a byte or a
// length means success; the log shows the number.
enum Failure : int {
    kTimeout = -200,
    kRetriesExceeded = -201,
    kWriteFailed = -202,
    kFileReadFailed = -203,
    kLinkLost = -204,
    kReceiverCancelled = -302,
    kUserCancelled = -303,
};

}  // namespace ymodem

// One transfer over a link: its bytes come through the link's receive buffer, so what the
// device sent before the transfer (and after it) is neither lost nor taken by the transfer.
class YModem {
public:
    explicit YModem(TZelInterface& link) : link_(link) {}
    YModem(const YModem&) = delete;
    YModem& operator=(const YModem&) = delete;

    // Transfer state (all 0 when created).
    std::uint32_t BlockNumber = 0;
    bool UseCrc = false;
    bool WaitAck = false;
    std::uint8_t StartChar = 0;
    std::int32_t CanCount = 0;

    TZelInterface& Link() const { return link_; }

    // The next byte (0..255), or kTimeout when more than `timeout` passed since the call
    // (at least one poll, also with a time-out of 0), kLinkLost, or kUserCancelled when
    // `honourCancel` is set and the user's cancel flag is up.
    int ReadByte(Millis timeout, bool honourCancel = true);
    // Writes the bytes, input purged first. False when not all of them went out.
    bool WritePurged(std::span<const std::uint8_t> bytes);
    // Writes the bytes and keeps what has arrived: for the last answer of a transfer, which
    // the device's next protocol answer may already follow.
    bool WriteKeepingInput(std::span<const std::uint8_t> bytes);
    // Writes the pair of CAN that ends the transfer for the other side, input purged first;
    // it goes out after the user's cancel too, so that the device does not wait out its
    // time-outs.
    bool WriteCancelPair();
    // Waits until the line has been quiet for `quiet` (at most `limit`), dropping what comes.
    void DrainUntilQuiet(Millis quiet, Millis limit);

    void Log(std::string_view line) const;
    void LogCode(std::string_view format, int code) const;
    // The link's progress counters (they saturate rather than wrap).
    void AddProgress(std::int64_t bytes) const;
    void SetTotal(std::int64_t bytes) const;
    // Pumps the window; true when the user asked to cancel.
    bool PumpCancelled() const;

private:
    TZelInterface& link_;
};

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
std::uint16_t YmodemUpdateCrc(std::uint16_t crc, std::uint8_t byte);
std::uint16_t YmodemCrc16(std::span<const std::uint8_t> data);
// The arithmetic sum of the bytes modulo 256.
std::uint8_t YmodemChecksum(std::span<const std::uint8_t> data);

}  // namespace zel
