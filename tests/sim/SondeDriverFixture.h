#pragma once
// The catalogue entry the sonde tests probe against: sensor driver "31", a multi-parameter
// sonde with outputs 1 to 3 ("Parameter 1" ...), added to a device mask.

class TZelDeviceMask;

namespace zel::sim {

void AddSondeDriver(TZelDeviceMask& mask);

}  // namespace zel::sim
