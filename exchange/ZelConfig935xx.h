#pragma once
// Family 1 helpers of the configuration document's device side.

#include <optional>

#include "exchange/Zel935xxImageLayout.h"
#include "exchange/Zel935xxSystemSections.h"
#include "model/ZelConfigXml.h"

class TZel935XXInterface;
class TZelDeviceMask;

namespace zel {

// The image plan of the document's device type and version. The reader, the writer and the
// pass-through close all follow the type that SetDeviceType set last, so the plan is worked
// out from it rather than kept a second time in the link.
TZel935xxImageLayout ImageLayout935xx(const TZelConfigXml& document);

// What the image writer needs of a device mask's hardware: whether its first hardware
// definition has terminal types, and the terminals of its "COMPORT" type. Null: none.
TerminalCatalogue935xx TerminalCatalogueOf935xx(const TZelDeviceMask* mask);

// The device whose system-information block the link received last (GetDeviceType leaves it
// in the buffer); none when that block is short or names no known device type.
std::optional<DeviceIdentity> ReceivedDeviceIdentity935xx(const TZel935XXInterface& link);

}  // namespace zel
