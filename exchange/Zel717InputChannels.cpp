// The input channels of a family 2 device (inventory kinds "A", "C", "D", "E", "P"): sensors,
// their outputs and alarms, and their links to relays and to the modem. This program does not
// exchange them yet: a read leaves them out and a write leaves the device's as they are.

#include "exchange/ZelConfig717.h"

namespace zel {

bool ReadInputChannels717(ChannelContext717& /*context*/, const std::string& /*kind*/,
                          int /*count*/) {
    return true;
}

bool WriteInputChannels717(ChannelContext717& /*context*/, const std::string& /*kind*/,
                           int /*count*/) {
    return true;
}

std::string CheckInputChannels717(const TZelConfigXml& /*document*/,
                                  const TZelDeviceMask* /*mask*/) {
    return {};
}

}  // namespace zel
