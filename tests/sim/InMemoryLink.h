#pragma once
// Puts a simulated device behind a link the document opens itself: the in-memory transport on
// the test's virtual clock, for the device-side hook that prepares each new link.

#include <memory>
#include <string>

#include "link/ZelInterface.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

// Gives `link` the virtual clock and a serial opener that attaches `device` in memory.
inline void UseInMemoryDevice(TZelInterface& link, VirtualClock& clock, SimPeer& device) {
    link.SetClock(clock);
    TransportFactory factory;
    factory.serial = [&clock, &device](const std::string&, int, std::string&) {
        auto transport = std::make_unique<FakeTransport>(clock);
        AttachToFake(*transport, device);
        return std::unique_ptr<Transport>(std::move(transport));
    };
    link.SetTransportFactory(std::move(factory));
}

}  // namespace zel::sim
