/*
 * Builds sensor driver "31" with output definitions "1" to "3", named "Parameter 1" to "Parameter
 * 3", and appends it to the mask's sensor driver list.
 */
#include "tests/sim/SondeDriverFixture.h"

#include <memory>
#include <string>

#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelSensorDriver.h"

namespace zel::sim {

void AddSondeDriver(TZelDeviceMask& mask) {
    auto driver = std::make_unique<TZelSensorDriver>();
    driver->Id = "31";
    driver->Name = "Multi-parameter sonde";
    driver->Outputs = std::make_unique<TZelInternalOutputDrivers>();
    for (const char* id : {"1", "2", "3"}) {
        auto definition = std::make_unique<TZelInternalOutputDriver>();
        definition->Id = id;
        definition->Name = std::string("Parameter ") + id;
        driver->Outputs->Add(std::move(definition));
    }
    // A mask without a driver list gets a new empty one; an existing list keeps its entries and
    // the sonde is added after them.
    if (!mask.SensorDrivers) mask.SensorDrivers = std::make_unique<TZelSensorDrivers>();
    mask.SensorDrivers->Add(std::move(driver));
}

}  // namespace zel::sim
