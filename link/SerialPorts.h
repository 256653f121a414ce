#pragma once
// The serial ports of this machine, for the link page's port list.

#include <string>
#include <vector>

namespace zel {

// Fills `ports` (cleared first) with:
// - the name of every entry of <sysRoot>/class/tty that has a `device` link, except serial-core
//   ports whose `type` reads 0 (a ttyS slot with no UART behind it); names are the bare device
//   names ("ttyUSB0"), which open as /dev/<name>;
// - then every link in <devRoot>/serial/by-id, as a full path (stable names of USB adapters).
// Each group is sorted naturally (ttyS2 before ttyS10). Unreadable folders add nothing.
void EnumerateSerialPorts(std::vector<std::string>& ports, const std::string& sysRoot = "/sys",
                          const std::string& devRoot = "/dev");

// Orders names with their digit runs compared as numbers: "ttyS2" < "ttyS10".
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace zel
