#pragma once
// The family 4 side of the configuration document that needs the link: the image layout an
// open link carries, in the form the family 4 codec takes it, and the device's time zone that
// the clock is set in before a firmware upgrade.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "exchange/Zel070Image.h"

class TZel070Interface;

namespace zel {

// The layout the link holds (all 0 until the document set the device type with it open).
ImageLayout070 LayoutOfLink070(const TZel070Interface& link);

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
