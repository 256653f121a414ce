/*
 * Builds scripts and walks them. ScriptedPeer matches the host's bytes one at a time against the
 * current Expect. Once an Expect is met, it turns the steps up to the next Expect into actions,
 * each delay counted from the one before. RunOnFake performs these actions in virtual time on the
 * in-memory transport. ServePeerOnFd sleeps and writes them on a descriptor, on a thread held by
 * FdPeerRunner or LoopbackListener. The peer's state sits behind a mutex, so a test may poll Done
 * and Error while the serving thread feeds bytes.
 */
#include "tests/sim/ScriptedPeer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

#include "tests/sim/FakeTransport.h"
#include "tests/sim/FdServing.h"

namespace zel::sim {

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Printable ASCII stays as it is; every other byte, and the backslash itself, becomes \xNN, so an
// escape cannot be mistaken for text. CR LF reads \x0D\x0A.
std::string Printable(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out.push_back(static_cast<char>(b));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

// A short write continues from `done`. A write that would block or was interrupted waits up to 10
// ms for room and retries. Any other error, or a stop before the end, gives false.
bool WriteAllFd(int fd, std::span<const std::uint8_t> bytes, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    while (done < bytes.size() && !stop) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
    return done == bytes.size();
}

// Slices of at most 5 ms let a stop end the delay early instead of after all of it.
void SleepUnlessStopped(Millis delay, const std::atomic<bool>& stop) {
    const auto end = std::chrono::steady_clock::now() + delay;
    while (!stop && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            Millis(5), end - std::chrono::steady_clock::now()));
}

}  // namespace

// --- Script. ---

PeerScript& PeerScript::Expect(std::string_view bytes) {
    steps_.push_back({Step::Kind::Expect, Bytes(bytes), Millis(0)});
    return *this;
}

PeerScript& PeerScript::Expect(std::span<const std::uint8_t> bytes) {
    steps_.push_back({Step::Kind::Expect, {bytes.begin(), bytes.end()}, Millis(0)});
    return *this;
}

PeerScript& PeerScript::Send(std::string_view bytes, Millis delay) {
    steps_.push_back({Step::Kind::Send, Bytes(bytes), delay});
    return *this;
}

PeerScript& PeerScript::Send(std::span<const std::uint8_t> bytes, Millis delay) {
    steps_.push_back({Step::Kind::Send, {bytes.begin(), bytes.end()}, delay});
    return *this;
}

PeerScript& PeerScript::Silence(Millis duration) {
    steps_.push_back({Step::Kind::Silence, {}, duration});
    return *this;
}

PeerScript& PeerScript::Drop() {
    steps_.push_back({Step::Kind::Drop, {}, Millis(0)});
    return *this;
}

// --- Walking it. ---

ScriptedPeer::ScriptedPeer(PeerScript script) : steps_(script.Steps()) {}

// Called with mutex_ held. A Silence yields no action but adds its duration to the next Send or
// Drop: Silence(100) then Send("A", 50) gives one Send with delay 150. Silences at the end, with
// nothing after them, produce nothing.
std::vector<ScriptedPeer::Action> ScriptedPeer::RunUntilExpect() {
    std::vector<Action> actions;
    Millis pending(0);
    while (next_ < steps_.size() && steps_[next_].kind != PeerScript::Step::Kind::Expect) {
        const PeerScript::Step& s = steps_[next_++];
        switch (s.kind) {
            case PeerScript::Step::Kind::Silence:
                pending += s.delay;
                break;
            case PeerScript::Step::Kind::Send:
                actions.push_back({Action::Kind::Send, s.bytes, pending + s.delay});
                pending = Millis(0);
                break;
            case PeerScript::Step::Kind::Drop:
                actions.push_back({Action::Kind::Drop, {}, pending});
                pending = Millis(0);
                break;
            case PeerScript::Step::Kind::Expect:
                break;
        }
    }
    return actions;
}

std::vector<ScriptedPeer::Action> ScriptedPeer::Start() {
    std::lock_guard lock(mutex_);
    return RunUntilExpect();
}

std::vector<ScriptedPeer::Action> ScriptedPeer::OnHostBytes(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // Recorded before matching, so Received includes the bytes after a deviation.
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    std::vector<Action> actions;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!error_.empty()) break;
        if (next_ >= steps_.size()) {
            error_ = "unexpected bytes after the script: \"" + Printable(bytes.subspan(i)) + "\"";
            break;
        }
        const std::vector<std::uint8_t>& want = steps_[next_].bytes;
        // An empty expectation can never be met, so any byte against it is an error.
        if (want.empty() || bytes[i] != want[matched_]) {
            error_ = "expected \"" + Printable(want) + "\", byte " + std::to_string(matched_) +
                     " was \"" + Printable(bytes.subspan(i, 1)) + "\"";
            break;
        }
        // A met expectation moves on and collects the actions up to the next Expect. The rest of
        // this call's bytes go on to that one, so one write may meet several expectations.
        if (++matched_ == want.size()) {
            matched_ = 0;
            ++next_;
            std::vector<Action> more = RunUntilExpect();
            actions.insert(actions.end(), more.begin(), more.end());
        }
    }
    return actions;
}

bool ScriptedPeer::Done() const {
    std::lock_guard lock(mutex_);
    return error_.empty() && next_ >= steps_.size();
}

std::string ScriptedPeer::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::vector<std::uint8_t> ScriptedPeer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// --- On the in-memory transport. ---

