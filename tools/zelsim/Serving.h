#pragma once
// The serving loop every zelsim model shares: the server on a pseudo-terminal or a loopback
// TCP port, its address told on standard output, notices on standard error, until SIGINT or
// SIGTERM.

#include <functional>
#include <optional>
#include <string>

#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeer.h"

namespace zelsim {

// Serves `device` on a pseudo-terminal (no `tcpPort`) or on 127.0.0.1:tcpPort, after printing
// `title`, " on " and the address. Each notice also goes to `notice` when given. 0 once
// stopped by a signal; 1 when the server could not be set up.
int ServeUntilSignal(zel::sim::SimPeer& device, std::optional<int> tcpPort,
                     std::optional<zel::sim::LoginGate::Config> login, const std::string& title,
                     const std::function<void(const std::string&)>& notice = {});

}  // namespace zelsim
