#pragma once
// The configuration a controller works on, as the window holds it: the document and the device
// mask of its type. A file load replaces the document and a device-type choice the mask while
// the controllers live on, so a controller looks both up through these when a handler or a step
// starts, never in its constructor; what it found is kept only while the window cannot replace
// them (a device call on the stack refuses the replacement, and an item dialog is modal). The
// window hands in its own; a test hands in its own.

#include <memory>

class TZelConfigXml;
class TZelDeviceMask;

namespace zel {

// The window's configuration document (null before the start-up made one).
using DocumentSlot = std::unique_ptr<TZelConfigXml>;

struct ConfigurationSlots {
    const DocumentSlot& Document;
    // The mask of the chosen device type; null while none is chosen. The link choice clears it
    // when an operation starts with no configuration fixing the family.
    TZelDeviceMask*& Mask;
};

}  // namespace zel
