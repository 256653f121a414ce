#pragma once
// Descriptor plumbing the simulators are served on: a raw pseudo-terminal, a loopback
// listener, and one bounded wait for input on a connected descriptor.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zel::sim {

// A pseudo-terminal in raw mode from the start, so nothing the device says is echoed back
// before the program sets the port up. Both descriptors are close-on-exec; both are -1 when
// no pseudo-terminal could be opened.
struct RawPty {
    int master = -1;
    int slave = -1;
    std::string slavePath;
};
RawPty OpenRawPty();

// A socket listening on 127.0.0.1:port (0 picks a free port) and the port it got; fd is -1
// when it could not be set up.
struct LoopbackSocket {
    int fd = -1;
    int port = 0;
};
LoopbackSocket ListenOnLoopback(int port, int backlog);

// Waits for one connection on `listenFd`, looking at `stop` every `sliceMs`; the accepted
// descriptor, or -1 once stopped.
int AcceptUnlessStopped(int listenFd, const std::atomic<bool>& stop, int sliceMs);

enum class FdInput { None, Data, Closed };

// Waits up to `timeoutMs` for input on `fd` and reads what there is into `buffer`. Data sets
// `count`; Closed means the other side hung up or the descriptor failed.
FdInput ReadWithin(int fd, int timeoutMs, std::span<std::uint8_t> buffer, std::size_t& count);

}  // namespace zel::sim
