#pragma once
// What the round-trip tests share: a simulated device reached through the document's own
// Connect (in memory on a virtual clock, or on a real pseudo-terminal), the shipped catalogue
// as the program loads it, and the window's three steps on a station: read it, check it as
// before a write, write it back.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/DeviceSideHooks.h"
#include "link/Zel6912Interface.h"
#include "link/ZelInterface.h"
#include "model/DocumentDeviceMask.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "platform/XmlDom.h"
#include "tests/exchange/ShippedCatalogue.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/ServedInThread.h"
#include "tests/sim/SimPeer.h"
#include "tests/sim/SimServer.h"

namespace zel::test {

enum class Wiring { InMemory, Pty };

inline std::string Describe(Wiring wiring) {
    return wiring == Wiring::Pty ? "over a pseudo-terminal" : "in memory";
}

// One device behind the document's links, with the shipped catalogue as ProgramXml.
class RoundTripBench {
public:
    RoundTripBench(sim::SimPeer& device, Wiring wiring) : device_(device) {
        std::string error;
        program = LoadShippedCatalogue(&error);
        EXPECT_NE(program, nullptr) << error;
        ProgramXml = program.get();
        ConfigXml = &doc;
        DeviceSideHooks hooks;
        hooks.Prompts = &prompts;
        hooks.Log = &log.Log();
        if (wiring == Wiring::Pty) {
            served_ = std::make_unique<sim::ServedInThread>(sim::SimServer::OnPty(device));
            port_ = served_->server->Address();
            keepOpen_ = true;
            hooks.PrepareLink = [](TZelInterface& link) {
                // The pauses a real device needs run short on a pseudo-terminal.
                link.OpenSettleTime = Millis(0);
                link.RestartPause = Millis(60);
                if (auto* text = dynamic_cast<TZel6912Interface*>(&link))
                    text->RateSwitchPause = Millis(20);
            };
        } else {
            hooks.PrepareLink = [this](TZelInterface& link) {
                link.SetClock(clock);
                TransportFactory factory;
                // A serial port runs at the rate it was opened with, and follows a change.
                factory.serial = [this](const std::string&, int baud, std::string&) {
                    auto transport = std::make_unique<sim::FakeTransport>(clock);
                    transport->SetLineRate(baud);
                    sim::AttachToFake(*transport, device_);
                    return std::unique_ptr<Transport>(std::move(transport));
                };
                link.SetTransportFactory(std::move(factory));
            };
        }
        SetDeviceSideHooks(std::move(hooks));
    }
    ~RoundTripBench() {
        doc.CloseInterface();
        StopServing();
        SetDeviceSideHooks({});
        EXPECT_TRUE(prompts.AllUsed());
        for (const auto& e : device_.Errors()) ADD_FAILURE() << "simulator: " << e;
    }
    RoundTripBench(const RoundTripBench&) = delete;
    RoundTripBench& operator=(const RoundTripBench&) = delete;

    // Ends the serving thread: the device may then be looked at.
    void StopServing() {
        if (served_) served_->Stop();
    }

    // The device's configuration read into the document as the window reads it: the family
    // chosen on the link pages, connect, read, close.
    bool Read(const CatalogueEntry& entry) {
        doc.SetDeviceType(entry.Key, entry.Major, entry.Minor);
        const bool ok = Connect() && doc.ReadConfigurationFromDevice(ProgramXml);
        // A pseudo-terminal is one session: a text device prints its prompt once, when the
        // line comes up, so the write goes on on the read's link.
        if (!keepOpen_) doc.CloseInterface();
        return ok;
    }
    // The document's device mask, as the window selects it after the read.
    TZelDeviceMask* Mask() const {
        return const_cast<TZelDeviceMask*>(DeviceMaskOf(ProgramXml, doc));
    }
    // Connect, write, close; the family 2 device asks for its password.
    bool Write() {
        if (doc.DeviceFamily == 2) prompts.AddDevicePassword(std::pair{kPassword, kPassword});
        const bool ok = (doc.DeviceInterface != nullptr || Connect()) &&
                        doc.WriteConfigurationToDevice(ProgramXml);
        doc.CloseInterface();
        return ok;
    }

    // The password of the simulated family 2 devices.
    static constexpr const char* kPassword = "1234";

    sim::GlobalsGuard guard;
    std::unique_ptr<TZelProgramXml> program;
    TZelConfigXml doc;
    VirtualClock clock;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    ScriptedPrompts prompts;

private:
    bool Connect() { return doc.Connect(TZelInterface::kLinkSerial, port_, 19200, "", &cancel); }

    sim::SimPeer& device_;
    std::unique_ptr<sim::ServedInThread> served_;
    std::string port_ = "ttyS0";
    bool keepOpen_ = false;
};

// The document as its file would hold it, to show with a failure.
inline std::string DocumentXml(const TZelConfigXml& document) {
    XmlDocument xml;
    document.Write(xml, xml.DocumentNode());
    return xml.SaveToString();
}

// Read, check, write back: the steps of a technician who changes nothing. Fails the test at the
// first step that does not pass.
inline void ReadCheckWrite(RoundTripBench& bench, const CatalogueEntry& entry) {
    ASSERT_TRUE(bench.Read(entry)) << bench.doc.LastError;
    TZelDeviceMask* mask = bench.Mask();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(ValidationFailure(bench.doc, mask), "") << DocumentXml(bench.doc);
    // The window keeps the document's mask current while it works on it.
    CurrentDeviceType = mask;
    ASSERT_TRUE(bench.Write()) << bench.doc.LastError;
    bench.StopServing();
}

// The first byte where two images differ, for a readable failure; empty when they are equal.
inline std::string FirstDifference(const std::vector<std::uint8_t>& after,
                                   const std::vector<std::uint8_t>& expected) {
    if (after == expected) return {};
    const std::size_t n = std::min(after.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i)
        if (after[i] != expected[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(after[i]) + " instead of " +
                   std::to_string(expected[i]);
    return "sizes " + std::to_string(after.size()) + " and " + std::to_string(expected.size());
}

}  // namespace zel::test
