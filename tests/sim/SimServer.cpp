/*
 * Runs one simulated device from the caller's thread, over a pseudo-terminal or over loopback TCP
 * connections. The factories open either the pty master, with its slave held open or released, or
 * a listening socket. Run then loops one session per pass: for TCP it first accepts a client, and
 * Connected wires the device, or a fresh log-in gate in front of it, to the DelayedOutput queue.
 * Each slice ticks the peer, writes the output now due and reads input. Disconnected unhooks the
 * device, reports gate errors and closes a TCP client; a pty serves one session only.
 */
#include "tests/sim/SimServer.h"

#include <poll.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/SerialSpeed.h"
#include "tests/sim/FdServing.h"

namespace zel::sim {

namespace {
// The longest single wait in milliseconds, for both the accept and the read. It bounds how late a
// stop request is noticed; the read waits for whatever output_.WaitMs derives from it.
constexpr int kServeSliceMs = 5;
}

// -1 marks a descriptor never opened or already closed by Disconnected, so each one is closed at
// most once.
SimServer::~SimServer() {
    for (int fd : {fd_, keepFd_, listenFd_}) {
        if (fd >= 0) close(fd);
    }
}

std::unique_ptr<SimServer> SimServer::OnPty(SimPeer& device, PtyEnd end) {
    std::unique_ptr<SimServer> server(new SimServer(device));
    RawPty pty = OpenRawPty();
    if (pty.master < 0) throw std::runtime_error("cannot open a pseudo-terminal");
    server->fd_ = pty.master;
    // With HeldOpen the slave descriptor stays in keepFd_ until the destructor. Otherwise
    // watchLine_ makes Run report each close of the program's side to the device.
    if (end == PtyEnd::HeldOpen) {
        // Holding the slave open keeps the master alive between the program's sessions.
        server->keepFd_ = pty.slave;
    } else {
        // The master lives on without it; each close of the program's side is reported.
        close(pty.slave);
        server->watchLine_ = true;
    }
    server->address_ = pty.slavePath;
    return server;
}

std::unique_ptr<SimServer> SimServer::OnLoopbackTcp(SimPeer& device, int port,
                                                    std::optional<LoginGate::Config> login) {
    // Port 0 passes this check; port_ then takes the port actually bound, so Address() shows the
    // real number.
    if (port < 0 || port > 65535) throw std::runtime_error("port out of range");
    std::unique_ptr<SimServer> server(new SimServer(device));
    server->login_ = std::move(login);
    const LoopbackSocket listener = ListenOnLoopback(port, 1);
    if (listener.fd < 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    server->listenFd_ = listener.fd;
    server->port_ = listener.port;
    server->address_ = "127.0.0.1:" + std::to_string(server->port_);
    return server;
}

void SimServer::Connected() {
    // Output queued and a hang-up requested in the previous session are dropped, so nothing stale
    // reaches the new client. The lambdas route the peer's sends into output_ with their delay,
    // and its hang-up into hangUp_, which Run checks after each write.
    output_.Clear();
    hangUp_ = false;
    auto output = [this](std::span<const std::uint8_t> bytes, Millis delay) {
        output_.Add(bytes, delay);
    };
    auto hangUp = [this] { hangUp_ = true; };
    if (login_) {
        // A fresh gate per connection: every caller logs in again.
        gate_ = std::make_unique<LoginGate>(device_, *login_);
        gate_->Attach(output, hangUp, SimPeer::RealNow);
        gate_->OnConnect();
    } else {
        // A pseudo-terminal has the line speed the program set on its side; a socket has none.
        SimPeer::PortRate rate;
        // For a socket the rate stays empty. For a pty the lambda reads fd_'s speed on each call,
        // so a speed the program sets mid-session is seen.
        if (listenFd_ < 0) rate = [this] { return SerialSpeed::System().Get(fd_); };
        device_.Attach(output, hangUp, SimPeer::RealNow, std::move(rate));
        device_.OnConnect();
    }
}

void SimServer::Disconnected() {
    output_.Clear();
    // Null callbacks unhook the device from this session's output queue and hang-up flag.
    device_.Attach(nullptr, nullptr);
    if (gate_) {
        for (const auto& e : gate_->Errors()) Tell("log-in: " + e);
        gate_.reset();
    }
    if (listenFd_ >= 0 && fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    Tell("disconnected");
}

// Waits in slices of kServeSliceMs; a negative descriptor, as when stop is set before a client
// comes, makes Run return.
bool SimServer::AcceptOne(const std::atomic<bool>& stop) {
    fd_ = AcceptUnlessStopped(listenFd_, stop, kServeSliceMs);
    if (fd_ < 0) return false;
    Tell("connected");
    return true;
}

void SimServer::Run(const std::atomic<bool>& stop) {
    std::uint8_t buffer[4096];
    while (!stop) {
        if (listenFd_ >= 0 && !AcceptOne(stop)) return;
        Connected();
        bool open = true;
        bool lineClosed = false;
        while (open && !stop) {
            (gate_ ? static_cast<SimPeer&>(*gate_) : device_).OnTick();
            output_.WriteDue(fd_);
            // A hang-up ends the session only after the output due so far has been written.
            if (hangUp_) break;
            std::size_t count = 0;
            const FdInput input = ReadWithin(fd_, output_.WaitMs(kServeSliceMs), buffer, count);
            if (input == FdInput::Data) {
                // Data re-arms the close report, so open, close, open, close reports two closes
                // rather than one.
                lineClosed = false;
                auto& peer = gate_ ? static_cast<SimPeer&>(*gate_) : device_;
                peer.OnBytes(std::span(buffer, count));
            } else if (input == FdInput::Closed) {
                if (listenFd_ < 0) {
                    // pty: the program closed its side; wait for its next session.
                    if (watchLine_ && !lineClosed) device_.OnLineClosed();
                    lineClosed = true;
                    // Sleeping one slice keeps the loop from spinning on repeated Closed results
                    // while the program's side stays shut.
                    poll(nullptr, 0, kServeSliceMs);
                    continue;
                }
                // For TCP a closed connection ends the session; the outer loop then accepts the
                // next client.
                open = false;
            }
        }
        Disconnected();
        if (listenFd_ < 0) return;  // a pty has only the one session
    }
}

}  // namespace zel::sim
