/*
 * Implements the Ymodem checks (a bitwise and a table-driven CRC-16 with the same result, and an
 * 8-bit sum) and YModem's link calls. Every wait and write goes through the shared TZelInterface,
 * whose receive buffer and purge decide which bytes the transfer sees. A read folds a byte or a
 * negative ymodem Failure into one int.
 */
#include "link/YModem.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace zel {

namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Entry i is byte i pushed through eight steps of the 0x1021 polynomial, so one lookup
        // equals eight bitwise steps.
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t YmodemUpdateCrc(std::uint16_t crc, std::uint8_t byte) {
    // The byte enters the high half; each shift XORs in the polynomial when the top bit falls out.
    crc ^= static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                             : static_cast<std::uint16_t>(crc << 1);
    return crc;
}

std::uint16_t YmodemCrc16(std::span<const std::uint8_t> data) {
    // Table form of YmodemUpdateCrc: same result, a byte at a time.
    std::uint16_t crc = 0;
    for (std::uint8_t b : data)
        crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ b) & 0xFF]);
    return crc;
}

std::uint8_t YmodemChecksum(std::span<const std::uint8_t> data) {
    unsigned sum = 0;
    for (std::uint8_t b : data) sum += b;
    // Only the low eight bits count: 0xFF and 0x02 sum to 0x101 and give 0x01.
    return static_cast<std::uint8_t>(sum & 0xFF);
}

int YModem::ReadByte(Millis timeout, bool honourCancel) {
    using Wait = TZelInterface::WaitResult;
    std::uint8_t byte = 0;
    const Wait r = link_.ReadByte(
        byte, timeout,
        honourCancel ? TZelInterface::WaitMode::PumpAndCancel : TZelInterface::WaitMode::PumpOnly);
    if (r == Wait::Ready) return byte;
    if (r == Wait::Cancelled) return ymodem::kUserCancelled;
    if (r == Wait::LinkLost) return ymodem::kLinkLost;
    // Any other wait result also comes back as kTimeout.
    return ymodem::kTimeout;
}

bool YModem::WritePurged(std::span<const std::uint8_t> bytes) {
    // Stale bytes are dropped on every kind of link (a receiver's repeated start characters
    // must not pass for the answer to the next block).
    link_.PurgeInput();
    return link_.Write(bytes, true);
}

bool YModem::WriteKeepingInput(std::span<const std::uint8_t> bytes) {
    return link_.Write(bytes, true);
}

bool YModem::WriteCancelPair() {
    static constexpr std::uint8_t kPair[] = {ymodem::CAN, ymodem::CAN};
    link_.PurgeInput();
    return link_.WriteRestoring(kPair, true);
}

void YModem::DrainUntilQuiet(Millis quiet, Millis limit) {
    Clock& clock = link_.GetClock();
    const SteadyTime start = clock.Now();
    std::uint8_t byte = 0;
    // Each unpumped read waits up to `quiet`; the first wait without a byte ends the drain, and
    // `limit` bounds a line that never falls silent.
    while (clock.Now() - start < limit) {
        if (link_.ReadByte(byte, quiet, TZelInterface::WaitMode::NoPump) !=
            TZelInterface::WaitResult::Ready)
            return;
    }
}

void YModem::Log(std::string_view line) const { link_.Log(line); }

void YModem::LogCode(std::string_view format, int code) const {
    std::string line(format);
    // Only the first "%d" is replaced; a format without one is logged as it stands.
    if (auto at = line.find("%d"); at != std::string::npos)
        line.replace(at, 2, std::to_string(code));
    Log(line);
}

namespace {

int ClampedToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void YModem::AddProgress(std::int64_t bytes) const {
    // The sum is taken in int64, so a large count clamps at the int maximum rather than wrapping,
    // and a negative one clamps to 0.
    link_.BytesTransferred = ClampedToInt(std::int64_t{link_.BytesTransferred.load()} + bytes);
}

void YModem::SetTotal(std::int64_t bytes) const { link_.TotalBytes = ClampedToInt(bytes); }

bool YModem::PumpCancelled() const { return link_.PumpMessages(); }

}  // namespace zel
