/*
 * Holds simulator output in a queue until its real-time due moment, then writes it to a
 * descriptor. Add keeps due times in non-decreasing order, so WriteDue only has to drain the front
 * of the queue. WaitMs tells the caller's poll loop how long it may block before the next batch
 * falls due.
 */
#include "tests/sim/DelayedOutput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zel::sim {

using SteadyClock = std::chrono::steady_clock;

void DelayedOutput::Add(std::span<const std::uint8_t> bytes, Millis delay) {
    auto due = SteadyClock::now() + delay;
    // Raising the due time to the last batch's keeps the deque sorted, so WriteDue can stop at the
    // first batch that is not due yet.
    if (!pending_.empty()) due = std::max(due, pending_.back().due);
    pending_.push_back({due, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

void DelayedOutput::WriteDue(int fd) {
    constexpr int kFullWaitMs = 5;
    const auto now = SteadyClock::now();
    while (!pending_.empty() && pending_.front().due <= now) {
        const auto& bytes = pending_.front().bytes;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A full non-blocking descriptor is polled for up to 5 ms and retried, so a due batch
            // goes out whole rather than split across calls.
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, kFullWaitMs);
                continue;
            }
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        pending_.pop_front();
    }
}

int DelayedOutput::WaitMs(int sliceMs) const {
    if (pending_.empty()) return sliceMs;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(pending_.front().due - SteadyClock::now());
    // Rounding up means the wait never ends before the due moment: a batch due in 2.3 ms gives 3.
    // One already overdue gives a negative count, which is clamped to 0.
    return static_cast<int>(std::clamp<long long>(wait.count(), 0, sliceMs));
}

}  // namespace zel::sim
