#pragma once
// Serves a SimPeer on a real file descriptor from its own thread: one end of a pseudo-terminal
// pair, or a loopback TCP connection it accepts itself. Answer delays become real time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/sim/DelayedOutput.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

class SimPeerRunner {
public:
    // Serves the peer on a pseudo-terminal; the program opens SlaveName() as a serial port.
    static std::unique_ptr<SimPeerRunner> OnPty(SimPeer& peer, PtyEnd end = PtyEnd::HeldOpen);
    // Serves the peer to the first connection on 127.0.0.1:Port().
    static std::unique_ptr<SimPeerRunner> OnLoopbackTcp(SimPeer& peer);

    ~SimPeerRunner();
    SimPeerRunner(const SimPeerRunner&) = delete;
    SimPeerRunner& operator=(const SimPeerRunner&) = delete;

    const std::string& SlaveName() const { return slaveName_; }
    int Port() const { return port_; }

    // Ends the thread; the peer may then be inspected freely.
    void Stop();
    // The device stops as a process stopped by a signal: nothing more goes out, and what the
    // program writes meanwhile waits, unseen by the peer, until Thaw hands it over and the
    // device goes on.
    void Freeze() { frozen_ = true; }
    void Thaw() { frozen_ = false; }
    // The device freezes right after it took the bytes that make `heard` true (asked under the
    // lock after each hand-over): what it said in reply goes out only once it thaws.
    void FreezeOnceHeard(std::function<bool()> heard) {
        std::lock_guard lock(mutex_);
        freezeWhen_ = std::move(heard);
    }
    bool Frozen() const { return frozen_; }
    // Bytes the program wrote since the device froze, not yet handed to the peer.
    std::size_t HeldBytes() {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    // Runs `fn` while the thread leaves the peer alone.
    template <class F>
    auto Locked(F&& fn) {
        std::lock_guard lock(mutex_);
        return fn();
    }

private:
    explicit SimPeerRunner(SimPeer& peer);
    void Start();
    void Run();
    // Gives the peer what came while it was frozen (called with mutex_ held).
    void HandOverHeld();

    SimPeer& peer_;
    int fd_ = -1;      // the descriptor the peer talks on
    int keepFd_ = -1;  // pty slave kept open so the master never sees a hang-up
    int listenFd_ = -1;
    bool watchLine_ = false;  // PtyEnd::ProgramOnly
    std::string slaveName_;
    int port_ = 0;
    std::mutex mutex_;
    DelayedOutput output_;
    bool hangUp_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> frozen_{false};
    std::vector<std::uint8_t> held_;  // what came while frozen
    std::function<bool()> freezeWhen_;
    std::thread thread_;
};

}  // namespace zel::sim
