#pragma once
// The world of the ZEL-6912 configuration tests: the test catalogue as ProgramXml, a document,
// and the simulated device behind the links the document's own Connect opens over the
// in-memory transport (a serial port at the rate Connect asks for, or a TCP socket).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "exchange/DeviceSideHooks.h"
#include "exchange/Zel935xxParams.h"
#include "link/Zel6912Interface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family3Sim.h"
#include "tests/sim/GlobalsGuard.h"

namespace zel::test {

// The device's values by tag, in the order of the "#CF" lines.
inline void SetDeviceValues(sim::Family3Sim& device, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size() && i < std::size(sim::Family3Sim::kTags); ++i)
        device.Store().Set(std::string(sim::Family3Sim::kTags[i]),
                           sim::RecordStore::Fields{values[i]});
}

// The document's "SYSCFG" members as (id, value) pairs, in their order.
inline std::vector<std::pair<std::string, std::string>> SysCfgOf(const TZelConfigXml& doc) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ParamNode& group : ToParamTree(doc.Parameters.get())) {
        if (group.Id != "SYSCFG") continue;
        for (const ParamNode& member : group.Members) out.emplace_back(member.Id, member.Value);
    }
    return out;
}

// Sets a member of the document's "SYSCFG" group (adding the group or member as needed).
inline void SetSysCfg(TZelConfigXml& doc, const std::string& id, const std::string& value) {
    if (!doc.Parameters) doc.Parameters = std::make_unique<TZelParameters>();
    TZelParameter* group = nullptr;
    for (TZelParameter& p : doc.Parameters->Items())
        if (p.Id == "SYSCFG") group = &p;
    if (group == nullptr)
        group = doc.Parameters->Add(std::make_unique<TZelParameter>("SYSCFG", ""));
    if (!group->Parameters) group->Parameters = std::make_unique<TZelParameters>();
    for (TZelParameter& member : group->Parameters->Items()) {
        if (member.Id == id) {
            member.Value = value;
            return;
        }
    }
    group->Parameters->Add(std::make_unique<TZelParameter>(id, value));
}

// A document holding the ten values in table order (SYSID, SL, BD, IV, PT, RT, SA, EA, SB, EB).
inline void FillSysCfg(TZelConfigXml& doc, const std::vector<std::string>& values) {
    static const char* kIds[] = {"SYSID", "SL", "BD", "IV", "PT", "RT", "SA", "EA", "SB", "EB"};
    for (std::size_t i = 0; i < values.size() && i < std::size(kIds); ++i)
        SetSysCfg(doc, kIds[i], values[i]);
}

class Family3World {
public:
    // On real lines (a pseudo-terminal, TCP) the links go out through the system's ports and
    // sockets, the pause before a rate change run short.
    enum class Wiring { InMemory, RealLines };

    explicit Family3World(Wiring wiring = Wiring::InMemory) {
        std::string error;
        auto catalogue = sim::LoadFixtureCatalogue(&error);
        EXPECT_NE(catalogue, nullptr) << error;
        UseCatalogue(std::move(catalogue));
        ConfigXml = &doc;
        DeviceSideHooks hooks;
        hooks.Log = &log.Log();
        hooks.PrepareLink = [this, wiring](TZelInterface& link) {
            link.OpenSettleTime = Millis(0);
            if (wiring == Wiring::RealLines) {
                dynamic_cast<TZel6912Interface&>(link).RateSwitchPause = Millis(20);
                return;
            }
            link.SetClock(clock);
            TransportFactory factory;
            factory.serial = [this](const std::string&, int baud, std::string&) {
                return Attach(baud);
            };
            factory.tcp = [this](const std::string&, int, Millis, const WaitHooks&, Clock&,
                                 std::string&) { return Attach(0); };
            link.SetTransportFactory(std::move(factory));
        };
        SetDeviceSideHooks(std::move(hooks));
    }
    ~Family3World() {
        doc.CloseInterface();
        SetDeviceSideHooks({});
        for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
    }

    // The catalogue the program works with, its ZEL6912 mask the current one as the window
    // makes it before a write (validation needs it).
    void UseCatalogue(std::unique_ptr<TZelProgramXml> catalogue) {
        program = std::move(catalogue);
        ProgramXml = program.get();
        CurrentDeviceType = program ? Mask() : nullptr;
    }

    // The document set to the device's type, connected on a serial link at `baud` or on TCP.
    bool ConnectSerial(TZelConfigXml& target, int baud = 9600) {
        target.SetDeviceType("ZEL6912", 1, 0);
        return target.Connect(TZelInterface::kLinkSerial, "ttyS0", baud, "", &cancel);
    }
    bool ConnectTcp(TZelConfigXml& target) {
        target.SetDeviceType("ZEL6912", 1, 0);
        return target.Connect(TZelInterface::kLinkTcp, "substation", 0, "4001", &cancel);
    }
    TZel6912Interface& Link(TZelConfigXml& target) {
        return dynamic_cast<TZel6912Interface&>(*target.DeviceInterface);
    }
    // The catalogue's ZEL6912 mask, and the "BD" definition under its "SYSCFG".
    TZelDeviceMask* Mask() const {
        for (TZelDeviceMask& mask : program->DeviceMaskItems())
            if (mask.DeviceType == "ZEL6912") return &mask;
        return nullptr;
    }
    TZelDeviceParameter* RateDefinition() const {
        const TZelDeviceMask* mask = Mask();
        const TZelDeviceParameter* group = mask ? mask->FindParameter("SYSCFG") : nullptr;
        return group != nullptr ? group->FindMember("BD") : nullptr;
    }
    // The lines the device received after the connection's prompt request.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const std::string& line : device.Received())
            if (!line.empty()) out.push_back(line);
        return out;
    }

    sim::GlobalsGuard guard;
    std::unique_ptr<TZelProgramXml> program;
    TZelConfigXml doc;
    VirtualClock clock;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    sim::Family3Sim device;
    sim::FakeTransport* transport = nullptr;  // the last one opened
    bool refuseRateChanges = false;

private:
    std::unique_ptr<Transport> Attach(int baud) {
        auto fake = std::make_unique<sim::FakeTransport>(clock);
        fake->SetLineRate(baud);
        fake->RefuseRateChanges(refuseRateChanges);
        sim::AttachToFake(*fake, device);
        transport = fake.get();
        return fake;
    }
};

}  // namespace zel::test
