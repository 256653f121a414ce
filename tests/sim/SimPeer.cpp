/*
 * Puts a peer behind the in-memory transport. The peer's answers and hang-up go to the transport,
 * which also gives it the time and line rate. Host bytes reach OnBytes, and OnConnect comes only
 * once both directions are wired.
 */
#include "tests/sim/SimPeer.h"

#include "tests/sim/FakeTransport.h"

namespace zel::sim {

void AttachToFake(FakeTransport& transport, SimPeer& peer) {
    peer.Attach([&transport](std::span<const std::uint8_t> bytes,
                             Millis delay) { transport.Deliver(bytes, delay); },
                [&transport] { transport.Disconnect(); },
                [&transport] { return transport.GetClock().Now(); },
                [&transport] { return transport.GetBaudRate(); });
    transport.SetPeer([&peer](std::span<const std::uint8_t> bytes) { peer.OnBytes(bytes); });
    peer.OnConnect();
}

}  // namespace zel::sim
