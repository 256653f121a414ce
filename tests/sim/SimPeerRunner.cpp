#include "tests/sim/SimPeerRunner.h"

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

SimPeerRunner::SimPeerRunner(SimPeer& peer) : peer_(peer) {}

std::unique_ptr<SimPeerRunner> SimPeerRunner::OnPty(SimPeer& peer) {
    std::unique_ptr<SimPeerRunner> runner(new SimPeerRunner(peer));
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // Raw from the start, so nothing the device says is echoed back before the port is set up.
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    runner->fd_ = master;
    runner->keepFd_ = slave;
    runner->slaveName_ = name;
    runner->Start();
    return runner;
}

std::unique_ptr<SimPeerRunner> SimPeerRunner::OnLoopbackTcp(SimPeer& peer) {
    std::unique_ptr<SimPeerRunner> runner(new SimPeerRunner(peer));
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    runner->listenFd_ = fd;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0) {
        throw std::runtime_error("listen failed");
    }
    socklen_t length = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    runner->port_ = ntohs(addr.sin_port);
    runner->Start();
    return runner;
}

void SimPeerRunner::Start() {
    peer_.Attach(
        [this](std::span<const std::uint8_t> bytes, Millis delay) {
            // Called with mutex_ held (from inside the peer).
            auto due = SteadyClock::now() + delay;
            if (!pending_.empty()) due = std::max(due, pending_.back().due);
            pending_.push_back({due, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        },
        [this] { hangUp_ = true; });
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

bool SimPeerRunner::AcceptOne() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 5) > 0) {
            const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                fd_ = fd;
                return true;
            }
        }
    }
    return false;
}

void SimPeerRunner::Flush() {
    const auto now = SteadyClock::now();
    while (!pending_.empty() && pending_.front().due <= now) {
        const auto& bytes = pending_.front().bytes;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        pending_.pop_front();
    }
}

void SimPeerRunner::Run() {
    if (listenFd_ >= 0 && !AcceptOne()) return;
    {
        std::lock_guard lock(mutex_);
        peer_.OnConnect();
    }
    std::uint8_t buffer[4096];
    while (!stop_) {
        int timeout = 5;
        {
            std::lock_guard lock(mutex_);
            Flush();
            if (hangUp_) break;
            if (!pending_.empty()) {
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
                    pending_.front().due - SteadyClock::now());
                timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, 5));
            }
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, timeout);
        if (ready <= 0) continue;
        if (p.revents & POLLIN) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard lock(mutex_);
                peer_.OnBytes(std::span(buffer, static_cast<std::size_t>(n)));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // the other side closed
        }
        if (p.revents & (POLLHUP | POLLERR)) break;
    }
    std::lock_guard lock(mutex_);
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
