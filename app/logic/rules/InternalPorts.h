#pragma once
// The internal serial ports of the terminal page: which of the device's ports are offered for
// a pass-through (and named after the items that use them), and the mode and baud rate the
// device is asked to open one with.

#include <string>
#include <string_view>
#include <vector>

class TZelConfigXml;
class TZelProgramXml;
class TZelDeviceMask;
class TZelTerminalType;

namespace zel {

struct InternalPortEntry {
    std::string Text;
    std::string Id;  // the port's terminal id; empty for the blank entry
};

// Entry 0 is the blank entry (no port); Selected is the preselected entry.
struct InternalPortList {
    std::vector<InternalPortEntry> Entries{{" ", ""}};
    int Selected = 0;
};

// The ports of `ports` (the device mask's "COMPORT" terminal type; none when null) as the
// terminal page offers them: port "0" never; over a modem link not the modem's own port ("2"
// on "ZEL93III", "ZEL70" and "ZEL62", "4" on the others); with an option board fitted only the
// ports it provides. A port used by a configured sensor, or by a data output on a port that is
// not shared, is named after the item (the last one wins) and the first such port is chosen.
InternalPortList BuildInternalPorts(const TZelConfigXml& document, const TZelTerminalType* ports,
                                    bool overModem);

// The "COMPORT" terminal type of a device mask's hardware; null when there is none.
const TZelTerminalType* ComPortType(const TZelDeviceMask* mask);

// Whether opening `port` needs the mode and baud rate from the user: on "ZEL93III" for ports
// above 2, on "ZEL70" and "ZEL62" for every port but 2.
bool PassThroughAsksSettings(std::string_view deviceType, std::string_view port);

// Whether a configured sensor's first input is on the "COMPORT" port `port` (compared as
// numbers); the device then uses that sensor's settings.
bool SensorOnPort(const TZelConfigXml& document, std::string_view port);

// The mode and baud rate the device is sent.
struct PassThroughSettings {
    int Mode = 0;
    int Baud = 0;
};

// The dialog's catalogue ids as the device takes them: on "ZEL70" and "ZEL62" a baud id above
// 0 becomes the rate in bit/s that the entry of that id in `catalogue` names (0 when the
// catalogue has no such entry), and on configuration versions 1.0 to 1.7 a mode above 255
// becomes 0. Other devices take the ids as they are.
PassThroughSettings DeviceSettings(std::string_view deviceType, int major, int minor,
                                   PassThroughSettings ids, const TZelProgramXml* catalogue);

}  // namespace zel
