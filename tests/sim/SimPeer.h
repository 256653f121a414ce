#pragma once
// The device side of a link in tests: a pure bytes-in/bytes-out state machine. Every answer
// carries the delay after which it is due, and whoever drives it (the in-memory transport, a
// pty or a socket thread) turns that into virtual or real time; the same driver tells the
// peer the time, for a device that is deaf for a while (restarting).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace zel::sim {

class FakeTransport;

// Who holds the program's side of a served pseudo-terminal. HeldOpen: the server keeps a
// descriptor of its own, so the program may close and reopen it unnoticed. ProgramOnly: only
// the program does, and its close reaches the peer as OnLineClosed.
enum class PtyEnd { HeldOpen, ProgramOnly };

class SimPeer {
public:
    using Output = std::function<void(std::span<const std::uint8_t> bytes, Millis delay)>;
    using HangUp = std::function<void()>;
    using TimeNow = std::function<SteadyTime()>;
    // The line speed the program's port runs at, in bits per second; 0 where the link has
    // none (TCP) or it cannot be read.
    using PortRate = std::function<int()>;

    virtual ~SimPeer() = default;

    void Attach(Output output, HangUp hangUp, TimeNow now = {}, PortRate rate = {}) {
        output_ = std::move(output);
        hangUp_ = std::move(hangUp);
        now_ = std::move(now);
        rate_ = std::move(rate);
    }

    // Real time, for drivers on a pty or a socket.
    static SteadyTime RealNow() { return std::chrono::steady_clock::now(); }

    // The link has just come up.
    virtual void OnConnect() {}
    // Bytes the program wrote.
    virtual void OnBytes(std::span<const std::uint8_t> bytes) = 0;
    // Protocol violations seen so far; a test asserts that this stays empty.
    virtual std::vector<std::string> Errors() const { return errors_; }
    // The driver's time has moved on (called every few milliseconds on real lines, whenever the
    // program waits in memory), for a peer that acts on silence.
    virtual void OnTick() {}
    // The program's end of the line went away (it closed its side of a pseudo-terminal served
    // with PtyEnd::ProgramOnly); a modem takes it for a dropped DTR.
    virtual void OnLineClosed() {}

protected:
    void Send(std::span<const std::uint8_t> bytes, Millis delay) const {
        if (output_) output_(bytes, delay);
    }
    void Send(std::string_view text, Millis delay) const {
        Send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), delay);
    }
    void Drop() const {
        if (hangUp_) hangUp_();
    }
    void Error(std::string text) { errors_.push_back(std::move(text)); }
    // The driver's time (the epoch when it gave none).
    SteadyTime Now() const { return now_ ? now_() : SteadyTime{}; }
    // The driver's line speed now (0 when it gave none).
    int LineRate() const { return rate_ ? rate_() : 0; }

private:
    Output output_;
    HangUp hangUp_;
    TimeNow now_;
    PortRate rate_;
    std::vector<std::string> errors_;
};

// Puts a peer behind the in-memory transport and tells it the link is up.
void AttachToFake(FakeTransport& transport, SimPeer& peer);

}  // namespace zel::sim
