#pragma once
// The world of the window's end-to-end tests against the family 1 simulator: its catalogue,
// links that neither settle nor wait for a restart long, and a device that holds a known
// configuration (one analog sensor "3" of driver 10 with the outputs Level and Flow).

#include <string>

class TMainForm;
class TZelConfigXml;

namespace zel::sim {
class Family1Sim;
}

namespace zel::test {

// The family 1 catalogue as the window's catalogue and short link pauses. Empty on success,
// else what went wrong.
std::string PrepareFamily1World(TMainForm& form);

// The configuration the device keeps.
void FillFamily1Configuration(TZelConfigXml& doc);

// Writes that configuration into the device over a pseudo-terminal. Empty on success.
std::string SeedFamily1(zel::sim::Family1Sim& device);

}  // namespace zel::test
