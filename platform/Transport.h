#pragma once
// A byte link to a device: serial port, TCP socket, modem line, or an in-memory fake in tests.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Clock.h"

namespace zel {

class Transport {
public:
    virtual ~Transport() = default;

    virtual bool IsOpen() const = 0;

    // Sends every byte within `timeout`; false when not all of them went out.
    virtual bool Write(std::span<const std::uint8_t> data, Millis timeout) = 0;

    // Copies what has already arrived (at most buffer.size() bytes) and never waits.
    // Returns the count, 0 when nothing is there, -1 when the link is gone.
    virtual std::ptrdiff_t Read(std::span<std::uint8_t> buffer) = 0;

    // Waits at most `slice` for input; true when Read has something to report (bytes, or
    // the loss of the link). Callers loop on this with short slices and pump in between.
    virtual bool WaitReadable(Millis slice) = 0;

    // Drops input that has arrived but not been read.
    virtual void Purge() = 0;

    virtual void Close() = 0;

    // Closes like Close, but says whether the system reported a failure on the way (a serial
    // port whose pending output could not be drained, a close that returned an error).
    virtual bool CloseChecked() {
        Close();
        return true;
    }

    // Line speed of a serial link; 0 where the link has none.
    virtual int GetBaudRate() const { return 0; }

    // Changes the line speed; false where that fails or the link has no speed.
    virtual bool SetBaudRate(int /*baud*/) { return false; }

    // The modem-control lines of a serial port. SetDtr raises or drops DTR; false where the
    // link has no such line (a pseudo-terminal, a socket). Carrier reads DCD; empty where the
    // link cannot tell.
    virtual bool SetDtr(bool /*on*/) { return false; }
    virtual std::optional<bool> Carrier() const { return std::nullopt; }
};

}  // namespace zel
