#pragma once
// The configuration a controller works on, as the window holds it: the document, the device
// mask of its type and the catalogue the mask belongs to. A file load replaces the document, a
// device-type choice the mask and a language switch the catalogue while the controllers live
// on, so a controller looks them up through these when a handler or a step starts, never in its
// constructor; what it found is kept only while the window cannot replace them (a device call
// on the stack refuses the replacement, and an item dialog is modal). The window hands in its
// own; a test hands in its own.

#include <memory>

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

// The window's configuration document (null before the start-up made one).
using DocumentSlot = std::unique_ptr<TZelConfigXml>;

struct ConfigurationSlots {
    const DocumentSlot& Document;
    // The mask of the chosen device type; null while none is chosen. The link choice clears it
    // when an operation starts with no configuration fixing the family.
    TZelDeviceMask*& Mask;
    // The program-definition catalogue; null while none is loaded.
    const std::unique_ptr<TZelProgramXml>& Catalogue;
};

}  // namespace zel
