#pragma once
// What sits on a device's internal port when nothing else is plugged in: a wire looped back,
// so every byte of a pass-through comes straight back to the program.

#include <cstdint>
#include <vector>

#include "tests/sim/SimPeer.h"

namespace zel::sim {

class LoopbackPort final : public SimPeer {
public:
    explicit LoopbackPort(Millis delay = Millis(1)) : delay_(delay) {}

    void OnBytes(std::span<const std::uint8_t> bytes) override {
        seen_.insert(seen_.end(), bytes.begin(), bytes.end());
        Send(bytes, delay_);
    }
    // Every byte that came through, in order.
    const std::vector<std::uint8_t>& Seen() const { return seen_; }

private:
    Millis delay_;
    std::vector<std::uint8_t> seen_;
};

}  // namespace zel::sim
