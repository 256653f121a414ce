#include "tests/sim/SimServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace zel::sim {

using SteadyClock = std::chrono::steady_clock;

namespace {
constexpr int kSliceMs = 5;
}

SimServer::~SimServer() {
    for (int fd : {fd_, keepFd_, listenFd_}) {
        if (fd >= 0) close(fd);
    }
}

std::unique_ptr<SimServer> SimServer::OnPty(SimPeer& device) {
    std::unique_ptr<SimServer> server(new SimServer(device));
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    // Raw, so nothing the device says is echoed back before the program sets the port up.
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    server->fd_ = master;
    // Holding the slave open keeps the master alive between the program's sessions.
    server->keepFd_ = slave;
    server->address_ = name;
    return server;
}

std::unique_ptr<SimServer> SimServer::OnLoopbackTcp(SimPeer& device, int port,
                                                    std::optional<LoginGate::Config> login) {
    if (port < 0 || port > 65535) throw std::runtime_error("port out of range");
    std::unique_ptr<SimServer> server(new SimServer(device));
    server->login_ = std::move(login);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("cannot create a socket");
    server->listenFd_ = fd;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from other hosts
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    socklen_t length = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    server->port_ = ntohs(addr.sin_port);
    server->address_ = "127.0.0.1:" + std::to_string(server->port_);
    return server;
}

void SimServer::Connected() {
    pending_.clear();
    hangUp_ = false;
    auto output = [this](std::span<const std::uint8_t> bytes, Millis delay) {
        auto due = SteadyClock::now() + delay;
        if (!pending_.empty()) due = std::max(due, pending_.back().due);
        pending_.push_back({due, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    };
    auto hangUp = [this] { hangUp_ = true; };
    if (login_) {
        // A fresh gate per connection: every caller logs in again.
        gate_ = std::make_unique<LoginGate>(device_, *login_);
        gate_->Attach(output, hangUp);
        gate_->OnConnect();
    } else {
        device_.Attach(output, hangUp);
        device_.OnConnect();
    }
}

void SimServer::Disconnected() {
    pending_.clear();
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

void SimServer::Flush() {
    const auto now = SteadyClock::now();
    while (!pending_.empty() && pending_.front().due <= now) {
        const auto& bytes = pending_.front().bytes;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                poll(&p, 1, kSliceMs);
                continue;
            }
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        pending_.pop_front();
    }
}

bool SimServer::AcceptOne(const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, kSliceMs) > 0) {
            const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                fd_ = fd;
                Tell("connected");
                return true;
            }
        }
    }
    return false;
}

void SimServer::Run(const std::atomic<bool>& stop) {
    std::uint8_t buffer[4096];
    while (!stop) {
        if (listenFd_ >= 0 && !AcceptOne(stop)) return;
        Connected();
        bool open = true;
        while (open && !stop) {
            Flush();
            if (hangUp_) break;
            int timeout = kSliceMs;
            if (!pending_.empty()) {
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
                    pending_.front().due - SteadyClock::now());
                timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, kSliceMs));
            }
            pollfd p{fd_, POLLIN, 0};
            const int ready = poll(&p, 1, timeout);
            if (ready <= 0) continue;
            if (p.revents & POLLIN) {
                const ssize_t n = read(fd_, buffer, sizeof buffer);
                if (n > 0) {
                    auto& peer = gate_ ? static_cast<SimPeer&>(*gate_) : device_;
                    peer.OnBytes(std::span(buffer, static_cast<std::size_t>(n)));
                    continue;
                }
                if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                if (listenFd_ < 0) {
                    // pty: the program closed its side; wait for its next session.
                    poll(nullptr, 0, kSliceMs);
                    continue;
                }
                open = false;
            } else if (p.revents & (POLLHUP | POLLERR)) {
                if (listenFd_ < 0) {
                    poll(nullptr, 0, kSliceMs);
                    continue;
                }
                open = false;
            }
        }
        Disconnected();
        if (listenFd_ < 0) return;  // a pty has only the one session
    }
}

}  // namespace zel::sim
