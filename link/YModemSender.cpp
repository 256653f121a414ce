/*
 * Sends one file as a Ymodem batch over the link state. YmodemSendFile builds block 0, waits in
 * YmodemSendInitialise for the receiver's start character, sends block 0, then YmodemSendAll reads
 * the source in 1024-byte chunks and passes each through YmodemSendBuffer to YmodemSendBlock,
 * which frames, writes and awaits the answer; an empty chunk becomes EOT, and an all-zero block 0
 * closes the batch. The state carries BlockNumber, the mode chosen at the start (UseCrc, WaitAck,
 * StartChar) and CanCount, the run of CAN bytes across replies, so YmodemSendInitialise must run
 * before any block is sent.
 */
#include "link/YModemSender.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zel {

namespace {

using namespace ymodem;

constexpr Millis kReplyTimeout(30000);
// Start polling: 31 reads of 1 s each give the receiver about 31 s to send its start character.
constexpr Millis kStartPoll(1000);
constexpr int kStartPolls = 31;
// A block is written at most ten times; the eleventh attempt returns kRetriesExceeded instead.
constexpr int kMaxSends = 10;

// Reads and discards what is already waiting, still counting CAN bytes in a row, so that a
// CAN pair arriving together cancels. Returns kReceiverCancelled for such a pair, else 0.
int DiscardWaiting(YModem& state) {
    for (;;) {
        // A zero wait reads only bytes already buffered; the first negative result, whatever it
        // is, ends the discard with 0.
        const int c = state.ReadByte(Millis(0), false);
        if (c < 0) return 0;
        if (YmodemCheckReply(state, c) == kReceiverCancelled) return kReceiverCancelled;
    }
}

// Every data block, block 0 included, goes out as a 1024-byte STX frame: the data, PAD up to 1024,
// then a CRC-16 high byte first (1029 bytes) or a one-byte checksum (1028). The number is
// BlockNumber's low byte and its complement, e.g. 257 gives 1 and 254. Empty data gives the lone
// EOT; YmodemSendBlock trims data to 1024 bytes before calling.
std::size_t BuildFrame(YModem& state, std::span<const std::uint8_t> data,
                       std::array<std::uint8_t, kMaxPacket>& frame) {
    if (data.empty()) {
        frame[0] = EOT;
        return 1;
    }
    const auto number = static_cast<std::uint8_t>(state.BlockNumber & 0xFF);
    frame[0] = STX;
    frame[1] = number;
    frame[2] = static_cast<std::uint8_t>(255 - number);
    std::uint8_t* body = frame.data() + 3;
    std::copy(data.begin(), data.end(), body);
    std::fill(body + data.size(), body + kLongBlock, PAD);
    const std::span<const std::uint8_t> payload(body, kLongBlock);
    if (state.UseCrc) {
        const std::uint16_t crc = YmodemCrc16(payload);
        frame[3 + kLongBlock] = static_cast<std::uint8_t>(crc >> 8);
        frame[4 + kLongBlock] = static_cast<std::uint8_t>(crc & 0xFF);
        return 5 + kLongBlock;
    }
    frame[3 + kLongBlock] = YmodemChecksum(payload);
    return 4 + kLongBlock;
}

}  // namespace

bool YmodemMakeBlock0(YModem& /*state*/, std::array<std::uint8_t, kShortBlock>& buffer,
                      std::string_view fileName, std::uint32_t fileSize) {
    // Zeroing first provides the NUL after the name and the zeros after the digits.
    buffer.fill(0);
    // Only the base name goes out: the receiver has no use for our folders.
    std::string name(fileName);
    // A path such as Dir\Sub\REPORT.TXT keeps only report.txt after the cut and the lower-casing
    // below; a name ending in a slash is left empty and refused.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // The receiver reads the name up to its first NUL, so a NUL inside it would cut it short.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');

    // A 32-bit size has at most ten digits, so sixteen bytes suffice.
    char digits[16];
    const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), fileSize);
    if (ec != std::errc()) return false;
    // With a size of 1234 (four digits) the name may be at most 121 bytes: 121 + 1 + 4 = 126.
    const std::size_t digitCount = static_cast<std::size_t>(end - digits);
    // Name, its NUL and the digits must leave at least one byte free below byte 127.
    if (name.size() + 1 + digitCount > kShortBlock - 2) return false;

    std::copy(name.begin(), name.end(), buffer.begin());
    // The digits start right after the name's NUL.
    std::copy(digits, end, buffer.begin() + static_cast<std::ptrdiff_t>(name.size() + 1));
    return true;
}

