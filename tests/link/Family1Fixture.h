#pragma once
// A family 1 interface talking to the device simulator over the in-memory transport, with a
// virtual clock and a log that can be read back.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "link/Zel935xxInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family1Sim.h"

namespace zel::test {

class Family1Fixture : public ::testing::Test {
protected:
    explicit Family1Fixture(sim::Family1Sim::Model model = sim::Family1Sim::Zel93III(2, 5))
        : device(model) {}

    void SetUp() override {
        link = std::make_unique<TZel935XXInterface>("ttyS0", &cancel);
        link->SetClock(clock);
        link->SetLog(log.Log());
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        fake = transport.get();
        sim::AttachToFake(*transport, device);
        link->AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        link->PassThroughCloseCode = 26;
        start = clock.Now();
    }

    void TearDown() override {
        for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
    }

    // True when a log line reads `text`, with or without data behind it.
    bool Logged(const std::string& text) const {
        for (const std::string& line : log.Lines()) {
            if (line == text || line.rfind(text + " \"", 0) == 0) return true;
        }
        return false;
    }

    Millis Elapsed() const { return std::chrono::duration_cast<Millis>(clock.Now() - start); }

    std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed = 7) const {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 9));
        return bytes;
    }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    sim::Family1Sim device;
    sim::FakeTransport* fake = nullptr;
    std::unique_ptr<TZel935XXInterface> link;
    SteadyTime start;
};

}  // namespace zel::test
