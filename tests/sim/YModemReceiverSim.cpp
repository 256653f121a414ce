/*
 * Implements the strict receiver. OnBytes collects the sender's bytes in pending_ and splits them
 * into CAN, EOT and whole SOH/STX frames, which go to OnFrame or OnEot. Those two check each frame
 * and move phase_ from Block0 through Data and AfterEot to Done. Every answer passes through
 * Override, which looks up ordinal_ in overrides and sends either the standard answer or the
 * test's replacement. The FakeTransport constructor delegates to the hosted one and then gives the
 * link a callback holding this. File() reads sizeText and data, so it is meant for after the
 * transfer.
 */
#include "tests/sim/YModemReceiverSim.h"

#include <algorithm>

#include "tests/sim/SimCrc16.h"
#include "tests/sim/YModemControl.h"

namespace zel::sim {

namespace {

using namespace ymodem;

}  // namespace

YModemReceiverSim::YModemReceiverSim(FakeTransport& link, char start)
    : YModemReceiverSim([&link](std::span<const std::uint8_t> bytes,
                                Millis delay) { link.Deliver(bytes, delay); },
                        start) {
    link.SetPeer([this](std::span<const std::uint8_t> bytes) { OnBytes(bytes); });
}

// crc_ is false only for a NAK start, so 'C' and 'G' expect a two-byte CRC-16 trailer and NAK
// expects a one-byte sum.
YModemReceiverSim::YModemReceiverSim(SimPeer::Output output, char start)
    : output_(std::move(output)), start_(start), crc_(start != static_cast<char>(kNak)) {}

void YModemReceiverSim::Start() { Deliver(std::string(1, start_)); }

std::vector<std::uint8_t> YModemReceiverSim::File() {
    std::size_t size = 0;
    // sizeText only ever holds digits, so this is a plain decimal parse: "1500" gives 1500, and an
    // empty sizeText gives 0, which makes all of data count as padding.
    for (char c : sizeText) size = size * 10 + static_cast<std::size_t>(c - '0');
    // An announced 1500 against a single 1024-byte block gives 1500 > 1024, so the error is
    // recorded and data comes back uncut.
    if (size > data.size()) {
        errors.push_back("less data than announced");
        return data;
    }
    if (!std::all_of(data.begin() + static_cast<std::ptrdiff_t>(size), data.end(),
                     [](std::uint8_t b) { return b == 0x1A; }))
        errors.push_back("padding is not 0x1A");
    return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size)};
}

void YModemReceiverSim::OnBytes(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    while (!pending_.empty()) {
        const std::uint8_t first = pending_[0];
        // CAN is only recognised at the head of pending_; it ends the batch, and further CANs are
        // still counted after Done.
        if (first == kCan) {
            ++cancelBytes;
            pending_.erase(pending_.begin());
            phase_ = Phase::Done;
            continue;
        }
        if (phase_ == Phase::Done) {
            errors.push_back("bytes after the end of the batch");
            pending_.clear();
            return;
        }
        if (first == kEot) {
            pending_.erase(pending_.begin());
            OnEot();
            continue;
        }
        if (first != kSoh && first != kStx) {
            errors.push_back("frame starts with " + std::to_string(first));
            pending_.clear();
            return;
        }
        const std::size_t dataLength = first == kStx ? 1024 : 128;
        // Start byte, number and complement, then the body and one or two check bytes: STX with
        // CRC is 3+1024+2 = 1029, and SOH with a sum is 3+128+1 = 132.
        const std::size_t length = 3 + dataLength + (crc_ ? 2 : 1);
        if (pending_.size() < length) return;  // the rest comes with the next write
        OnFrame(std::span(pending_.data(), length), dataLength);
        // Erased only after OnFrame returns, because the span it got points into pending_.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
    }
}

// Callers increment ordinal_ first, so override keys count from 1. Returns whether a test reply
// replaced the usual answer; without one the frame counts as accepted.
bool YModemReceiverSim::Override(const std::string& usual, bool& accept) {
    auto it = overrides.find(ordinal_);
    if (it == overrides.end()) {
        if (!usual.empty()) Deliver(usual);
        accept = true;
        return false;
    }
    const Reply& reply = it->second;
    if (!reply.bytes.empty()) Deliver(reply.bytes, reply.delay);
    // A receiver that asks with 'C' has moved to CRC mode.
    if (reply.bytes.find('C') != std::string::npos) crc_ = true;
    accept = reply.accept;
    return true;
}

