#pragma once
// Looking a host name up without blocking the window thread: the system's look-up has no time
// limit of its own, so it runs on a helper thread while the caller waits in short slices,
// pumping events, until the answer, its deadline or the user's cancel. A look-up given up on
// finishes on its own; the helper and the waiter share its result, so the helper never writes
// into memory the waiter has freed.

#include <sys/socket.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/WaitHooks.h"

namespace zel {

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

struct NameLookupResult {
    std::vector<SocketAddress> addresses;
    std::string error;  // why there are none, for the communication log
};

// A blocking look-up of `host` for a TCP connection to `port`. It runs on a helper thread and
// must own everything it uses (it may outlive the caller that started it).
using NameResolver = std::function<NameLookupResult(const std::string& host, int port)>;

// The system's resolver (getaddrinfo, IPv4 and IPv6, stream sockets).
NameResolver SystemNameResolver();

// Resolves `host` on a helper thread and waits for it until `deadline` on `clock`, calling
// hooks.Pump() between slices; a set cancel flag ends the wait at once. On failure returns an
// empty list and puts the reason into `why`.
std::vector<SocketAddress> LookUpName(const NameResolver& resolver, const std::string& host,
                                      int port, SteadyTime deadline, Clock& clock,
                                      const WaitHooks& hooks, std::string& why);

}  // namespace zel
