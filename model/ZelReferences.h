#pragma once
// Look-ups in the working document (model/WorkingDocument.h) that items with internal inputs
// share: the sensor or calculation a reference names, and the first lists of the document.

#include <functional>
#include <string>
#include <string_view>

class TZelSensor;
class TZelCalculation;
class TZelActuator;
class TZelSensors;
class TZelCalculations;
class TZelActuators;
class TZelConfigXml;
class TZelDeviceMask;

namespace zel {

// The first list of each kind of the working document; null when there is no document or
// no such list.
const TZelSensors* DocumentSensors();
const TZelCalculations* DocumentCalculations();
const TZelActuators* DocumentActuators();

// The sensor or calculation of the working document that the item part of a reference names,
// compared trimmed and ignoring case. An id holding "*" or "," names no item: references the
// program writes never hold either, and a hand-made one must not pick an arbitrary item.
const TZelSensor* FindReferencedSensor(std::string_view itemId);
const TZelCalculation* FindReferencedCalculation(std::string_view itemId);

// Every output of the working document that an internal-input pattern accepts, as its
// reference ("sensor." + item id + "." + output id): sensors before calculations, in document
// order, each item's driver judged with the drivers of the working device mask
// (model/ValidationPass.h). `visit` returns false to stop the walk.
void ForEachAcceptedOutput(const std::string& pattern,
                           const std::function<bool(const std::string& reference)>& visit);
// The same walk over the outputs of `document`, its drivers judged with `mask`.
void ForEachAcceptedOutput(const TZelConfigXml& document, const TZelDeviceMask& mask,
                           const std::string& pattern,
                           const std::function<bool(const std::string& reference)>& visit);

}  // namespace zel
