#pragma once
// Reading and writing a family 1 configuration image, with what the restore after a failed
// write needs to know.

class TZelConfigXml;
class TZelProgramXml;
class TZel935XXInterface;

namespace zel {

// The device-mask check against `catalogue`, then the image from the device into the document
// (after ReadSystemInfo935xx): the fixed sections and the item tables. False with LastError
// set.
bool ReadConfiguration935xx(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            TZel935XXInterface& link);
// The image assembled from the document, against its device mask in `catalogue`, and sent;
// LastError is the result text, empty on success. `transferStarted` tells whether anything
// was sent to the device.
bool WriteConfiguration935xx(TZelConfigXml& document, const TZelProgramXml* catalogue,
                             TZel935XXInterface& link, bool& transferStarted);

}  // namespace zel
