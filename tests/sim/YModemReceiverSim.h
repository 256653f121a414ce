#pragma once
// A strict Ymodem receiver on the peer side of a FakeTransport (or inside a device simulator,
// which hands it the bytes it gets and sends what it says), for testing a sender. It opens
// with 'C', NAK or 'G', checks every frame (start byte, number and complement, CRC-16 or byte
// sum), answers as a standard receiver does (including the first EOT with NAK) and records
// what arrived. Anything a sender must not do is recorded in `errors`.
// Fault knob: `overrides` replaces the answer to the Nth frame (EOT included, counted from 1).

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sim/FakeTransport.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

class YModemReceiverSim {
public:
    struct Reply {
        std::string bytes;    // sent instead of the usual answer
        Millis delay{0};      // after this much virtual time
        bool accept = false;  // the frame still counts as received (its answer was "lost")
    };

    YModemReceiverSim(FakeTransport& link, char start);
    // Hosted: the sender's bytes come through OnBytes, the answers go to `output`.
    YModemReceiverSim(SimPeer::Output output, char start);

    // Sends the start character.
    void Start();
    // Frames seen so far (EOT included), the count `overrides` is keyed by.
    int Frames() const { return ordinal_; }

    std::map<int, Reply> overrides;
    bool nakFirstEot = true;
    // Sent right behind the answer to the closing block 0 (the device's next protocol answer).
    std::string trailer;

    // Bytes the sender wrote; the constructor routes the wire's here, and a test that puts
    // a protocol of its own in front hands them on.
    void OnBytes(std::span<const std::uint8_t> bytes);

    // What arrived.
    std::string name;
    std::string sizeText;
    std::vector<std::uint8_t> data;  // every data block whole, padding included
    std::vector<std::size_t> frameLengths;
    int duplicates = 0;
    bool finished = false;  // the empty block 0 came
    int cancelBytes = 0;    // CAN bytes from the sender
    std::vector<std::string> errors;

    // The data cut to the announced size; an error when the rest is not 0x1A padding.
    std::vector<std::uint8_t> File();

private:
    enum class Phase { Block0, Data, AfterEot, Done };

    void OnFrame(std::span<const std::uint8_t> frame, std::size_t dataLength);
    void OnEot();
    bool Override(const std::string& usual, bool& accept);
    void Deliver(std::string_view text, Millis delay = Millis(0)) const {
        output_(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), delay);
    }

    SimPeer::Output output_;
    char start_;
    bool crc_;
    Phase phase_ = Phase::Block0;
    std::uint32_t expected_ = 0;
    int ordinal_ = 0;
    bool eotSeen_ = false;
    std::vector<std::uint8_t> pending_;
};

}  // namespace zel::sim
