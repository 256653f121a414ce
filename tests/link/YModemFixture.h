#pragma once
// What the Ymodem sender and receiver tests share: a link over an in-memory wire in virtual
// time, its pump and cancel flag, and the lines it logged.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "link/YModem.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"

namespace zel::test {

class YModemFixture : public ::testing::Test {
protected:
    bool Logged(std::string_view line) const { return log.Has(std::string(line)); }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    // Runs between polls of every wait, as the window's event loop would.
    std::function<void()> pump;
    CapturedLog log;
    TZelInterface link{"ttyS0", &cancel};
    sim::FakeTransport& wire = Attach();

private:
    sim::FakeTransport& Attach() {
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        sim::FakeTransport& attached = *transport;
        link.SetClock(clock);
        link.SetLog(log.Log());
        link.SetPump([this] {
            if (pump) pump();
        });
        link.AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        return attached;
    }
};

}  // namespace zel::test
