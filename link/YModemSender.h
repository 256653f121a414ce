#pragma once
// Ymodem sender: one file per batch, 1024-byte blocks, CRC-16 or checksum, acknowledged or
// streamed ('G').

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "link/YModem.h"

namespace zel {

// Reads the next part of the file into the buffer: the count, 0 at the end, -1 on a failure.
using YModemSource = std::function<std::ptrdiff_t(std::span<std::uint8_t> buffer)>;

// Block 0 data: the file's base name (lower case, '\' as '/') with its NUL, then the size in
// decimal. False when the name is empty or the two do not leave a byte free below byte 127.
bool YmodemMakeBlock0(YModem& state, std::array<std::uint8_t, ymodem::kShortBlock>& buffer,
                      std::string_view fileName, std::uint32_t fileSize);

// What the receiver's answer to a block says, when it is no failure.
enum YmodemReply : int { kReplyOther = 0, kReplyAck = 1 };

// The next byte, or a negative ymodem::Failure (time-out, lost link, user cancel).
int YmodemReceiveChar(YModem& state, Millis timeout);
// kReplyAck for ACK, kReplyOther for another character; a negative Failure passed on, or
// kReceiverCancelled for CAN CAN.
int YmodemCheckReply(YModem& state, int c);

int YmodemSendInitialise(YModem& state);
// Sends one block of at most 1024 bytes (EOT for none); the count taken or a negative code.
int YmodemSendBlock(YModem& state, std::span<const std::uint8_t> data);
int YmodemSendBuffer(YModem& state, std::span<const std::uint8_t> data);
int YmodemSendAll(YModem& state, const YModemSource& file);

// The whole batch: block 0, the data, EOT and the empty block 0. True when it all went through.
bool YmodemSendFile(YModem& state, std::string_view fileName, const YModemSource& file,
                    std::uint32_t fileSize);

}  // namespace zel
