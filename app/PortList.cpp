/*
 * Lists the system's serial ports and modem names, each list followed by those extra ports it does
 * not already hold, so an extra port appears once and after the system's own entries.
 */
#include "app/PortList.h"

#include <algorithm>
#include <utility>

#include "link/ModemLink.h"
#include "link/SerialPorts.h"

namespace zel {

void SystemPortList::AddExtraPort(std::string path) {
    if (!path.empty() && std::find(extra_.begin(), extra_.end(), path) == extra_.end()) {
        extra_.push_back(std::move(path));
    }
}

std::vector<std::string> SystemPortList::SerialPorts() {
    std::vector<std::string> ports;
    EnumerateSerialPorts(ports);
    for (const std::string& port : extra_) {
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
    }
    return ports;
}

std::vector<std::string> SystemPortList::ModemNames() {
    std::vector<std::string> names;
    TModemLink modems;
    // The dialler is set up for this listing only and shut down again before the names are
    // returned.
    modems.InitTapi();
    modems.GetDeviceNames(names, true);
    modems.Shutdown();
    // An extra port may be a modem too (a simulator's pseudo-terminal behind a Hayes modem).
    for (const std::string& port : extra_) {
        if (std::find(names.begin(), names.end(), port) == names.end()) names.push_back(port);
    }
    return names;
}

}  // namespace zel
