#pragma once
// The family 1 device side of the configuration document: the steps its exchange runs.

#include <chrono>
#include <optional>
#include <string>

#include "exchange/Zel935xxImageLayout.h"
#include "exchange/Zel935xxSystemSections.h"
#include "model/ZelConfigXml.h"

class TZel935XXInterface;
class TZelDeviceMask;

namespace zel {

// The image plan of the document's device type and version. The reader, the writer and the
// pass-through close all follow the type that SetDeviceType set last, so the plan is worked
// out from it rather than kept a second time in the link.
TZel935xxImageLayout ImageLayout935xx(const TZelConfigXml& document);

// What the image writer needs of a device mask's hardware: whether its first hardware
// definition has terminal types, and the terminals of its "COMPORT" type. Null: none.
TerminalCatalogue935xx TerminalCatalogueOf935xx(const TZelDeviceMask* mask);

// The device whose system-information block the link received last (GetDeviceType leaves it
// in the buffer); none when that block is short or names no known device type.
std::optional<DeviceIdentity> ReceivedDeviceIdentity935xx(const TZel935XXInterface& link);

// --- The system-information block. ---
// Identifies the device from its system-information block, sets the device type and version,
// and appends the "SYSINFO" group to the parameter list.
bool ReadSystemInfo935xx(TZelConfigXml& document, TZel935XXInterface& link);
// Writes the "SYSINFO" group to the device, only to the document's device or a blank one.
bool WriteSystemInfo935xx(TZelConfigXml& document, TZel935XXInterface& link);

// --- Steps of the configuration read and write. ---
// The name, the option board and the groups "SYSCFG", "HARDWARE", "DEPLOYMENT", "COMMSET" from
// the image in the link's buffer; and back into a fresh image (buffer filled with 0xFF first;
// sets the link's TimeOffset).
bool ReadSystemSections935xx(TZelConfigXml& document, TZel935XXInterface& link);
bool WriteSystemSections935xx(TZelConfigXml& document, TZel935XXInterface& link,
                              const TerminalCatalogue935xx& terminals);
// The whole image: ReadConfiguration935xx and WriteConfiguration935xx
// (exchange/Zel935xxConfigReadWrite.h).

// --- The services (exchange/Zel935xxServices.cpp). ---
bool ReadActualValues935xx(TZelConfigXml& document, TZel935XXInterface& link);
bool GetSdCardFilling935xx(TZelConfigXml& document, TZel935XXInterface& link, int& percent,
                           int& size);
// Downloads the records of one kind (1 "d;", 2 "s;", 3 "x;") dated from the start day to the
// end day, from the backup memory or the data area the "HARDWARE" group's "SDCARD" names, into
// DataFileName, and writes them to `fileName`: as they are, or as a table. `fileName` is
// replaced only on success; on failure it stays as it was and LastError says why
// ("NO_SDCARD_AVAILABLE" too when the document has no "HARDWARE" parameters).
bool DownloadData935xx(TZelConfigXml& document, TZel935XXInterface& link,
                       const std::string& fileName, std::chrono::sys_seconds start,
                       std::chrono::sys_seconds end, int kind, bool createCsv, bool fromBackup);

}  // namespace zel
