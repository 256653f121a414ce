#include "tests/sim/FdTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace zel::sim {

FdTransport::FdTransport(int fd) : fd_(fd) {
    if (fd_ >= 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

FdTransport::~FdTransport() { Close(); }

void FdTransport::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FdTransport::Write(std::span<const std::uint8_t> data, Millis timeout) {
    if (fd_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) n = ::write(fd_, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const auto left =
            std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return true;
}

std::ptrdiff_t FdTransport::Read(std::span<std::uint8_t> buffer) {
    if (fd_ < 0 || gone_) return -1;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) return n;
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
    if (fd_ < 0 || gone_) return true;
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    return r > 0;
}

void FdTransport::Purge() {
    std::uint8_t scratch[512];
    while (fd_ >= 0 && !gone_) {
        const ssize_t n = ::read(fd_, scratch, sizeof scratch);
        if (n > 0) continue;
        if (n == 0) gone_ = true;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
}

}  // namespace zel::sim