void YModemReceiverSim::OnFrame(std::span<const std::uint8_t> frame, std::size_t dataLength) {
    ++ordinal_;
    frameLengths.push_back(frame.size());
    const std::uint8_t number = frame[1];
    // Block 1 must carry 254, block 0 must carry 255.
    if (frame[2] != static_cast<std::uint8_t>(255 - number)) {
        errors.push_back("bad complement in block " + std::to_string(number));
        return;
    }
    const auto body = frame.subspan(3, dataLength);
    if (crc_) {
        const std::uint16_t crc = XmodemCrc16(body);
        // The CRC travels high byte first.
        if (frame[3 + dataLength] != (crc >> 8) || frame[4 + dataLength] != (crc & 0xFF)) {
            errors.push_back("bad CRC in block " + std::to_string(number));
            return;
        }
    } else {
        // The sum is taken modulo 256 by comparing its low byte only.
        unsigned sum = 0;
        for (std::uint8_t b : body) sum += b;
        if (frame[3 + dataLength] != (sum & 0xFF)) {
            errors.push_back("bad checksum in block " + std::to_string(number));
            return;
        }
    }

    const bool streaming = start_ == 'G';
    // The character that asks for the next file: a NAK-start receiver that has switched to CRC
    // asks with 'C'.
    const std::string startText(1, start_ == static_cast<char>(kNak) && crc_ ? 'C' : start_);
    const std::string ack(1, static_cast<char>(kAck));
    bool accept = false;

    // When an override leaves the block unaccepted, its content is dropped and phase_ stays
    // Block0, so a resent block 0 is parsed again.
    if (phase_ == Phase::Block0 && number == 0) {
        Override(streaming ? startText : ack + startText, accept);
        if (!accept) return;
        // Only the first 128 bytes are read, even from a 1024-byte block 0. The size digits stop
        // at the first non-digit, such as a space before further fields.
        auto nul = std::find(body.begin(), body.begin() + 128, 0);
        name.assign(body.begin(), nul);
        if (name.empty()) errors.push_back("empty name in the first block 0");
        for (auto it = nul + 1; it < body.begin() + 128 && *it >= '0' && *it <= '9'; ++it)
            sizeText.push_back(static_cast<char>(*it));
        phase_ = Phase::Data;
        expected_ = 1;
    } else if (phase_ == Phase::Data && number == (expected_ & 0xFF)) {
        Override(streaming ? "" : ack, accept);
        if (!accept) return;
        data.insert(data.end(), body.begin(), body.end());
        ++expected_;
    } else if (phase_ == Phase::Data && number == ((expected_ - 1) & 0xFF)) {
        // Standard receiver: a repeat of the block just taken is acknowledged and dropped.
        ++duplicates;
        // While expected_ is 1, the repeat is block 0, so the start character is asked for again.
        Override(expected_ == 1 ? ack + startText : ack, accept);
    } else if (phase_ == Phase::AfterEot && number == 0) {
        Override(ack, accept);
        if (!accept) return;
        if (!std::all_of(body.begin(), body.begin() + 128, [](std::uint8_t b) { return b == 0; }))
            errors.push_back("closing block 0 is not empty");
        finished = true;
        phase_ = Phase::Done;
        if (!trailer.empty()) Deliver(trailer);
    } else {
        // No answer is sent here, but the frame was still counted in ordinal_.
        errors.push_back("unexpected block " + std::to_string(number));
    }
}

// EOT takes a place in the override count like a frame.
void YModemReceiverSim::OnEot() {
    ++ordinal_;
    if (phase_ != Phase::Data) {
        errors.push_back("EOT outside the data");
        return;
    }
    const std::string startText(1, start_ == static_cast<char>(kNak) && crc_ ? 'C' : start_);
    bool accept = false;
    // The first EOT gets NAK and its accept flag is ignored; eotSeen_ makes the repeated EOT get
    // ACK plus the start character.
    if (nakFirstEot && !eotSeen_) {
        Override(std::string(1, static_cast<char>(kNak)), accept);
        eotSeen_ = true;
        return;
    }
    Override(std::string(1, static_cast<char>(kAck)) + startText, accept);
    // An override that drops acceptance keeps phase_ at Data, so another EOT is handled again.
    if (accept) phase_ = Phase::AfterEot;
}

}  // namespace zel::sim
