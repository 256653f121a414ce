#pragma once
// Reading and writing a family 1 configuration image, with what the restore after a failed
// write needs to know.

class TZelConfigXml;
class TZel935XXInterface;

namespace zel {

// The device-mask check, then the image from the device into the document (after
// ReadSystemInfo935xx): the fixed sections and the item tables. False with LastError set.
bool ReadConfiguration935xx(TZelConfigXml& document, TZel935XXInterface& link);
// The image assembled from the document and sent; LastError is the result text, empty on
// success. `transferStarted` tells whether anything was sent to the device.
bool WriteConfiguration935xx(TZelConfigXml& document, TZel935XXInterface& link,
                             bool& transferStarted);

}  // namespace zel
