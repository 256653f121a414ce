/*
 * Write loops for descriptors: one bounded by a deadline that waits on poll() for a non-blocking
 * descriptor to drain, and one for blocking descriptors that retries only after interruption.
 */
#include "platform/FdIo.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zel {

// Cut to whole milliseconds; 0 makes poll() return at once.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WriteAllBefore(int fd, std::span<const std::uint8_t> data, Millis timeout, short failEvents,
                    const std::function<ssize_t(const std::uint8_t*, std::size_t)>& writeSome) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = writeSome(data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // Interrupted writes retry at once; a zero write or EAGAIN falls through to wait for
        // POLLOUT.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        int left = RemainingMs(deadline);
        if (left == 0) return false;
        pollfd p{fd, POLLOUT, 0};
        // A poll time-out or interruption loops back to try the write again, and the deadline
        // check then ends the loop.
        int r = ::poll(&p, 1, left);
        if (r < 0 && errno != EINTR) return false;
        if (r > 0 && (p.revents & failEvents)) return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero leaves errno unset, so EIO is set for the caller to read.
        if (n == 0) errno = EIO;  // no progress and no reason: say it was the device
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace zel
