#pragma once
// Which device mask of a catalogue a configuration document belongs to.

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

// The first device mask of `catalogue`, in catalogue order, that accepts the document; null
// without a catalogue.
const TZelDeviceMask* DeviceMaskOf(const TZelProgramXml* catalogue, const TZelConfigXml& document);

}  // namespace zel