int YmodemReceiveChar(YModem& state, Millis timeout) {
    const int c = state.ReadByte(timeout);
    // Timeouts are logged only for a real wait, so zero-wait polls stay silent.
    if (c == kTimeout && timeout >= Millis(1)) state.Log("Ymodem char receive timeout!");
    return c;
}

// CanCount counts CAN bytes in a row across calls: the first CAN reads as another character, the
// second as a cancel; any other byte restarts the count.
int YmodemCheckReply(YModem& state, int c) {
    if (c < 0) return c;
    if (c == CAN) {
        if (state.CanCount++ == 0) return kReplyOther;
        state.Log("Ymodem transfer terminated by receiver!");
        return kReceiverCancelled;
    }
    state.CanCount = 0;
    return c == ACK ? kReplyAck : kReplyOther;
}

int YmodemSendInitialise(YModem& state) {
    // Timeouts and characters other than the three start requests are skipped; a user cancel or a
    // lost link ends the wait at once.
    for (int poll = 0; poll < kStartPolls; ++poll) {
        const int c = YmodemReceiveChar(state, kStartPoll);
        if (c == kUserCancelled || c == kLinkLost) return c;
        // 'G' asks for streamed CRC blocks, 'C' for acknowledged CRC blocks, NAK for acknowledged
        // checksum blocks. StartChar keeps it because the receiver repeats it after block 0 and
        // after EOT.
        if (c == STREAM_START) {
            state.UseCrc = true;
            state.WaitAck = false;
        } else if (c == CRC_START) {
            state.UseCrc = true;
            state.WaitAck = true;
        } else if (c == NAK) {
            state.UseCrc = false;
            state.WaitAck = true;
        } else {
            continue;
        }
        state.StartChar = static_cast<std::uint8_t>(c);
        return 0;
    }
    state.Log("Ymodem response receive timeout!");
    return kTimeout;
}

int YmodemSendBlock(YModem& state, std::span<const std::uint8_t> data) {
    // At most 1024 bytes are taken and that count is returned, so the caller advances by it;
    // BlockNumber advances only once the block is accepted.
    const std::size_t n = std::min(data.size(), kLongBlock);
    const auto taken = data.first(n);
    std::array<std::uint8_t, kMaxPacket> frame;
    std::size_t frameLength = BuildFrame(state, taken, frame);

    for (int sends = 0;; ++sends) {
        if (sends == kMaxSends) {
            state.Log("Ymodem block retries exceded!");
            return kRetriesExceeded;
        }
        if (!state.WritePurged(std::span(frame.data(), frameLength))) {
            state.Log("Ymodem write to com failed!");
            return kWriteFailed;
        }
        // EOT (n == 0) waits for its ACK even when streaming.
        if (!state.WaitAck && n > 0) {
            // Streaming: only a cancel stops us. After block 0 nothing is read, since the
            // receiver's next character asks for the data and is awaited by the caller.
            if (state.BlockNumber != 0 && DiscardWaiting(state) == kReceiverCancelled)
                return kReceiverCancelled;
            ++state.BlockNumber;
            return static_cast<int>(n);
        }
        // A timeout or lost link here is returned at once; only a character other than ACK leads
        // to a resend.
        const int c = YmodemReceiveChar(state, kReplyTimeout);
        const int reply = YmodemCheckReply(state, c);
        if (reply < 0) return reply;
        if (reply == kReplyAck) {
            ++state.BlockNumber;
            return static_cast<int>(n);
        }
        if (c == CRC_START && !state.UseCrc) {
            // The receiver now asks for CRC mode, for this block and for what follows.
            state.UseCrc = true;
            state.StartChar = CRC_START;
            frameLength = BuildFrame(state, taken, frame);
            continue;
        }
        // Any other character, such as NAK or noise: stale bytes are dropped before the block is
        // written again, unless they hold a CAN pair.
        if (DiscardWaiting(state) == kReceiverCancelled) return kReceiverCancelled;
    }
}

