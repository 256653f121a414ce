#pragma once
// What a simulator has said, held until its answer delay has passed in real time. A batch
// never overtakes the one before it, so a short delay after a long one keeps the order.

#include <chrono>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/Clock.h"

namespace zel::sim {

class DelayedOutput {
public:
    void Add(std::span<const std::uint8_t> bytes, Millis delay);
    void Clear() { pending_.clear(); }
    bool Empty() const { return pending_.empty(); }

    // Writes every batch that is due to `fd`, whole; a descriptor that is full is waited on.
    void WriteDue(int fd);
    // How long to wait for input before the next batch is due: at most `sliceMs`.
    int WaitMs(int sliceMs) const;

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Pending> pending_;
};

}  // namespace zel::sim
