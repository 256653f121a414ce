#pragma once
// A TCP connection as a byte link: non-blocking connect with a deadline, TCP_NODELAY, and
// writes that either get every byte out within their deadline or report failure.

#include <memory>
#include <string>
#include <string_view>

#include "platform/NameLookup.h"
#include "platform/Transport.h"
#include "platform/WaitHooks.h"

namespace zel {

class TcpTransport final : public Transport {
public:
    // Connects to `host` (a dotted IPv4 address, taken as such, or a name to look up) on
    // `port`. The look-up and the connection share one deadline, `timeout` from now on
    // `clock`; hooks.Pump() runs between short polls throughout, and the user's cancel ends the
    // look-up (the connection wait itself does not look at it). On failure returns null and
    // puts a short English reason into `why` for the communication log.
    static std::unique_ptr<TcpTransport> Connect(
        const std::string& host, int port, Millis timeout, const WaitHooks& hooks, Clock& clock,
        std::string& why, const NameResolver& resolver = SystemNameResolver());

    // True for digits and dots only with exactly three dots: such a name is used as an
    // address without a name look-up; anything else is a host name.
    static bool IsDottedAddress(std::string_view name);

    ~TcpTransport() override;
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    bool IsOpen() const override { return fd_ >= 0 && !peerClosed_; }
    bool Write(std::span<const std::uint8_t> data, Millis timeout) override;
    std::ptrdiff_t Read(std::span<std::uint8_t> buffer) override;
    bool WaitReadable(Millis slice) override;
    void Purge() override;
    void Close() override;

    int Fd() const { return fd_; }

private:
    explicit TcpTransport(int fd) : fd_(fd) {}
    int fd_ = -1;
    bool peerClosed_ = false;
};

}  // namespace zel
