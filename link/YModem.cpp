#include "link/YModem.h"

#include <algorithm>
#include <string>

namespace zel {

namespace {

// Short enough for the window to stay responsive while a wait runs.
constexpr Millis kPollSlice(50);

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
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
    return static_cast<std::uint8_t>(sum & 0xFF);
}

bool YModem::Fill(Millis timeout, bool honourCancel, int& failure) {
    const SteadyTime start = link_.clock.Now();
    for (bool first = true;; first = false) {
        const std::ptrdiff_t got = link_.transport.Read(ahead_);
        if (got > 0) {
            aheadPos_ = 0;
            aheadLen_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0) {
            failure = ymodem::kLinkLost;
            return false;
        }
        if (!first) {
            link_.hooks.Pump();
            if (honourCancel && link_.hooks.Cancelled()) {
                failure = ymodem::kUserCancelled;
                return false;
            }
        }
        const auto elapsed = std::chrono::duration_cast<Millis>(link_.clock.Now() - start);
        if (elapsed >= timeout) {
            failure = ymodem::kTimeout;
            return false;
        }
        link_.transport.WaitReadable(std::min(kPollSlice, timeout - elapsed));
    }
}

int YModem::ReadByte(Millis timeout, bool honourCancel) {
    if (aheadPos_ >= aheadLen_) {
        int failure = ymodem::kTimeout;
        if (!Fill(timeout, honourCancel, failure)) return failure;
    }
    return ahead_[aheadPos_++];
}

void YModem::Purge() {
    aheadPos_ = aheadLen_ = 0;
    link_.transport.Purge();
}

bool YModem::WritePurged(std::span<const std::uint8_t> bytes) {
    Purge();
    // A generous deadline: a 1029-byte block at 1200 baud takes under 9 s.
    return link_.transport.Write(bytes, Millis(30000));
}

void YModem::DrainUntilQuiet(Millis quiet, Millis limit) {
    const SteadyTime start = link_.clock.Now();
    aheadPos_ = aheadLen_ = 0;
    while (link_.clock.Now() - start < limit) {
        int failure = 0;
        if (!Fill(quiet, false, failure)) return;
        aheadPos_ = aheadLen_ = 0;
    }
}

void YModem::Log(std::string_view line) const {
    if (link_.log) link_.log(line);
}

void YModem::LogCode(std::string_view format, int code) const {
    std::string line(format);
    if (auto at = line.find("%d"); at != std::string::npos)
        line.replace(at, 2, std::to_string(code));
    Log(line);
}

void YModem::AddProgress(std::int64_t bytes) const {
    if (link_.progress != nullptr) link_.progress->BytesTransferred += bytes;
}

void YModem::SetTotal(std::int64_t bytes) const {
    if (link_.progress != nullptr) link_.progress->TotalBytes = bytes;
}

bool YModem::PumpCancelled() const {
    link_.hooks.Pump();
    return link_.hooks.Cancelled();
}

}  // namespace zel
