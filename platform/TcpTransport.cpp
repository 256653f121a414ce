#include "platform/TcpTransport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/FdIo.h"

namespace zel {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kSliceMs = 10;

// One non-blocking connect attempt; the socket on success, else -1 with `why` set.
int TryConnect(const sockaddr* addr, socklen_t len, SteadyClock::time_point deadline,
               const std::function<void()>& pump, std::string& why) {
    int fd = ::socket(addr->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    if (::connect(fd, addr, len) != 0 && errno != EINPROGRESS) {
        why = std::string("connect: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        int left = RemainingMs(deadline);
        int r = ::poll(&p, 1, left < kSliceMs ? left : kSliceMs);
        if (r > 0) break;
        if (r < 0 && errno != EINTR) {
            why = std::string("poll: ") + std::strerror(errno);
            ::close(fd);
            return -1;
        }
        if (RemainingMs(deadline) == 0) {
            why = "connect: timed out";
            ::close(fd);
            return -1;
        }
        if (pump) pump();
    }
    int err = 0;
    socklen_t errLen = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0) err = errno;
    if (err != 0) {
        why = std::string("connect: ") + std::strerror(err);
        ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

bool TcpTransport::IsDottedAddress(std::string_view name) {
    int dots = 0;
    for (char c : name) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

std::unique_ptr<TcpTransport> TcpTransport::Connect(const std::string& host, int port,
                                                    Millis timeout,
                                                    const std::function<void()>& pump,
                                                    std::string& why) {
    const auto deadline = SteadyClock::now() + timeout;
    if (port < 1 || port > 65535) {
        why = "invalid port number";
        return nullptr;
    }
    if (IsDottedAddress(host)) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::inet_pton(AF_INET, host.c_str(), &sa.sin_addr) != 1) {
            why = "invalid address";
            return nullptr;
        }
        int fd = TryConnect(reinterpret_cast<const sockaddr*>(&sa), sizeof sa, deadline, pump, why);
        if (fd < 0) return nullptr;
        return std::unique_ptr<TcpTransport>(new TcpTransport(fd));
    }
    if (host.empty()) {
        why = "empty host name";
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        why = std::string("getaddrinfo: ") + ::gai_strerror(rc);
        return nullptr;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(list, &::freeaddrinfo);
    why = "no address";
    for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
        int fd = TryConnect(a->ai_addr, a->ai_addrlen, deadline, pump, why);
        if (fd >= 0) return std::unique_ptr<TcpTransport>(new TcpTransport(fd));
        if (RemainingMs(deadline) == 0) break;
    }
    return nullptr;
}

TcpTransport::~TcpTransport() { Close(); }

bool TcpTransport::Write(std::span<const std::uint8_t> data, Millis timeout) {
    if (fd_ < 0 || peerClosed_) return false;
    return WriteAllBefore(fd_, data, timeout, POLLERR | POLLNVAL,
                          [this](const std::uint8_t* bytes, std::size_t count) {
                              return ::send(fd_, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
                          });
}

std::ptrdiff_t TcpTransport::Read(std::span<std::uint8_t> buffer) {
    if (fd_ < 0 || peerClosed_) return -1;
    if (buffer.empty()) return 0;
    for (;;) {
        ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) return n;
        if (n == 0) {
            peerClosed_ = true;
            return -1;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        peerClosed_ = true;
        return -1;
    }
}

bool TcpTransport::WaitReadable(Millis slice) {
    if (fd_ < 0 || peerClosed_) return true;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    return r > 0 && p.revents != 0;
}

void TcpTransport::Purge() {
    // Stale input on a socket is whatever is queued now.
    std::uint8_t scratch[4096];
    while (Read(scratch) > 0) {
    }
}

void TcpTransport::Close() {
    if (fd_ < 0) return;
    // Unread input at close() makes the kernel answer with a reset, which can cost the peer
    // the last bytes we sent; read it away and send an orderly end instead.
    std::uint8_t scratch[4096];
    while (::recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
    }
    ::shutdown(fd_, SHUT_WR);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace zel
