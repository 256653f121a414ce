#pragma once
// Family 1 helpers of the configuration document's device side.

#include "exchange/Zel935xxImageLayout.h"

class TZelConfigXml;

namespace zel {

// The image plan of the document's device type and version. The reader, the writer and the
// pass-through close all follow the type that SetDeviceType set last, so the plan is worked
// out from it rather than kept a second time in the link.
TZel935xxImageLayout ImageLayout935xx(const TZelConfigXml& document);

}  // namespace zel
