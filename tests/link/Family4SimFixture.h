#pragma once
// The ZEL70/ZEL62 simulator on the in-memory link in virtual time, driven by hand-written frames
// and by the link's own Ymodem code.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/link/YModemFixture.h"
#include "tests/sim/Family4Sim.h"

namespace zel::test {

using Bytes = std::vector<std::uint8_t>;

inline const Bytes kAck4 = {1, 6, 4};
inline const Bytes kNak4 = {1, 21, 4};
inline const Bytes kBusy4 = {1, 22, 4};

// SOH, the code, the payload, EOT.
inline Bytes Frame4(std::uint8_t code, const Bytes& payload = {}) {
    Bytes frame{1, code};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(4);
    return frame;
}

inline Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Family4SimFixture : public YModemFixture {
protected:
    void SetUp() override { sim::AttachToFake(wire, sim); }
    // Every test ends with exactly the protocol errors it provoked on purpose.
    void TearDown() override {
        const auto errors = sim.Errors();
        EXPECT_EQ(errors.size(), expectedErrors);
        if (errors.size() != expectedErrors)
            for (const auto& e : errors) ADD_FAILURE() << "simulator: " << e;
    }

    // Writes the bytes, lets `wait` of virtual time pass and returns everything that came back.
    Bytes Send(const Bytes& bytes, Millis wait = Millis(5000)) {
        wire.Write(bytes, Millis(100));
        return Collect(wait);
    }
    Bytes Collect(Millis wait = Millis(5000)) {
        clock.Advance(wait);
        // Through the link, which hands out what its receive buffer kept first.
        Bytes out(1 << 16);
        const auto n = link.Read(out.data(), static_cast<int>(out.size()));
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return out;
    }
    sim::Family4Sim sim{sim::Family4Sim::Zel70(2, 3)};
    std::size_t expectedErrors = 0;
};

}  // namespace zel::test
