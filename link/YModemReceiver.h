#pragma once
// Ymodem receiver: asks for CRC mode, takes 128- and 1024-byte packets in any mix and hands
// the data to the caller: up to the size the sender announced in block 0, or every packet
// whole (padding included) when it announced none. A received file name is never used as a
// path: the caller decides where the data go.

#include <array>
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

// 0 with the byte, -1 after 5000 ms without one, or kLinkLost / kUserCancelled.
int YmodemReceiveByte(YModem& state, std::uint8_t& byte);
// -1 no valid packet; 0 with length 128 or 1024 (a packet), 0 (EOT) or -1 (CAN CAN);
// 1 for ESC; kLinkLost / kUserCancelled.
int YmodemReceivePacket(YModem& state, YModemPacket& buffer, int& length);
bool YmodemSendByte(YModem& state, std::uint8_t byte);

// The whole batch into the sink. True when it ended normally (an empty block 0). Progress
// goes to the link's counters: TotalBytes the announced size, BytesTransferred the data taken.
bool YmodemReceiveFile(YModem& state, const YModemSink& file);

}  // namespace zel
