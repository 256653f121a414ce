#pragma once
// A text-command link talking over the in-memory transport with a virtual clock and a log
// that can be read back: either to a device simulator (TextLinkFixture) or to a peer that
// answers every line with bytes the test gives (RawTextLink).

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "link/Zel6912Interface.h"
#include "link/Zel717Interface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/Family3Sim.h"

namespace zel::test {

// The link, its clock, transport and log, without a device.
template <class Link>
struct TextLinkBase {
    TextLinkBase() {
        link = std::make_unique<Link>("ttyS0", &cancel);
        link->SetClock(clock);
        link->SetLog(log.Log());
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        fake = transport.get();
        link->AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        start = clock.Now();
    }

    // True when a log line reads `text`, with or without data behind it.
    bool Logged(const std::string& text) const {
        for (const std::string& line : log.Lines()) {
            if (line == text || line.starts_with(text + " \"")) return true;
        }
        return false;
    }
    bool LoggedWith(const std::string& text, const std::string& data) const {
        return log.Has(text + " \"" + data + "\"");
    }
    Millis Elapsed() const { return std::chrono::duration_cast<Millis>(clock.Now() - start); }
    std::string Written() const {
        return std::string(fake->Written().begin(), fake->Written().end());
    }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    sim::FakeTransport* fake = nullptr;
    std::unique_ptr<Link> link;
    SteadyTime start;
};

// A link whose peer answers each written line (CR included) with what `answer` returns.
template <class Link>
struct RawTextLink : TextLinkBase<Link> {
    using Answer = std::function<std::string(const std::string& line)>;
    explicit RawTextLink(Answer answer = {}) : answer_(std::move(answer)) {
        this->fake->SetPeer([this](std::span<const std::uint8_t> bytes) {
            if (answer_) this->fake->Deliver(answer_(std::string(bytes.begin(), bytes.end())));
        });
    }
    Answer answer_;
};

// A link attached to a device simulator; the simulator must have seen no protocol error.
template <class Link, class Device>
class TextLinkFixture : public ::testing::Test, public TextLinkBase<Link> {
protected:
    template <class... Args>
    explicit TextLinkFixture(Args&&... args) : device(std::forward<Args>(args)...) {
        sim::AttachToFake(*this->fake, device);
    }
    void TearDown() override {
        if (!expectDeviceErrors) {
            for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
        }
    }

    Device device;
    bool expectDeviceErrors = false;
};

class Family2Link : public TextLinkFixture<TZel717Interface, sim::Family2Sim> {
protected:
    Family2Link() : TextLinkFixture(sim::Family2Sim::Zel717()) {}
};

class Family3Link : public TextLinkFixture<TZel6912Interface, sim::Family3Sim> {};

}  // namespace zel::test