namespace {
// A drop scheduled behind delayed answers happens when virtual time reaches it.
struct FakeDrop {
    bool pending = false;
    SteadyTime at;
};

// Delays add up into offsets from now: delays of 10 and 20 deliver at 10 and 30 ms. A Drop at
// offset zero disconnects at once. A later Drop is left in `drop` for the tick to perform, and a
// newer one replaces it.
void PerformOnFake(const std::vector<ScriptedPeer::Action>& actions, FakeTransport& t,
                   FakeDrop& drop) {
    Millis at(0);
    for (const ScriptedPeer::Action& a : actions) {
        at += a.delay;
        if (a.kind == ScriptedPeer::Action::Kind::Send) {
            t.Deliver(std::span<const std::uint8_t>(a.bytes), at);
        } else if (at.count() == 0) {
            t.Disconnect();
        } else {
            drop.pending = true;
            drop.at = t.GetClock().Now() + at;
        }
    }
}
}  // namespace

// The FakeDrop is shared by both callbacks, so it lives as long as either does. Start's actions go
// out only after both callbacks are set, so a delayed drop among them is seen by the tick.
void RunOnFake(ScriptedPeer& peer, FakeTransport& transport) {
    auto drop = std::make_shared<FakeDrop>();
    transport.SetPeer([&peer, &transport, drop](std::span<const std::uint8_t> bytes) {
        PerformOnFake(peer.OnHostBytes(bytes), transport, *drop);
    });
    transport.SetTick([&transport, drop] {
        if (drop->pending && transport.GetClock().Now() >= drop->at) {
            drop->pending = false;
            transport.Disconnect();
        }
    });
    PerformOnFake(peer.Start(), transport, *drop);
}

// --- On a file descriptor. ---

void ServePeerOnFd(int fd, ScriptedPeer& peer, const std::function<void()>& drop,
                   const std::atomic<bool>& stop) {
    // False ends serving: after a stop, after a scripted Drop (which calls `drop` if one was
    // given) or after a failed write.
    auto perform = [&](const std::vector<ScriptedPeer::Action>& actions) {
        for (const ScriptedPeer::Action& a : actions) {
            SleepUnlessStopped(a.delay, stop);
            if (stop) return false;
            if (a.kind == ScriptedPeer::Action::Kind::Drop) {
                if (drop) drop();
                return false;
            }
            if (!WriteAllFd(fd, a.bytes, stop)) return false;
        }
        return true;
    };
    if (!perform(peer.Start())) return;
    std::uint8_t buffer[4096];
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, 10);
        if (r <= 0) continue;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return;  // the host closed its side
        if (!perform(peer.OnHostBytes(std::span(buffer, static_cast<std::size_t>(n))))) return;
    }
}

// The thread starts in the initialiser list. It uses peer_ and stop_, which are declared before
// thread_ and so are already initialised.
FdPeerRunner::FdPeerRunner(int fd, ScriptedPeer& peer, std::function<void()> drop)
    : peer_(peer),
      thread_([this, fd, drop = std::move(drop)] { ServePeerOnFd(fd, peer_, drop, stop_); }) {}

FdPeerRunner::~FdPeerRunner() { Stop(); }

void FdPeerRunner::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

// Polls every 2 ms, gives up early on an error, and checks Done once more at the deadline.
bool FdPeerRunner::WaitDone(Millis timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (peer_.Done()) return true;
        if (!peer_.Error().empty()) return false;
        std::this_thread::sleep_for(Millis(2));
    }
    return peer_.Done();
}

// --- Pseudo-terminal. ---

PtyPair::PtyPair() {
    RawPty pty = OpenRawPty();
    master_ = pty.master;
    slave_ = pty.slave;
    slavePath_ = pty.slavePath;
}

PtyPair::~PtyPair() {
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
}

void PtyPair::CloseMaster() {
    if (master_ >= 0) ::close(master_);
    // Setting -1 makes a second call, and the destructor's, do nothing.
    master_ = -1;
}

// --- Loopback TCP. ---

LoopbackListener::LoopbackListener(int backlog) {
    // Port 0 lets the system pick a free port; `port` reports which one.
    const LoopbackSocket listener = ListenOnLoopback(0, backlog);
    fd_ = listener.fd;
    port_ = listener.port;
}

LoopbackListener::~LoopbackListener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // The thread is joined first, so the connection is no longer in use. The exchange leaves -1,
    // so a connection the drop already closed is not closed twice.
    int c = conn_.exchange(-1);
    if (c >= 0) ::close(c);
    if (fd_ >= 0) ::close(fd_);
}

void LoopbackListener::Serve(ScriptedPeer& peer) {
    peer_ = &peer;
    // Accepts in 10 ms slices, so the destructor's stop ends the wait even when no client ever
    // connects.
    thread_ = std::thread([this] {
        const int c = AcceptUnlessStopped(fd_, stop_, 10);
        if (c < 0) return;
        conn_ = c;
        auto drop = [this] {
            // Whichever of this and the destructor exchanges first closes the socket; the other
            // finds -1.
            int fd = conn_.exchange(-1);
            if (fd >= 0) {
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
            }
        };
        ServePeerOnFd(c, *peer_, drop, stop_);
    });
}

bool LoopbackListener::WaitDone(Millis timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (peer_ != nullptr && peer_->Done()) return true;
        if (peer_ != nullptr && !peer_->Error().empty()) return false;
        std::this_thread::sleep_for(Millis(2));
    }
    return peer_ != nullptr && peer_->Done();
}

}  // namespace zel::sim
