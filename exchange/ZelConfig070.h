#pragma once
// The family 4 side of the configuration document that needs the link: the image layout an
// open link carries, in the form the family 4 codec takes it.

#include "exchange/Zel070Image.h"

class TZel070Interface;

namespace zel {

// The layout the link holds (all 0 until the document set the device type with it open).
ImageLayout070 LayoutOfLink070(const TZel070Interface& link);

}  // namespace zel