int YmodemSendBuffer(YModem& state, std::span<const std::uint8_t> data) {
    // Empty data sends the lone EOT and returns 0 on its ACK; otherwise blocks follow until all
    // data is taken, each taking up to 1024 bytes.
    if (data.empty()) {
        const int r = YmodemSendBlock(state, data);
        return r < 0 ? r : 0;
    }
    while (!data.empty()) {
        const int r = YmodemSendBlock(state, data);
        if (r < 0) return r;
        data = data.subspan(static_cast<std::size_t>(r));
    }
    return 0;
}

int YmodemSendAll(YModem& state, const YModemSource& file) {
    // Data blocks are numbered from 1; block 0 carried the name and size.
    state.BlockNumber = 1;
    std::array<std::uint8_t, kLongBlock> chunk;
    for (;;) {
        const std::ptrdiff_t count = file(chunk);
        if (count < 0 || count > static_cast<std::ptrdiff_t>(chunk.size())) {
            // A read failure must not pass for the end of the file.
            state.Log("Ymodem file read failed!");
            return kFileReadFailed;
        }
        // Progress is counted when the chunk is read, before its block is acknowledged.
        state.AddProgress(count);
        const int r =
            YmodemSendBuffer(state, std::span(chunk.data(), static_cast<std::size_t>(count)));
        if (r < 0) return r;
        // A cancel is checked only between blocks, after the block in flight was answered;
        // reaching the end of the file (the EOT just sent) wins over a cancel.
        const bool cancelled = state.PumpCancelled();
        if (count == 0) return 0;
        if (cancelled) return kUserCancelled;
    }
}

namespace {

bool Fail(YModem& state, std::string_view format, int code) {
    state.LogCode(format, code);
    if (code == kUserCancelled) {
        // The receiver would otherwise wait out its own time-outs.
        state.Log("Ymodem transfer cancelled by user!");
        state.WriteCancelPair();
    }
    return false;
}

}  // namespace

bool YmodemSendFile(YModem& state, std::string_view fileName, const YModemSource& file,
                    std::uint32_t fileSize) {
    std::array<std::uint8_t, kShortBlock> block0;
    // Block 0 is built before the link is touched, so a bad name fails without a byte sent.
    if (!YmodemMakeBlock0(state, block0, fileName, fileSize)) {
        state.Log("Ymodem MakeBlock0 failed!");
        return false;
    }
    int r = YmodemSendInitialise(state);
    if (r < 0) return Fail(state, "Ymodem SendInitialise failed! error=%d", r);

    state.BlockNumber = 0;
    r = YmodemSendBlock(state, block0);
    if (r < 0) return Fail(state, "Ymodem Send First Block failed! error=%d", r);

    // The receiver must answer block 0 with the same start character to ask for the data; any
    // other character or failure ends the batch, logged with that value.
    int c = YmodemReceiveChar(state, kReplyTimeout);
    if (c != state.StartChar) return Fail(state, "Ymodem Response failed! error=%d", c);

    r = YmodemSendAll(state, file);
    if (r < 0) return Fail(state, "Ymodem SendAll failed! error=%d", r);

    // After the EOT's ACK the receiver asks with the start character again, for the next file's
    // block 0.
    c = YmodemReceiveChar(state, kReplyTimeout);
    if (c != state.StartChar) return Fail(state, "Ymodem Response failed! error=%d", c);

    state.BlockNumber = 0;
    // An all-zero block 0 (no name) ends the batch; in streaming mode it is written without
    // waiting for an answer.
    const std::array<std::uint8_t, kShortBlock> last{};
    r = YmodemSendBlock(state, last);
    if (r < 0) return Fail(state, "Ymodem Send Last Block failed! error=%d", r);
    return true;
}

}  // namespace zel
