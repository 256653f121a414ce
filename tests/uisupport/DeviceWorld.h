#pragma once
// The world of the window's end-to-end tests against the simulators: a catalogue, links that
// neither settle nor wait for a restart long, and a family 1 device that holds a known
// configuration (one analog sensor "3" of driver 10 with the outputs Level and Flow) or a
// family 4 device holding a station made from the catalogue's sensor drivers.

#include <string>
#include <vector>

class TMainForm;
class TZelConfigXml;

namespace zel::sim {
class Family1Sim;
class Family4Sim;
}

namespace zel::test {

// The family 1 catalogue as the window's catalogue and short link pauses. Empty on success,
// else what went wrong.
std::string PrepareFamily1World(TMainForm& form);

// The same with the family 4 catalogue.
std::string PrepareFamily4World(TMainForm& form);

// The same with the catalogue the program ships with.
std::string PrepareShippedWorld(TMainForm& form);

// Links that neither settle nor wait long for a restart.
void ShortenLinkPauses();

// The configuration the device keeps; with `sdCard` also the "HARDWARE" group naming the data
// card the records are logged on.
void FillFamily1Configuration(TZelConfigXml& doc, const char* sdCard = nullptr);

// Writes that configuration into the device over a pseudo-terminal, as a document of device
// type `deviceType` and version `major`.`minor`. Empty on success.
std::string SeedFamily1(zel::sim::Family1Sim& device, const std::string& deviceType = "ZEL93III",
                        int major = 1, int minor = 4, const char* sdCard = nullptr);

// Writes a ZEL-070 2.0 station into `device` over a pseudo-terminal: its sensors made, in order,
// from the drivers of the window's catalogue that have these names, as the window adds them
// (first terminal, default values). Empty on success.
std::string SeedFamily4(zel::sim::Family4Sim& device,
                        const std::vector<std::string>& sensorDrivers);

}  // namespace zel::test
