#pragma once
// The line speed of a serial port. Linux takes any rate in bits per second, not only those of
// the classic speed table; the driver reports the rate it really runs at, which is what decides
// whether a rate was taken. Tests stand in for the driver through this interface.

namespace zel {

class SerialSpeed {
public:
    virtual ~SerialSpeed() = default;

    // Asks the driver of the open terminal `fd` for `baud` in both directions; false when the
    // request is refused outright (a driver may also accept it and run at another rate).
    virtual bool Set(int fd, int baud) = 0;

    // The output rate the driver reports, in bits per second; 0 when it cannot be read.
    virtual int Get(int fd) const = 0;

    // The kernel's own interface (termios2, with BOTHER for rates without a constant).
    static SerialSpeed& System();
};

// True when a driver that was asked for `asked` and reports `reported` runs at that rate: a
// UART's clock divider may miss an odd rate by a little, and both ends of a line tolerate up
// to 2 %.
bool SpeedMatches(int asked, int reported);

}  // namespace zel
