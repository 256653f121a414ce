/*
 * Wraps one file descriptor as a Transport. The constructor makes it non-blocking, so reads never
 * wait. End of input or a read error is latched once, and after that every Read fails at once and
 * every wait returns at once. Close, also run by the destructor, closes the descriptor only once.
 */
#include "tests/sim/FdTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FdIo.h"

namespace zel::sim {

FdTransport::FdTransport(int fd) : fd_(fd) {
    // Non-blocking mode makes Read return 0 instead of blocking when nothing is queued.
    if (fd_ >= 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

FdTransport::~FdTransport() { Close(); }

void FdTransport::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FdTransport::Write(std::span<const std::uint8_t> data, Millis timeout) {
    if (fd_ < 0) return false;
    // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE.
    return WriteAllBefore(fd_, data, timeout, POLLERR | POLLNVAL,
                          [this](const std::uint8_t* bytes, std::size_t count) {
                              // A pipe is no socket: plain write there.
                              ssize_t n = ::send(fd_, bytes, count, MSG_NOSIGNAL);
                              if (n < 0 && errno == ENOTSOCK) n = ::write(fd_, bytes, count);
                              return n;
                          });
}

std::ptrdiff_t FdTransport::Read(std::span<std::uint8_t> buffer) {
    if (fd_ < 0 || gone_) return -1;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) return n;
        // End of file is latched in gone_, so later reads return -1 without touching the
        // descriptor.
        if (n == 0) {
            gone_ = true;
            return -1;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        gone_ = true;
        return -1;
    }
}

bool FdTransport::WaitReadable(Millis slice) {
    // A closed or finished transport reports readable, so a wait on it never lingers; the Read
    // after it returns -1.
    if (fd_ < 0 || gone_) return true;
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    return r > 0;
}

void FdTransport::Purge() {
    std::uint8_t scratch[512];
    // Reads and drops everything already queued, stopping at would-block or any error; end of file
    // is latched as in Read.
    while (fd_ >= 0 && !gone_) {
        const ssize_t n = ::read(fd_, scratch, sizeof scratch);
        if (n > 0) continue;
        if (n == 0) gone_ = true;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
}

}  // namespace zel::sim
