#pragma once
// Ymodem receiver: asks for CRC mode, takes 128- and 1024-byte packets in any mix and hands
// the data to the caller: up to the size the sender announced in block 0, or every packet
// whole (padding included) when it announced none. A received file name is never used as a
// path: the caller decides where the data go.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "link/YModem.h"

namespace zel {

// Takes a packet's data; false when not all of it could be stored.
using YModemSink = std::function<bool(std::span<const std::uint8_t> data)>;

// Failed reads tolerated before the sender has started (5 s each, about a minute in all).
inline constexpr int kYmodemStartAttempts = 12;
// Bad packets in a row tolerated once the transfer has started.
inline constexpr int kYmodemMaxErrors = 5;

using YModemPacket = std::array<std::uint8_t, ymodem::kMaxPacket>;

// What waiting for one byte gave.
enum class YmodemByte { Received, TimedOut, LinkLost, UserCancelled };
// The byte, after at most 5000 ms.
YmodemByte YmodemReceiveByte(YModem& state, std::uint8_t& byte);

// What the sender sent in place of a packet, or the packet.
enum class YmodemPacketResult {
    Data,             // a packet whose data (128 or 1024 bytes) is `length` long
    EndOfFile,        // EOT
    SenderCancelled,  // CAN CAN
    SenderAborted,    // ESC
    Invalid,          // no valid packet: nothing in time, a bad start, number or CRC
    LinkLost,
    UserCancelled,
};
YmodemPacketResult YmodemReceivePacket(YModem& state, YModemPacket& buffer, std::size_t& length);
bool YmodemSendByte(YModem& state, std::uint8_t byte);

// The whole batch into the sink. True when it ended normally (an empty block 0). Progress
// goes to the link's counters: TotalBytes the announced size, BytesTransferred the data taken.
bool YmodemReceiveFile(YModem& state, const YModemSink& file);

}  // namespace zel
