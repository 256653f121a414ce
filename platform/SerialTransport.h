#pragma once
// A serial port as a byte link: termios raw 8N1 without flow control, opened exclusively,
// non-blocking reads, writes bounded by a deadline.

#include <memory>
#include <string>
#include <string_view>

#include "platform/SerialSpeed.h"
#include "platform/Transport.h"

namespace zel {

class SerialTransport final : public Transport {
public:
    // Opens `path` (a terminal device) at `baud`, which must be the rate the driver then
    // reports. On failure returns null and puts a short English reason into `why` for the
    // communication log and the user's message; a port another program holds gives a reason
    // that starts with kInUse. `speed` sets and reads the line speed (tests stand in for the
    // driver).
    static constexpr std::string_view kInUse = "in use by another program";
    static std::unique_ptr<SerialTransport> Open(const std::string& path, int baud,
                                                 std::string& why,
                                                 SerialSpeed& speed = SerialSpeed::System());

    ~SerialTransport() override;
    SerialTransport(const SerialTransport&) = delete;
    SerialTransport& operator=(const SerialTransport&) = delete;

    bool IsOpen() const override { return fd_ >= 0; }
    bool Write(std::span<const std::uint8_t> data, Millis timeout) override;
    std::ptrdiff_t Read(std::span<std::uint8_t> buffer) override;
    bool WaitReadable(Millis slice) override;
    void Purge() override;
    void Close() override { CloseChecked(); }
    // Drains pending output (bounded), drops unread input, closes.
    bool CloseChecked() override;
    int GetBaudRate() const override;
    // Any rate the driver runs at; a rate it refuses or changes leaves the line as it was.
    bool SetBaudRate(int baud) override;
    bool SetDtr(bool on) override;
    std::optional<bool> Carrier() const override;

    int Fd() const { return fd_; }

private:
    SerialTransport(int fd, SerialSpeed& speed) : fd_(fd), speed_(&speed) {}
    int fd_ = -1;
    SerialSpeed* speed_;
};

}  // namespace zel
