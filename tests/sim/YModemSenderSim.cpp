/*
 * Implements the strict sender as a state machine that OnByte drives one received byte at a time.
 * It runs from WaitStart through block 0, the data blocks, EOT and the closing empty block 0 to
 * Done, with CancelSent and EscSent as side ends. SendNext picks what to send from current_ and
 * the fault knobs, SendData cuts and pads the slice of file_, and SendPacket frames it and hands
 * it to output_ with the set delays. One-shot flags make each knob fire once; lost_ is shared by a
 * lost block-0 ACK and a lost data ACK, so only one loss happens per run.
 */
#include "tests/sim/YModemSenderSim.h"

#include <algorithm>

#include "tests/sim/SimCrc16.h"
#include "tests/sim/YModemControl.h"

namespace zel::sim {

namespace {

using namespace ymodem;
// The byte sent once escAfterBlock is acknowledged.
constexpr std::uint8_t kEsc = 0x1B;

}  // namespace

YModemSenderSim::YModemSenderSim(FakeTransport& link, std::vector<std::uint8_t> file,
                                 std::string name, std::size_t blockSize)
    : YModemSenderSim([&link](std::span<const std::uint8_t> bytes,
                              Millis delay) { link.Deliver(bytes, delay); },
                      std::move(file), std::move(name), blockSize) {
    link.SetPeer([this](std::span<const std::uint8_t> bytes) { OnBytes(bytes); });
}

// blockCount_ is a ceiling division: 2500 bytes in 1024-byte blocks gives 3, and an empty file
// gives 0, so SendNext goes straight to EOT.
YModemSenderSim::YModemSenderSim(SimPeer::Output output, std::vector<std::uint8_t> file,
                                 std::string name, std::size_t blockSize)
    : output_(std::move(output)),
      file_(std::move(file)),
      name_(std::move(name)),
      blockSize_(blockSize),
      blockCount_(static_cast<int>((file_.size() + blockSize - 1) / blockSize)) {}

void YModemSenderSim::SendPacket(std::uint8_t number, std::span<const std::uint8_t> body,
                                 bool corrupt, bool badStart) {
    std::vector<std::uint8_t> packet;
    // STX only for a body of exactly 1024 bytes, SOH otherwise; 0x55 replaces either for a bad
    // start.
    packet.push_back(badStart ? 0x55 : body.size() == 1024 ? kStx : kSoh);
    packet.push_back(number);
    packet.push_back(static_cast<std::uint8_t>(255 - number));
    packet.insert(packet.end(), body.begin(), body.end());
    // Packets always carry a CRC, never a byte sum, which matches WaitStart accepting only 'C'.
    std::uint16_t crc = XmodemCrc16(body);
    // One bit flips in each CRC byte, so the check fails while the length stays right.
    if (corrupt) crc ^= 0x0101;
    packet.push_back(static_cast<std::uint8_t>(crc >> 8));
    packet.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    // With a gap, byte i goes out at answerDelay + (i+1)·byteGap: with a 2 ms gap the first byte
    // arrives at +2 ms and the third at +6 ms.
    if (byteGap == Millis(0)) {
        Deliver(packet, answerDelay);
    } else {
        for (std::size_t i = 0; i < packet.size(); ++i)
            Deliver(std::span(&packet[i], 1), answerDelay + byteGap * static_cast<int>(i + 1));
    }
    // Counts every packet, including block 0s and resends, but not EOT, CAN or ESC.
    ++blocksSent;
}

void YModemSenderSim::SendBlock0() {
    // Zero fill leaves the NUL after the name and, without announceSize, an empty size field. Name
    // and size text are copied unchecked, so they must fit in the 128 bytes.
    std::vector<std::uint8_t> body(128, 0);
    std::copy(name_.begin(), name_.end(), body.begin());
    const std::string size = announceSize ? std::to_string(file_.size()) : std::string();
    std::copy(size.begin(), size.end(),
              body.begin() + static_cast<std::ptrdiff_t>(name_.size()) + 1);
    SendPacket(0, body, false);
}

void YModemSenderSim::SendData(int block, bool corrupt, bool badStart) {
    // Pre-filled with 0x1A so a short last block is padded: for a 1500-byte file, block 2 starts
    // at 1024 and copies 476 bytes, leaving 548 of padding.
    std::vector<std::uint8_t> body(blockSize_, 0x1A);
    const std::size_t from = static_cast<std::size_t>(block - 1) * blockSize_;
    const std::size_t count = std::min(blockSize_, file_.size() - from);
    std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(from), count, body.begin());
    SendPacket(static_cast<std::uint8_t>(block & 0xFF), body, corrupt, badStart);
}

