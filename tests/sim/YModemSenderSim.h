#pragma once
// A strict Ymodem sender on the peer side of a FakeTransport (or inside a device simulator,
// which hands it the bytes it gets and sends what it says), for testing a receiver. It waits
// for 'C', sends block 0 (name, NUL, decimal size unless told not to) as a 128-byte packet, the
// data in packets of the chosen size padded with 0x1A, EOT and the empty block 0, each with a
// CRC-16, and expects exactly the answers of a standard receiver. Every byte the receiver sent
// is kept in `answers`; what a receiver must not do goes to `errors`.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/sim/FakeTransport.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

class YModemSenderSim {
public:
    YModemSenderSim(FakeTransport& link, std::vector<std::uint8_t> file, std::string name,
                    std::size_t blockSize = 1024);
    // Hosted: the bytes of the receiver come through OnBytes, the answers go to `output`.
    YModemSenderSim(SimPeer::Output output, std::vector<std::uint8_t> file, std::string name,
                    std::size_t blockSize = 1024);

    void OnBytes(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) OnByte(b);
    }

    // Fault knobs (block numbers count data blocks from 1; 0 is block 0).
    int corruptBlock = -1;       // first send of this block has a bad CRC
    bool corruptAlways = false;  // ... and every later send of it too
    int badStartBlock = -1;      // first send of this block begins with a wrong byte
    int lostAckBlock = -1;       // the first ACK of this block is "lost": the block goes again
    int skipAheadBlock = -1;     // before this block, the one after it is sent once
    int cancelAfterBlock = -1;   // once this block is acknowledged: CAN CAN
    int escAfterBlock = -1;      // once this block is acknowledged: ESC
    bool silent = false;         // never answers
    bool announceSize = true;    // block 0 carries the size after the name
    std::string trailer;         // sent right behind the empty block 0, without waiting
    Millis answerDelay{0};       // virtual time before each packet goes out
    Millis byteGap{0};           // virtual time between the bytes of a packet (a slow line)

    std::string answers;
    std::vector<std::string> errors;
    bool finished = false;  // the empty block 0 was acknowledged
    bool cancelAcknowledged = false;
    int blocksSent = 0;

private:
    enum class State {
        WaitStart,
        WaitAck0,
        WaitC0,
        WaitAckData,
        WaitAckEot,
        WaitCFinal,
        WaitAckFinal,
        Done,
        CancelSent,
        EscSent
    };

    void OnByte(std::uint8_t byte);
    void SendBlock0();
    void SendData(int block, bool corrupt = false, bool badStart = false);
    void SendNext();
    void SendPacket(std::uint8_t number, std::span<const std::uint8_t> body, bool corrupt,
                    bool badStart = false);
    void Unexpected(std::uint8_t byte);
    void Deliver(std::span<const std::uint8_t> bytes, Millis delay = Millis(0)) const {
        output_(bytes, delay);
    }

    SimPeer::Output output_;
    std::vector<std::uint8_t> file_;
    std::string name_;
    std::size_t blockSize_;
    int blockCount_;
    State state_ = State::WaitStart;
    int current_ = 0;
    bool corrupted_ = false, lost_ = false, skipped_ = false, lostBlock0Pending_ = false,
         badStarted_ = false;
    int cansSeen_ = 0;
};

}  // namespace zel::sim
