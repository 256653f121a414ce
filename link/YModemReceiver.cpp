#include "link/YModemReceiver.h"

#include <algorithm>
#include <optional>

namespace zel {

namespace {

using namespace ymodem;

constexpr Millis kByteTimeout(5000);
// Before a bad packet is answered, the rest of it is let go by, so that one damaged packet
// counts once and its tail is not read as further packets.
constexpr Millis kQuietTime(100);
constexpr Millis kQuietLimit(5000);

void SendCancel(YModem& state) { state.WriteCancelPair(); }

// The file size the sender announced after the name's NUL, when it gave one.
std::optional<std::uint64_t> AnnouncedSize(std::span<const std::uint8_t> data) {
    std::size_t at = 0;
    while (at < data.size() && data[at] != 0) ++at;
    ++at;
    std::uint64_t size = 0;
    std::size_t digits = 0;
    // Twelve digits are far beyond any file a device sends, and cannot overflow.
    while (at < data.size() && digits < 12 && data[at] >= '0' && data[at] <= '9') {
        size = size * 10 + (data[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return size;
}

bool Answer(YModem& state, std::uint8_t first) {
    if (YmodemSendByte(state, first)) return true;
    state.Log("Ymodem write to com failed!");
    return false;
}

bool Answer(YModem& state, std::uint8_t first, std::uint8_t second) {
    return Answer(state, first) && Answer(state, second);
}

}  // namespace

YmodemByte YmodemReceiveByte(YModem& state, std::uint8_t& byte) {
    const int c = state.ReadByte(kByteTimeout);
    if (c >= 0) {
        byte = static_cast<std::uint8_t>(c);
        return YmodemByte::Received;
    }
    if (c == kLinkLost) return YmodemByte::LinkLost;
    if (c == kUserCancelled) return YmodemByte::UserCancelled;
    state.Log("Ymodem char receive timeout!");
    return YmodemByte::TimedOut;
}

namespace {

// A wait that gave no byte, as the packet's result.
YmodemPacketResult NoByte(YmodemByte result) {
    switch (result) {
        case YmodemByte::LinkLost:
            return YmodemPacketResult::LinkLost;
        case YmodemByte::UserCancelled:
            return YmodemPacketResult::UserCancelled;
        case YmodemByte::Received:
        case YmodemByte::TimedOut:
            break;
    }
    return YmodemPacketResult::Invalid;
}

}  // namespace

YmodemPacketResult YmodemReceivePacket(YModem& state, YModemPacket& buffer, std::size_t& length) {
    length = 0;
    std::uint8_t first = 0;
    if (const YmodemByte got = YmodemReceiveByte(state, first); got != YmodemByte::Received)
        return NoByte(got);
    if (first == CAN) {
        std::uint8_t second = 0;
        const YmodemByte got = YmodemReceiveByte(state, second);
        if (got == YmodemByte::Received && second == CAN)
            return YmodemPacketResult::SenderCancelled;
        return NoByte(got);
    }
    if (first == ESC) return YmodemPacketResult::SenderAborted;
    if (first == EOT) return YmodemPacketResult::EndOfFile;
    if (first != SOH && first != STX) return YmodemPacketResult::Invalid;

    const std::size_t dataLength = first == SOH ? kShortBlock : kLongBlock;
    const std::size_t total = 3 + dataLength + 2;
    buffer[0] = first;
    for (std::size_t i = 1; i < total; ++i) {
        if (const YmodemByte got = YmodemReceiveByte(state, buffer[i]); got != YmodemByte::Received)
            return NoByte(got);
    }
    if (buffer[1] != (buffer[2] ^ 0xFF)) return YmodemPacketResult::Invalid;
    const std::uint16_t crc = YmodemCrc16(std::span(buffer.data() + 3, dataLength));
    if (buffer[3 + dataLength] != (crc >> 8) || buffer[4 + dataLength] != (crc & 0xFF))
        return YmodemPacketResult::Invalid;
    length = dataLength;
    return YmodemPacketResult::Data;
}

bool YmodemSendByte(YModem& state, std::uint8_t byte) {
    return state.WritePurged(std::span(&byte, 1));
}

bool YmodemReceiveFile(YModem& state, const YModemSink& file) {
    if (!Answer(state, CRC_START)) return false;
    bool started = false;
    int errors = 0;
    int attempts = 0;
    std::uint32_t expected = 0;
    // File bytes still to come, when block 0 announced the size: the padding of the last
    // packet is not data.
    std::optional<std::uint64_t> left;
    YModemPacket packet;

    for (;;) {
        std::size_t length = 0;
        const YmodemPacketResult result = YmodemReceivePacket(state, packet, length);
        if (result == YmodemPacketResult::LinkLost) {
            state.Log("Ymodem link lost!");
            return false;
        }
        if (result == YmodemPacketResult::UserCancelled) {
            state.Log("Ymodem transfer cancelled by user!");
            SendCancel(state);
            return false;
        }
        if (result == YmodemPacketResult::SenderAborted) {
            state.Log("Ymodem transfer aborted by sender!");
            SendCancel(state);
            return false;
        }
        if (result == YmodemPacketResult::Invalid) {
            if (started ? ++errors > kYmodemMaxErrors : ++attempts >= kYmodemStartAttempts) {
                state.Log(started ? "Ymodem too many errors!" : "Ymodem sender did not start!");
                SendCancel(state);
                return false;
            }
            state.DrainUntilQuiet(kQuietTime, kQuietLimit);
            if (state.PumpCancelled()) {
                state.Log("Ymodem transfer cancelled by user!");
                SendCancel(state);
                return false;
            }
            if (!Answer(state, CRC_START)) return false;
            continue;
        }

        errors = 0;
        if (result == YmodemPacketResult::SenderCancelled) {
            state.Log("Ymodem transfer terminated by sender!");
            Answer(state, ACK);
            return false;
        }
        if (result == YmodemPacketResult::EndOfFile) {
            // End of the file; block 0 of the next one (or the empty one) comes next.
            if (!Answer(state, ACK, CRC_START)) return false;
            expected = 0;
            continue;
        }

        const std::uint8_t number = packet[1];
        const std::span<const std::uint8_t> data(packet.data() + 3, length);
        const auto expectedByte = static_cast<std::uint8_t>(expected & 0xFF);
        if (number == expectedByte && expected != 0) {
            const std::size_t take =
                left ? static_cast<std::size_t>(std::min<std::uint64_t>(*left, data.size()))
                     : data.size();
            if (!file(data.first(take))) {
                state.Log("Ymodem file write failed!");
                SendCancel(state);
                return false;
            }
            if (left) *left -= take;
            if (!Answer(state, ACK)) return false;
            ++expected;
            started = true;
            state.AddProgress(static_cast<std::int64_t>(take));
        } else if (number == expectedByte) {
            if (data[0] == 0) {
                // An empty block 0 ends the batch. The device's own answer may follow at once:
                // it stays in the link's buffer.
                const std::uint8_t ack = ACK;
                if (!state.WriteKeepingInput(std::span(&ack, 1)))
                    state.Log("Ymodem write to com failed!");
                return true;
            }
            if (!Answer(state, ACK, CRC_START)) return false;
            left = AnnouncedSize(data);
            if (left) state.SetTotal(static_cast<std::int64_t>(*left));
            expected = 1;
            started = true;
        } else if (expected == 1 && number == 0) {
            // Block 0 again: our answer to it was lost.
            if (!Answer(state, ACK, CRC_START)) return false;
        } else if (expected >= 2 && number == static_cast<std::uint8_t>((expected - 1) & 0xFF)) {
            // The block just taken, again: its ACK was lost. Acknowledge it, keep it out.
            if (!Answer(state, ACK)) return false;
        } else {
            if (!Answer(state, NAK)) return false;
        }

        if (state.PumpCancelled()) {
            state.Log("Ymodem transfer cancelled by user!");
            SendCancel(state);
            return false;
        }
    }
}

}  // namespace zel
