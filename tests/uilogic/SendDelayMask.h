#pragma once
// A device mask whose "HARDWARE" group defines the data send delay ("DSTD") as a number of 0 to
// 510 s, as the station page's rule judges it.

#include <memory>
#include <utility>

#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"

namespace zel::test {

inline std::unique_ptr<TZelDeviceMask> SendDelayMask() {
    auto mask = std::make_unique<TZelDeviceMask>();
    mask->Parameters = std::make_unique<TZelDeviceParameters>();
    auto hardware = std::make_unique<TZelDeviceParameter>();
    hardware->Id = "HARDWARE";
    hardware->Type = "group";
    hardware->Parameters = std::make_unique<TZelDeviceParameters>();
    auto delay = std::make_unique<TZelDeviceParameter>();
    delay->Id = "DSTD";
    delay->Name = "Data send delay (s)";
    delay->Type = "number";
    delay->HasMinRange = delay->HasMaxRange = true;
    delay->MaxRange = 510;
    hardware->Parameters->Add(std::move(delay));
    mask->Parameters->Add(std::move(hardware));
    return mask;
}

}  // namespace zel::test
