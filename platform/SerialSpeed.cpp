// The kernel's termios2 interface lives in <asm/termbits.h>, whose definitions clash with
// those of <termios.h>; this file is the only one that includes it.
#include "platform/SerialSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdlib>

namespace zel {

namespace {

struct SpeedEntry {
    int baud;
    unsigned speed;
};

// The rates the driver interface has a constant for; any other rate goes as BOTHER.
constexpr SpeedEntry kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

unsigned ConstantFor(int baud) {
    for (const SpeedEntry& e : kSpeeds)
        if (e.baud == baud) return e.speed;
    return BOTHER;
}

int BaudOf(unsigned speed) {
    for (const SpeedEntry& e : kSpeeds)
        if (e.speed == speed) return e.baud;
    return 0;
}

class KernelSpeed final : public SerialSpeed {
public:
    bool Set(int fd, int baud) override {
        if (baud <= 0) return false;  // rate 0 means "hang up", never a line speed
        termios2 tio{};
        if (::ioctl(fd, TCGETS2, &tio) != 0) return false;
        // The input rate follows the output rate when its own field is zero.
        tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
        tio.c_cflag |= ConstantFor(baud);
        tio.c_ispeed = static_cast<speed_t>(baud);
        tio.c_ospeed = static_cast<speed_t>(baud);
        return ::ioctl(fd, TCSETS2, &tio) == 0;
    }

    int Get(int fd) const override {
        termios2 tio{};
        if (::ioctl(fd, TCGETS2, &tio) != 0) return 0;
        const unsigned speed = tio.c_cflag & CBAUD;
        if (speed != BOTHER) {
            // A constant names its rate; older kernels leave the rate field empty for it.
            const int baud = BaudOf(speed);
            if (baud != 0) return baud;
        }
        return static_cast<int>(tio.c_ospeed);
    }
};

}  // namespace

SerialSpeed& SerialSpeed::System() {
    static KernelSpeed speed;
    return speed;
}

bool SpeedMatches(int asked, int reported) {
    if (asked <= 0 || reported <= 0) return false;
    // |reported - asked| <= 2 % of asked, in integers.
    return std::llabs(static_cast<long long>(reported) - asked) * 50 <= asked;
}

}  // namespace zel
