#include "platform/SerialTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/FdIo.h"

namespace zel {

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Another program holds the port (its exclusive flag or its lock).
std::string InUse() { return std::string(SerialTransport::kInUse) + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<SerialTransport> SerialTransport::Open(const std::string& path, int baud,
                                                       std::string& why, SerialSpeed& speed) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == EBUSY ? InUse() : std::string(std::strerror(errno));
        return nullptr;
    }
    // Not a terminal: nothing we could talk a serial protocol over.
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        why = Reason("tcgetattr");
        ::close(fd);
        return nullptr;
    }
    // Exclusive use: the advisory lock also holds against root, which TIOCEXCL does not.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        why = errno == EWOULDBLOCK ? InUse() : Reason("flock");
        ::close(fd);
        return nullptr;
    }
    ::ioctl(fd, TIOCEXCL);
    // From here on the port's own close releases the lock and the exclusive flag.
    std::unique_ptr<SerialTransport> port(new SerialTransport(fd, speed));

    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // A line setting the driver refuses (a pseudo-terminal has no flow control or parity) does
    // not fail the open: the line works without it.
    ::tcsetattr(fd, TCSANOW, &tio);
    // The rate does: a line left at its previous speed would make every command time out.
    if (!speed.Set(fd, baud) || !SpeedMatches(baud, speed.Get(fd))) {
        why = "Unsupported baud rate " + std::to_string(baud);
        return nullptr;
    }
    // Pseudo-terminals refuse the modem-control lines; that is not an error here.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);
    ::tcflush(fd, TCIOFLUSH);
    return port;
}

SerialTransport::~SerialTransport() { CloseChecked(); }

bool SerialTransport::Write(std::span<const std::uint8_t> data, Millis timeout) {
    if (fd_ < 0) return false;
    return WriteAllBefore(fd_, data, timeout, POLLERR | POLLHUP | POLLNVAL,
                          [this](const std::uint8_t* bytes, std::size_t count) {
                              return ::write(fd_, bytes, count);
                          });
}

std::ptrdiff_t SerialTransport::Read(std::span<std::uint8_t> buffer) {
    if (fd_ < 0) return -1;
    if (buffer.empty()) return 0;
    for (;;) {
        ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) return n;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
            return -1;  // EIO: the other end (or the adapter) is gone
        }
        // With VMIN = VTIME = 0 an empty read is 0; a hung-up line reads 0 as well.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return -1;
        return 0;
    }
}

bool SerialTransport::WaitReadable(Millis slice) {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    return r > 0 && p.revents != 0;
}

void SerialTransport::Purge() {
    if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

bool SerialTransport::CloseChecked() {
    if (fd_ < 0) return true;
    bool ok = true;
    ::tcflush(fd_, TCIFLUSH);
    // tcdrain has no time limit; a stuck adapter must not hang the window thread, so the
    // output queue is watched for a bounded time instead.
    const auto deadline = std::chrono::steady_clock::now() + Millis(500);
    for (;;) {
        int pending = 0;
        if (::ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending <= 0) break;
        if (RemainingMs(deadline) == 0) {
            ok = false;
            break;
        }
        ::usleep(2000);
    }
    // Whatever could not go out is dropped, so close() cannot wait on it. Only then: on a
    // pseudo-terminal, whose queue always reads empty, the flush would drop what the other end
    // has not read yet (the last command before a device restart).
    if (!ok) ::tcflush(fd_, TCOFLUSH);
    // The exclusive flag lives on the terminal, not on our descriptor: clear it for the next user.
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    if (::close(fd_) != 0 && errno != EINTR) ok = false;
    fd_ = -1;
    return ok;
}

int SerialTransport::GetBaudRate() const {
    if (fd_ < 0) return 0;
    return speed_->Get(fd_);
}

bool SerialTransport::SetBaudRate(int baud) {
    if (fd_ < 0) return false;
    const int previous = speed_->Get(fd_);
    if (speed_->Set(fd_, baud) && SpeedMatches(baud, speed_->Get(fd_))) return true;
    // A driver may have taken the request and run at a rate of its own choosing.
    if (previous > 0 && speed_->Get(fd_) != previous) speed_->Set(fd_, previous);
    return false;
}

bool SerialTransport::SetDtr(bool on) {
    if (fd_ < 0) return false;
    int line = TIOCM_DTR;
    return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

std::optional<bool> SerialTransport::Carrier() const {
    int lines = 0;
    if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &lines) != 0) return std::nullopt;
    return (lines & TIOCM_CAR) != 0;
}

}  // namespace zel
