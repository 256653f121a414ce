#pragma once
// Configuration files saved by an earlier version, whose catalogue numbered a sensor driver
// otherwise (FamilyTraits::EarlierSensorNumber): on load, such a sensor is read as the driver
// it was meant as. A sensor of the old number is taken for one only when it holds what the
// driver now under that number does not offer and the renumbered one does (a parameter, or a
// terminal, mode, baud rate or protocol of an input); one that fits the driver now under the
// number stays as it is. A device's image is never renumbered: its numbers are the device's.
//
//     if (zel::RenumberEarlierSensors(document, catalogue).Count > 0) ... tell the user

#include <string>

class TZelConfigXml;
class TZelProgramXml;

namespace zel {

struct SensorsRenumbered {
    int Count = 0;           // sensors renumbered
    std::string DriverName;  // the renumbered driver's name in the catalogue
    std::string From;        // the earlier number
    std::string To;          // the number now
};

// Renumbers the document's sensors that `catalogue` shows were meant as the renumbered driver,
// every other value kept. Nothing changes for a family whose numbers never changed, or without
// a device mask of the catalogue that accepts the document.
SensorsRenumbered RenumberEarlierSensors(TZelConfigXml& document, const TZelProgramXml& catalogue);

}  // namespace zel
