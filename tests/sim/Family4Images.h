#pragma once
// Ready-made family 4 images: a full information image, and for each model a configuration
// image that uses every kind of field and is in the form the writer produces, so reading and
// writing it back gives the same bytes (with the test catalogue catalogue_family4.xml).

#include <cstdint>
#include <string_view>

#include "tests/sim/Image070Builder.h"

namespace zel::sim {

// The information image of a device: type tag, version, serial number and the hardware
// revision (option board "9" fitted when `optionBoard`), production data.
Info070Builder FullInfo070(std::string_view type, std::uint32_t major, std::uint32_t minor,
                           std::uint32_t serial = 4711, bool optionBoard = false);

// The configuration image of "ZEL70" or "ZEL62" at a version.
Image070Builder CanonicalImage070(std::string_view type, std::uint32_t major, std::uint32_t minor);

}  // namespace zel::sim
