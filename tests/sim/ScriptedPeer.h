#pragma once
// A scripted device for link tests: expects given bytes from the host, answers after a delay,
// stays silent, drops the link. The same script runs on the in-memory FakeTransport (virtual
// time), on the master side of a pseudo-terminal, or behind a loopback TCP listener (threads,
// real time).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Clock.h"

namespace zel::sim {

class FakeTransport;

class PeerScript {
public:
    struct Step {
        enum class Kind { Expect, Send, Silence, Drop };
        Kind kind;
        std::vector<std::uint8_t> bytes;
        Millis delay{0};
    };

    // The host must write exactly these bytes next.
    PeerScript& Expect(std::string_view bytes);
    PeerScript& Expect(std::span<const std::uint8_t> bytes);
    // Answers `delay` after the previous step.
    PeerScript& Send(std::string_view bytes, Millis delay = Millis(0));
    PeerScript& Send(std::span<const std::uint8_t> bytes, Millis delay = Millis(0));
    // Says nothing for `duration` (pushes the following answers back).
    PeerScript& Silence(Millis duration);
    // Drops the link.
    PeerScript& Drop();

    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

// Walks a script as the host's bytes come in; thread-safe verdict accessors.
class ScriptedPeer {
public:
    struct Action {
        enum class Kind { Send, Drop };
        Kind kind;
        std::vector<std::uint8_t> bytes;
        Millis delay{0};  // after the previous action (or the bytes that triggered it)
    };

    explicit ScriptedPeer(PeerScript script);

    // The actions before the first expectation.
    std::vector<Action> Start();
    // Feeds bytes the host wrote; returns the actions they trigger, in order.
    std::vector<Action> OnHostBytes(std::span<const std::uint8_t> bytes);

    // True when every step has been performed.
    bool Done() const;
    // The first deviation from the script (empty when none).
    std::string Error() const;
    // Everything the host has written.
    std::vector<std::uint8_t> Received() const;

private:
    std::vector<Action> RunUntilExpect();

    mutable std::mutex mutex_;
    std::vector<PeerScript::Step> steps_;
    std::size_t next_ = 0;     // current step
    std::size_t matched_ = 0;  // bytes of the current expectation already seen
    std::vector<std::uint8_t> received_;
    std::string error_;
};

// Runs the peer on a FakeTransport: answers are delivered with their delays in virtual time.
// It takes the transport's peer and tick callbacks.
void RunOnFake(ScriptedPeer& peer, FakeTransport& transport);

// Serves the peer on a file descriptor (pty master, connected socket) until `stop` is set,
// the host closes its side or the script drops the link. `drop` ends the link.
void ServePeerOnFd(int fd, ScriptedPeer& peer, const std::function<void()>& drop,
                   const std::atomic<bool>& stop);

// Runs ServePeerOnFd on a thread of its own.
class FdPeerRunner {
public:
    FdPeerRunner(int fd, ScriptedPeer& peer, std::function<void()> drop);
    ~FdPeerRunner();
    FdPeerRunner(const FdPeerRunner&) = delete;
    FdPeerRunner& operator=(const FdPeerRunner&) = delete;

    // Waits (real time) until the script is done or has failed; true when done.
    bool WaitDone(Millis timeout);
    void Stop();

private:
    ScriptedPeer& peer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A pseudo-terminal pair in raw mode. The slave stays open here too, so the master keeps
// working while the device under test closes and reopens the slave by name.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0; }
    int Master() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }
    // Closes the master: the slave side sees the line drop.
    void CloseMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// A TCP listener on 127.0.0.1 with a free port; serves one connection with a script.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 4);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool Ok() const { return fd_ >= 0; }
    int Port() const { return port_; }
    int Fd() const { return fd_; }
    // Accepts one connection on a thread and runs the peer on it.
    void Serve(ScriptedPeer& peer);
    // Waits until the served script is done; true when done.
    bool WaitDone(Millis timeout);

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> conn_{-1};
    std::atomic<bool> stop_{false};
    ScriptedPeer* peer_ = nullptr;
    std::thread thread_;
};

}  // namespace zel::sim
