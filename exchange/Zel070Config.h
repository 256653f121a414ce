#pragma once
// The family 4 ("ZEL70", "ZEL62") configuration codec: the information image into the
// document's identity and "SYSINFO", the configuration image into the document and back.
// The steps work on bytes; the device side fetches and sends them over the family's link and
// hands its log in, so each step writes the same lines whatever carries the bytes.
//
// Every step leaves its failure text in the document's LastError and returns false.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/LogColumns070.h"
#include "exchange/Zel070Image.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

// Receives the fixed lines a step writes to the communication log ("SYSTEM ... processed").
using ImageLog070 = std::function<void(std::string_view)>;

// Identifies the device from its information image: the device type and version (through
// SetDeviceType), "SYSINFO" appended to the parameters and the hardware list replaced by one
// holding the option board fitted. An image shorter than the information fields fails with
// "SYS_INFO_GET_FAILED" and changes nothing; a type tag of neither model fails with
// "CONFIGURATION_NOT_COMPATIBLE" after SetDeviceType stored the empty type and the version.
bool ReadSystemInfo070(TZelConfigXml& document, std::span<const std::uint8_t> info,
                       const ImageLog070& log = {});

// The first device mask of `catalogue` that accepts the document's type and version. None:
// LastError names the version error and what to upgrade, and the result is null. The device
// side runs it before it downloads the configuration image.
const TZelDeviceMask* ConfigurationMask070(const TZelProgramXml* catalogue,
                                           TZelConfigXml& document);

// The columns of the used output records of an image, in record order (at most 64).
LogColumns070 DecodeLogColumns070(std::span<const std::uint8_t> image,
                                  const ImageLayout070& layout);

// Reads the configuration image into the document after ReadSystemInfo070, against its device
// mask and the baud rates of `catalogue`: the name, the groups after "SYSINFO", sensors, data
// outputs (with "LOG" and "CMD") and alarms. Fails without changing the document when no
// device mask accepts it, the layout is missing, the
// image is shorter than the layout's size ("SYS_CONFIG_GET_FAILED") or its header names
// another version ("DEVICE_CONFIGURATION_VERSION_ERROR"). `columns` (when given) receives the
// column set of the logged-data download on success and is emptied otherwise.
bool ReadConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                          std::span<const std::uint8_t> image, const ImageLayout070& layout,
                          LogColumns070* columns = nullptr, const ImageLog070& log = {});

// The image to send, and the time offset (quarter hours) the link sets the device clock with.
struct ConfigurationImage070 {
    std::vector<std::uint8_t> Bytes;  // ImageSize bytes; empty when the write was refused
    std::int32_t TimeOffset = 0;
};

// Builds the configuration image of the document, with the baud rates of `catalogue`. A
// document that does not fit the image is refused before anything is built: no device mask
// there, no parameters, a missing layout, a
// deployment moment the field cannot hold, more items, attributes or outputs than the tables
// hold, two records with one identifier, or an input of the "LOG" data output, a transponder
// or an alarm that names no written sensor output. The document does not change (its
// LastError aside).
bool WriteConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           const ImageLayout070& layout, ConfigurationImage070& image,
                           const ImageLog070& log = {});

}  // namespace zel
