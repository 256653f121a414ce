#pragma once
// What the transport has handed over and no protocol has taken yet. The link takes whatever
// has arrived in one read and hands it out byte by byte, so a 512-byte block costs one system
// call instead of hundreds; what one protocol does not consume stays for the next.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Transport.h"

namespace zel {

class ReceiveBuffer {
public:
    // Above the largest packet any protocol reads whole (a 1029-byte Ymodem packet).
    static constexpr std::size_t kSize = 4096;

    bool Empty() const { return begin_ == end_; }
    std::size_t Size() const { return end_ - begin_; }

    bool Pop(std::uint8_t& byte) {
        if (begin_ == end_) return false;
        byte = bytes_[begin_++];
        return true;
    }

    // Moves up to out.size() buffered bytes to `out`; the count.
    std::size_t Take(std::span<std::uint8_t> out) {
        const std::size_t n = std::min(out.size(), Size());
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(begin_), n, out.begin());
        begin_ += n;
        return n;
    }

    // One read of the transport into the emptied buffer: the count, 0 when nothing has
    // arrived, -1 when the link is gone. Call only when Empty().
    std::ptrdiff_t Refill(Transport& transport) {
        begin_ = end_ = 0;
        const std::ptrdiff_t got = transport.Read(bytes_);
        if (got > 0) end_ = std::min(static_cast<std::size_t>(got), kSize);
        return got;
    }

    void Clear() { begin_ = end_ = 0; }

private:
    std::array<std::uint8_t, kSize> bytes_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace zel
