#pragma once
// A family 4 link talking to the device simulator over the in-memory transport, with a
// virtual clock and a log that can be read back. Every test also checks that the private
// temporary folder holds afterwards exactly what it held before: transfer files never stay.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "link/Zel070Interface.h"
#include "platform/PrivateTempDir.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family4Sim.h"

namespace zel::test {

using Bytes = std::vector<std::uint8_t>;

// Names in the private temporary folder.
inline std::set<std::string> PrivateTempEntries() {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(PrivateTempDir::Path(), ec))
        names.insert(entry.path().filename().string());
    return names;
}

// The link, the device and their wire; a table test makes one per row.
class Family4Link {
public:
    explicit Family4Link(sim::Family4Sim::Model model = sim::Family4Sim::Zel70(2, 3),
                         int linkKind = TZelInterface::kLinkSerial)
        : device(model), tempBefore(PrivateTempEntries()) {
        link = std::make_unique<TZel070Interface>("ttyS0", &cancel);
        link->SetClock(clock);
        link->SetLog(log.Log());
        link->SetPump([this] {
            if (pump) pump();
        });
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        wire = transport.get();
        sim::AttachToFake(*transport, device);
        link->AttachTransport(std::move(transport), linkKind);
        start = clock.Now();
    }

    // The simulator reported exactly the protocol errors a test provoked, and no transfer
    // file was left behind.
    void Check(std::size_t expectedErrors = 0) const {
        const auto errors = device.Errors();
        EXPECT_EQ(errors.size(), expectedErrors);
        if (errors.size() != expectedErrors)
            for (const auto& e : errors) ADD_FAILURE() << "simulator: " << e;
        EXPECT_EQ(PrivateTempEntries(), tempBefore);
    }

    // True when a log line reads `text`, with or without data behind it.
    bool Logged(const std::string& text) const {
        for (const std::string& line : log.Lines())
            if (line == text || line.rfind(text + " \"", 0) == 0) return true;
        return false;
    }
    Millis Elapsed() const { return std::chrono::duration_cast<Millis>(clock.Now() - start); }
    // The start of DataBuffer.
    Bytes Buffer(std::size_t count) const {
        return Bytes(link->DataBuffer.begin(),
                     link->DataBuffer.begin() + static_cast<std::ptrdiff_t>(count));
    }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    std::function<void()> pump;
    CapturedLog log;
    sim::Family4Sim device;
    sim::FakeTransport* wire = nullptr;
    std::unique_ptr<TZel070Interface> link;
    SteadyTime start;
    std::set<std::string> tempBefore;
};

class Family4Fixture : public ::testing::Test, public Family4Link {
protected:
    void TearDown() override { Check(expectedErrors); }
    std::size_t expectedErrors = 0;
};

}  // namespace zel::test
