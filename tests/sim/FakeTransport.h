#pragma once
// In-memory transport for tests: the host side is a zel::Transport, the peer side is a
// simulator callback that sees every byte the host writes and delivers answers, optionally
// after a delay in virtual time. Waiting for silence costs no real time.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Transport.h"

namespace zel::sim {

class FakeTransport final : public Transport {
public:
    // Called with the bytes of every host write.
    using Peer = std::function<void(std::span<const std::uint8_t> bytes)>;
    // Called whenever the host waits for input, before it is decided whether input is there.
    using Tick = std::function<void()>;

    explicit FakeTransport(VirtualClock& clock) : clock_(clock) {}

    void SetPeer(Peer peer) { peer_ = std::move(peer); }
    void SetTick(Tick tick) { tick_ = std::move(tick); }

    // Peer side.
    void Deliver(std::span<const std::uint8_t> bytes, Millis delay = Millis(0));
    void Deliver(std::string_view text, Millis delay = Millis(0));
    void Disconnect() { connected_ = false; }
    // Everything the host has written so far.
    const std::vector<std::uint8_t>& Written() const { return written_; }
    void ClearWritten() { written_.clear(); }
    // Makes the next `count` host writes fail.
    void FailWrites(int count) { failWrites_ = count; }
    // Each host read takes at most this many bytes, as a slow line hands them over (0: all
    // that is due).
    void SetReadChunk(std::size_t bytes) { readChunk_ = bytes; }
    // The line speed the host's port runs at; 0 (the start) is a link without one, where a
    // change fails as it does on TCP.
    void SetLineRate(int baud) { baud_ = baud; }
    // Makes the host's speed changes fail.
    void RefuseRateChanges(bool refuse = true) { refuseRates_ = refuse; }
    // Host reads so far.
    int Reads() const { return reads_; }
    VirtualClock& GetClock() { return clock_; }

    // Host side.
    bool IsOpen() const override { return open_; }
    bool Write(std::span<const std::uint8_t> data, Millis timeout) override;
    std::ptrdiff_t Read(std::span<std::uint8_t> buffer) override;
    bool WaitReadable(Millis slice) override;
    void Purge() override;
    void Close() override { open_ = false; }
    int GetBaudRate() const override { return baud_; }
    bool SetBaudRate(int baud) override;

private:
    struct Pending {
        SteadyTime due;
        std::uint8_t byte;
    };

    bool ReadyNow() const;

    VirtualClock& clock_;
    Peer peer_;
    Tick tick_;
    std::deque<Pending> input_;
    std::vector<std::uint8_t> written_;
    bool open_ = true;
    bool connected_ = true;
    int failWrites_ = 0;
    std::size_t readChunk_ = 0;
    int reads_ = 0;
    int baud_ = 0;
    bool refuseRates_ = false;
};

}  // namespace zel::sim
