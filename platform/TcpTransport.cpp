/*
 * Opens a TCP connection within one deadline and then serves it as a non-blocking byte link.
 * Connect hands a dotted IPv4 address straight to TryConnect; any other name goes through
 * LookUpName, and each address it returns is tried in turn until one connects or the deadline
 * passes. The deadline is measured on the injected Clock for the look-up and turned into steady
 * real time for the connect waits. peerClosed_, set by Read on end of stream or a hard error,
 * makes Write, Read and WaitReadable treat the link as gone from then on.
 */
#include "platform/TcpTransport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/FdIo.h"

namespace zel {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The connect wait polls in slices of at most 10 ms so that hooks.Pump runs between them and keeps
// the caller's loop alive.
constexpr int kSliceMs = 10;

// One non-blocking connect attempt; the socket on success, else -1 with `why` set.
int TryConnect(const sockaddr* addr, socklen_t len, SteadyClock::time_point deadline,
               const WaitHooks& hooks, std::string& why) {
    int fd = ::socket(addr->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    // A non-blocking connect reports EINPROGRESS while the handshake goes on; only other errors
    // end the attempt here.
    if (::connect(fd, addr, len) != 0 && errno != EINPROGRESS) {
        why = std::string("connect: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        int left = RemainingMs(deadline);
        // With 25 ms left the waits are 10, 10 and 5 ms.
        int r = ::poll(&p, 1, left < kSliceMs ? left : kSliceMs);
        // Writability or an error flag means the handshake has ended either way; SO_ERROR below
        // tells which.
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
        hooks.Pump();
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
                                                    Millis timeout, const WaitHooks& hooks,
                                                    Clock& clock, std::string& why,
                                                    const NameResolver& resolver) {
    const SteadyTime deadline = clock.Now() + timeout;
    // The connection waits in real time; it gets whatever the look-up left of the deadline.
    auto connectDeadline = [&] {
        // Clamped at zero so that a look-up that overran gives an already expired connect
        // deadline, not one in the past.
        const auto left = std::max(deadline - clock.Now(), SteadyTime::duration::zero());
        return SteadyClock::now() + left;
    };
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
        int fd = TryConnect(reinterpret_cast<const sockaddr*>(&sa), sizeof sa, connectDeadline(),
                            hooks, why);
        if (fd < 0) return nullptr;
        return std::unique_ptr<TcpTransport>(new TcpTransport(fd));
    }
    // An empty name has no dots, so it is not taken as dotted and ends up here.
    if (host.empty()) {
        why = "empty host name";
        return nullptr;
    }
    const std::vector<SocketAddress> addresses =
        LookUpName(resolver, host, port, deadline, clock, hooks, why);
    for (const SocketAddress& a : addresses) {
        const auto until = connectDeadline();
        // Checked before each address so that the remaining ones are not tried once time is up;
        // why then says timed out rather than the last attempt's reason.
        if (RemainingMs(until) == 0) {
            why = "connect: timed out";
            break;
        }
        int fd = TryConnect(a.Get(), a.length, until, hooks, why);
        if (fd >= 0) return std::unique_ptr<TcpTransport>(new TcpTransport(fd));
    }
    return nullptr;
}

TcpTransport::~TcpTransport() { Close(); }

bool TcpTransport::Write(std::span<const std::uint8_t> data, Millis timeout) {
    if (fd_ < 0 || peerClosed_) return false;
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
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
        // An orderly end of stream is reported as -1, like an error, and peerClosed_ keeps later
        // calls from touching the socket again.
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
    // Returns true on a dead link so that a waiting caller goes on to Read and sees -1 instead of
    // waiting out its slice.
    if (fd_ < 0 || peerClosed_) return true;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    return r > 0 && p.revents != 0;
}

void TcpTransport::Purge() {
    // Stale input on a socket is whatever is queued now.
    std::uint8_t scratch[4096];
    // Stops when nothing is queued (0) or the peer has closed (-1).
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
    // Later calls to Close, including the destructor's, return at once.
    fd_ = -1;
}

}  // namespace zel
