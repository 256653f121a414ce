/*
 * Serves a SimPeer in real time on a thread of its own, on a pseudo-terminal master or on one
 * accepted loopback TCP connection. Start attaches the peer so that its answers queue in output_
 * and its hang-up only sets a flag. Run loops in 5 ms slices: it ticks the peer, writes the output
 * that is due and passes on the host's bytes. Every call into the peer happens with mutex_ held.
 * While frozen_ is set, bytes read wait in held_ and reach the peer in one piece afterwards.
 */
#include "tests/sim/SimPeerRunner.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/SerialSpeed.h"
#include "tests/sim/FdServing.h"

namespace zel::sim {

namespace {
constexpr int kSliceMs = 5;
}

SimPeerRunner::SimPeerRunner(SimPeer& peer) : peer_(peer) {}

std::unique_ptr<SimPeerRunner> SimPeerRunner::OnPty(SimPeer& peer, PtyEnd end) {
    std::unique_ptr<SimPeerRunner> runner(new SimPeerRunner(peer));
    RawPty pty = OpenRawPty();
    if (pty.master < 0) throw std::runtime_error("openpty failed");
    runner->fd_ = pty.master;
    // With ProgramOnly the runner's own slave descriptor is closed at once. A Closed read on the
    // master then means the program holds none, and watchLine_ makes Run wait for it instead of
    // ending.
    if (end == PtyEnd::HeldOpen) {
        runner->keepFd_ = pty.slave;
    } else {
        close(pty.slave);
        runner->watchLine_ = true;
    }
    runner->slaveName_ = pty.slavePath;
    runner->Start();
    return runner;
}

std::unique_ptr<SimPeerRunner> SimPeerRunner::OnLoopbackTcp(SimPeer& peer) {
    std::unique_ptr<SimPeerRunner> runner(new SimPeerRunner(peer));
    const LoopbackSocket listener = ListenOnLoopback(0, 1);
    if (listener.fd < 0) throw std::runtime_error("listen failed");
    runner->listenFd_ = listener.fd;
    runner->port_ = listener.port;
    runner->Start();
    return runner;
}

void SimPeerRunner::Start() {
    // A pseudo-terminal has the line speed the program set on its side; a socket has none.
    SimPeer::PortRate rate;
    if (listenFd_ < 0) rate = [this] { return SerialSpeed::System().Get(fd_); };
    peer_.Attach(
        [this](std::span<const std::uint8_t> bytes, Millis delay) {
            // Called with mutex_ held (from inside the peer).
            output_.Add(bytes, delay);
        },
        [this] { hangUp_ = true; }, SimPeer::RealNow, std::move(rate));
    thread_ = std::thread([this] { Run(); });
}

SimPeerRunner::~SimPeerRunner() {
    Stop();
    for (int fd : {fd_, keepFd_, listenFd_}) {
        if (fd >= 0) close(fd);
    }
}

void SimPeerRunner::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void SimPeerRunner::HandOverHeld() {
    if (held_.empty()) return;
    // All at once, as a stopped process reads what waited for it.
    const std::vector<std::uint8_t> held = std::move(held_);
    // A moved-from vector is left valid but unspecified; clear makes it empty for later inserts.
    held_.clear();
    peer_.OnBytes(held);
}

void SimPeerRunner::Run() {
    if (listenFd_ >= 0) {
        fd_ = AcceptUnlessStopped(listenFd_, stop_, kSliceMs);
        if (fd_ < 0) return;
    }
    {
        std::lock_guard lock(mutex_);
        peer_.OnConnect();
    }
    std::uint8_t buffer[4096];
    bool lineClosed = false;
    while (!stop_) {
        int timeout = kSliceMs;
        // While frozen, the peer gets no ticks and no output is written, as with a stopped device.
        if (!frozen_) {
            std::lock_guard lock(mutex_);
            HandOverHeld();
            peer_.OnTick();
            output_.WriteDue(fd_);
            if (hangUp_) break;
            timeout = output_.WaitMs(kSliceMs);
        }
        std::size_t count = 0;
        const FdInput input = ReadWithin(fd_, timeout, buffer, count);
        if (input == FdInput::Closed && watchLine_) {
            // Nobody holds the program's side (not yet, or no longer): wait for it.
            if (!lineClosed) {
                // Reported once per closing. A Data read clears lineClosed, so a later close is
                // reported again.
                std::lock_guard lock(mutex_);
                peer_.OnLineClosed();
            }
            lineClosed = true;
            ::poll(nullptr, 0, kSliceMs);
            continue;
        }
        if (input == FdInput::Closed) break;  // the other side closed
        if (input == FdInput::Data) {
            lineClosed = false;
            std::lock_guard lock(mutex_);
            if (frozen_) {
                held_.insert(held_.end(), buffer, buffer + count);
            } else {
                // What came while frozen goes first, also when the device thawed during
                // this read.
                HandOverHeld();
                peer_.OnBytes(std::span(buffer, count));
                // freezeWhen_ is tested after each hand-over and is used only once; from then on
                // bytes go to held_.
                if (freezeWhen_ && freezeWhen_()) {
                    freezeWhen_ = nullptr;
                    frozen_ = true;
                }
            }
        }
    }
    std::lock_guard lock(mutex_);
    // Only a peer hang-up closes the link here. A socket is also shut down before it is closed,
    // and the held slave descriptor is closed with it. Setting both to -1 keeps the destructor
    // from closing them again.
    if (hangUp_ && fd_ >= 0) {
        if (listenFd_ >= 0) shutdown(fd_, SHUT_RDWR);
        close(fd_);
        fd_ = -1;
        if (keepFd_ >= 0) {
            close(keepFd_);
            keepFd_ = -1;
        }
    }
}

}  // namespace zel::sim
