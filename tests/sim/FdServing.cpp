/*
 * Sets up the descriptors a simulator is served on and waits on them: a pseudo-terminal switched
 * to raw mode, a TCP listener bound to the loopback address, an accept loop that can be stopped
 * between poll slices, and a single timed read. Failures come back as a -1 descriptor or as an
 * FdInput value, not as exceptions.
 */
#include "tests/sim/FdServing.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace zel::sim {

RawPty OpenRawPty() {
    RawPty pty;
    char name[256] = {};
    // On failure a default RawPty goes back, with both descriptors -1 and an empty path.
    if (::openpty(&pty.master, &pty.slave, name, nullptr, nullptr) != 0) return RawPty{};
    pty.slavePath = name;
    termios tio{};
    // The slave is made raw as soon as it exists, so line editing and echo never touch the bytes;
    // if its attributes cannot be read it is left as it was.
    if (::tcgetattr(pty.slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(pty.slave, TCSANOW, &tio);
    }
    ::fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    ::fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
    return pty;
}

LoopbackSocket ListenOnLoopback(int port, int backlog) {
    LoopbackSocket out;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return out;
    // SO_REUSEADDR lets a fixed port be bound again while a recently closed connection still holds
    // it.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from other hosts
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // getsockname reports the port the kernel picked when 0 was asked for; any failed step closes
    // the socket and leaves fd at -1.
    socklen_t length = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(fd);
        return out;
    }
    out.fd = fd;
    out.port = ntohs(addr.sin_port);
    return out;
}

int AcceptUnlessStopped(int listenFd, const std::atomic<bool>& stop, int sliceMs) {
    while (!stop) {
        pollfd p{listenFd, POLLIN, 0};
        // A timeout, an interrupted poll or a failed accept just starts another slice, so the stop
        // flag is looked at again after each one.
        if (::poll(&p, 1, sliceMs) > 0) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) return fd;
        }
    }
    return -1;
}

FdInput ReadWithin(int fd, int timeoutMs, std::span<std::uint8_t> buffer, std::size_t& count) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return FdInput::None;
    if (p.revents & POLLIN) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            count = static_cast<std::size_t>(n);
            return FdInput::Data;
        }
        // An interrupted or would-block read counts as no input, while a read of 0 bytes or any
        // other error counts as the peer gone; count is only set on Data.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return FdInput::None;
        return FdInput::Closed;
    }
    // A hang-up or error with no readable data is also closed.
    if (p.revents & (POLLHUP | POLLERR)) return FdInput::Closed;
    return FdInput::None;
}

}  // namespace zel::sim
