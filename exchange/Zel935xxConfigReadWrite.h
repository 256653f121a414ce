#pragma once
// The family 1 configuration write with what the restore after a failure needs to know.

class TZelConfigXml;
class TZel935XXInterface;
class TZelDeviceMask;

namespace zel {

// WriteConfiguration935xx; `transferStarted` tells whether anything was sent to the device.
bool WriteConfigurationImage935xx(TZelConfigXml& document, TZel935XXInterface& link,
                                  bool& transferStarted);

// The first device mask of the catalogue, in catalogue order, that accepts the document.
const TZelDeviceMask* DeviceMaskOf(const TZelConfigXml& document);

}  // namespace zel
