#pragma once
// What the alarm and ID-settings dialogs share: the reference of the tag they edit (one output
// of a sensor or calculation), and the document's special data outputs ("log", "alarm") that
// they create on demand.

#include <string>
#include <string_view>

class TZelActuator;
class TZelActuatorDriver;
class TZelActuators;
class TZelConfigXml;
class TZelDeviceMask;
class TZelInternalOutput;
class TZelXmlNode;

namespace zel {

// "sensor." or "calculation.", the item's id, "." and the output's id.
std::string TagReference(bool isSensor, const TZelXmlNode& item, const TZelInternalOutput& output);

// The mask's first data-output driver of `type`; null without a mask or such a driver.
const TZelActuatorDriver* FirstActuatorDriverOfType(const TZelDeviceMask* mask,
                                                    std::string_view type);

// The document's data outputs, the list made when it has none.
TZelActuators& DataOutputsOf(TZelConfigXml& document);

// A new data output of `type` at the end of the document's list, with the next free id, set
// from `driver` when one is given.
TZelActuator& AppendDataOutput(TZelConfigXml& document, std::string_view type,
                               const TZelActuatorDriver* driver);

}  // namespace zel
