#pragma once
// A family 1 or family 4 device with a GSM modem and a GPS receiver on its internal ports, and
// the program's link to it, for the tests of the operations behind the pass-through.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/Zel070Interface.h"
#include "link/Zel935xxInterface.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/GpsSim.h"
#include "tests/sim/GsmModemSim.h"

namespace zel::test {

// The device types and where their modem sits.
struct GsmDevice {
    const char* model;
    int family;
    int gsmPort;
    bool bndDialect;  // the family 4 modem
    friend void PrintTo(const GsmDevice& d, std::ostream* os) { *os << d.model; }
};

inline const GsmDevice kGsmDevices[] = {
    {"ZEL93III", 1, 2, false}, {"ZEL93II", 1, 4, false}, {"ZEL70", 4, 2, true}};

inline constexpr int kGpsPort = 1;

struct GsmGpsRig {
    explicit GsmGpsRig(const GsmDevice& d)
        : row(d),
          modem(d.bndDialect ? sim::GsmModemSim::Dialect::Bnd : sim::GsmModemSim::Dialect::Wmbs) {
        if (d.family == 4) {
            auto device4 = std::make_unique<sim::Family4Sim>(sim::Family4Sim::Zel70());
            device4->AttachInternalPort(d.gsmPort, &modem);
            device4->AttachInternalPort(kGpsPort, &gps);
            device = std::move(device4);
        } else {
            auto device1 = std::make_unique<sim::Family1Sim>(std::string(d.model) == "ZEL93II"
                                                                 ? sim::Family1Sim::Zel93II(1, 0)
                                                                 : sim::Family1Sim::Zel93III(1, 0));
            device1->AttachInternalPort(d.gsmPort, &modem);
            device1->AttachInternalPort(kGpsPort, &gps);
            device = std::move(device1);
        }
    }

    // The family's link on `name`, not yet connected.
    std::unique_ptr<TZelInterface> MakeLink(const std::string& name,
                                            const std::atomic<bool>* cancel) const {
        if (row.family == 4) return std::make_unique<TZel070Interface>(name, cancel);
        auto link = std::make_unique<TZel935XXInterface>(name, cancel);
        link->PassThroughCloseCode = 26;
        return link;
    }

    // Every simulator's protocol errors.
    std::vector<std::string> Errors() const {
        std::vector<std::string> all;
        for (const auto& e : device->Errors()) all.push_back("device: " + e);
        for (const auto& e : modem.Errors()) all.push_back("modem: " + e);
        for (const auto& e : gps.Errors()) all.push_back("gps: " + e);
        return all;
    }

    GsmDevice row;
    sim::GsmModemSim modem;
    sim::GpsSim gps;
    std::unique_ptr<sim::SimPeer> device;
};

}  // namespace zel::test
