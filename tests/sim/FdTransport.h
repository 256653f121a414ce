#pragma once
// Test-only transport over a plain file descriptor (one end of a socketpair or a pipe pair):
// non-blocking, poll-based. It owns the descriptor and closes it.

#include "platform/Transport.h"

namespace zel::sim {

class FdTransport final : public Transport {
public:
    explicit FdTransport(int fd);
    ~FdTransport() override;
    FdTransport(const FdTransport&) = delete;
    FdTransport& operator=(const FdTransport&) = delete;

    bool IsOpen() const override { return fd_ >= 0; }
    bool Write(std::span<const std::uint8_t> data, Millis timeout) override;
    std::ptrdiff_t Read(std::span<std::uint8_t> buffer) override;
    bool WaitReadable(Millis slice) override;
    void Purge() override;
    void Close() override;

private:
    int fd_;
    bool gone_ = false;
};

}  // namespace zel::sim