// Sends block `current_` (or EOT past the last one), applying the knobs.
void YModemSenderSim::SendNext() {
    if (current_ > blockCount_) {
        Deliver(std::vector<std::uint8_t>{kEot}, answerDelay);
        state_ = State::WaitAckEot;
        return;
    }
    // Sends the next block once while current_ is unchanged; the receiver's NAK or 'C' then brings
    // the in-order block. current_ < blockCount_ ensures a next block exists.
    if (current_ == skipAheadBlock && !skipped_ && current_ < blockCount_) {
        skipped_ = true;
        SendData(current_ + 1);
    } else if (current_ == corruptBlock && (!corrupted_ || corruptAlways)) {
        corrupted_ = true;
        SendData(current_, true);
    } else if (current_ == badStartBlock && !badStarted_) {
        badStarted_ = true;
        SendData(current_, false, true);
    } else {
        SendData(current_);
    }
    state_ = State::WaitAckData;
}

void YModemSenderSim::Unexpected(std::uint8_t byte) {
    errors.push_back("unexpected answer " + std::to_string(byte) + " in state " +
                     std::to_string(static_cast<int>(state_)));
}

void YModemSenderSim::OnByte(std::uint8_t byte) {
    // Recorded before any check, so answers holds bytes that arrive while silent or that are
    // unexpected.
    answers.push_back(static_cast<char>(byte));
    if (silent) return;
    switch (state_) {
        case State::WaitStart:
            if (byte == 'C') {
                SendBlock0();
                state_ = State::WaitAck0;
            } else {
                Unexpected(byte);
            }
            return;
        case State::WaitAck0:
            if (byte == kAck) {
                state_ = State::WaitC0;
                // The ACK is taken, but the flag makes the next 'C' resend block 0 instead of
                // starting the data.
                if (lostAckBlock == 0 && !lost_) {
                    lost_ = true;
                    lostBlock0Pending_ = true;
                }
            } else if (byte == 'C') {
                SendBlock0();  // a damaged block 0 goes again
            } else {
                Unexpected(byte);
            }
            return;
        case State::WaitC0:
            if (byte != 'C') return Unexpected(byte);
            if (lostBlock0Pending_) {
                // As if ACK and 'C' never arrived: block 0 goes again after our time-out.
                lostBlock0Pending_ = false;
                SendBlock0();
                state_ = State::WaitAck0;
                return;
            }
            current_ = 1;
            SendNext();
            return;
        case State::WaitAckData:
            if (byte == kAck) {
                // The block goes again without advancing, so the receiver sees a duplicate.
                if (current_ == lostAckBlock && !lost_) {
                    lost_ = true;
                    SendData(current_);
                    return;
                }
                // Cancel and ESC are tested only after the block's ACK and before current_
                // advances.
                if (current_ == cancelAfterBlock) {
                    Deliver(std::vector<std::uint8_t>{kCan, kCan});
                    state_ = State::CancelSent;
                    return;
                }
                if (current_ == escAfterBlock) {
                    Deliver(std::vector<std::uint8_t>{kEsc});
                    state_ = State::EscSent;
                    return;
                }
                ++current_;
                SendNext();
            } else if (byte == 'C' || byte == kNak) {
                SendNext();  // the same block again (the skipped-ahead one is now in order)
            } else {
                Unexpected(byte);
            }
            return;
        case State::WaitAckEot:
            if (byte == kAck)
                state_ = State::WaitCFinal;
            else
                Unexpected(byte);
            return;
        case State::WaitCFinal:
            if (byte != 'C') return Unexpected(byte);
            // The trailer follows at once, without waiting for the ACK.
            SendPacket(0, std::vector<std::uint8_t>(128, 0), false);
            if (!trailer.empty())
                Deliver(std::span(reinterpret_cast<const std::uint8_t*>(trailer.data()),
                                  trailer.size()),
                        answerDelay);
            state_ = State::WaitAckFinal;
            return;
        case State::WaitAckFinal:
            if (byte == kAck) {
                finished = true;
                state_ = State::Done;
            } else {
                Unexpected(byte);
            }
            return;
        case State::CancelSent:
            // Exactly one ACK may answer the CAN pair; a second ACK or any other byte is recorded.
            if (byte == kAck && !cancelAcknowledged)
                cancelAcknowledged = true;
            else
                Unexpected(byte);
            return;
        case State::EscSent:
            if (byte == kCan)
                ++cansSeen_;
            else
                Unexpected(byte);
            // Up to two CANs may answer ESC: a third one is counted and then reported here.
            if (cansSeen_ > 2) Unexpected(byte);
            return;
        case State::Done:
            Unexpected(byte);
            return;
    }
}

}  // namespace zel::sim
