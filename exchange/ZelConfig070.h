#pragma once
// The family 4 device side of the configuration document: the steps its exchange runs over
// the link's file transfers, and the device's time zone that the clock is set in before a
// firmware upgrade.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "exchange/LogColumns070.h"
#include "exchange/Zel070Image.h"

class TZel070Interface;
class TZelConfigXml;
class TZelProgramXml;

namespace zel {

// --- The configuration (exchange/ZelConfig070.cpp). ---
// Identifies the device from its information file: type and version, "SYSINFO" and the
// option board fitted.
bool ReadSystemInfo070(TZelConfigXml& document, TZel070Interface& link);
// Downloads the configuration image and reads it into the document (after ReadSystemInfo070),
// against `catalogue`. `columns` receives the columns of the logged-data download on success; a
// failure once the image has arrived empties them, one before leaves them as they were (the
// exchange empties them before it identifies the device).
bool ReadConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                          TZel070Interface& link, LogColumns070& columns);
// Builds the document's image against `catalogue` and uploads it, the device clock set from "TZ"; a
// document the image cannot hold is refused before anything is sent. Once the device took the
// image, `columns` are those of its records.
bool WriteConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           TZel070Interface& link, LogColumns070& columns);

// --- The services (exchange/Zel070Services.cpp). ---
bool ReadActualValues070(TZelConfigXml& document, TZel070Interface& link);
bool GetSdCardFilling070(TZelConfigXml& document, TZel070Interface& link, int& percent, int& size);
// Downloads the records of the window (kind 1 "D;", 2 "S;", any other every line) into
// DataFileName and writes them to `fileName`: as they are, or as a table of `columns` (none:
// the table is refused). `fileName` is replaced only on success.
bool DownloadData070(TZelConfigXml& document, TZel070Interface& link, const LogColumns070& columns,
                     const std::string& fileName, std::chrono::sys_seconds start,
                     std::chrono::sys_seconds end, int kind, bool createCsv);

// The columns of the logged-data download on the document's open family 4 link: from the
// image read, or the one written, since Connect; empty before that and after a failed read.
// Null when the document's link is of another family or none (exchange/Zel070Exchange.cpp).
// A const document gives them to read only.
const LogColumns070* DownloadColumns070(const TZelConfigXml& document);
LogColumns070* DownloadColumns070(TZelConfigXml& document);

// Time zones run from 12 hours behind UTC to 14 ahead, in quarter hours.
inline constexpr std::int32_t kEarliestTimeZone070 = -12 * 4;
inline constexpr std::int32_t kLatestTimeZone070 = 14 * 4;

// The time zone (quarter hours) a configuration image holds: the "TZ" field of "SYSCFG" in its
// system section. None, with the reason in `why`, for an image shorter than the layout's size
// or a value that is no time zone.
std::optional<std::int32_t> TimeZoneOfImage070(std::span<const std::uint8_t> image,
                                               const ImageLayout070& layout, std::string& why);

// Downloads the device's configuration image only to take its time zone into the link's
// TimeOffset, for the clock a firmware upgrade sets: only a configuration write sets the zone
// otherwise. When the image cannot be had or holds no zone (a device waiting in its boot
// loader may not answer), TimeOffset is 0 (UTC) and the log says why. No document is touched.
void TakeDeviceTimeZone070(TZel070Interface& link);

}  // namespace zel
