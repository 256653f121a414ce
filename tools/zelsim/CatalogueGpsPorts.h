#pragma once
// The one thing zelsim takes from the catalogue the program ships with: on which internal ports
// a ZEL70 or ZEL62 of a version may have its GPS receiver, so that --gps-port never puts the
// receiver where the program's catalogue does not offer it (the station would not validate).
// The simulated device itself knows nothing of the catalogue.

#include <string>
#include <vector>

namespace zelsim {

// The terminals the catalogue offers the GPS receiver's sensor on `model` of version
// `major`.`minor`, as port numbers, in the catalogue's order. Empty when the catalogue cannot
// be read or has no receiver for that device.
std::vector<int> CatalogueGpsPorts(const std::string& model, int major, int minor);

// "3", "3 and 4", "1, 3 and 4": ports as a sentence names them.
std::string PortList(const std::vector<int>& ports);

}  // namespace zelsim
