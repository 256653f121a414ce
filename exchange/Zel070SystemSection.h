#pragma once
// The system section of the family 4 configuration image: the document's name and its
// parameter groups "SYSCFG", "DEPLOYMENT", "COMMSET" and "TIMESYNC", one table for both ways.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "exchange/ParamTree.h"

namespace zel {

class ImageReader;
class ImageWriter;

struct SystemSection070 {
    std::string Name;
    ParamList Groups;  // "SYSCFG", "DEPLOYMENT", "COMMSET", "TIMESYNC", in this order
};

// The section at `base` (the layout's SystemOffset).
SystemSection070 DecodeSystemSection070(ImageReader& in, std::size_t base);

// The deployment moment of the document's "DEPLOYMENT" group (each member empty or no number
// taking its default); 0 without the group; none when it is no calendar moment the field holds.
std::optional<std::uint32_t> DeploymentMoment070(const ParamList& parameters);

// Writes the name and every parameter field into a cleared section; a group that is missing
// or has no members leaves its fields 0. Returns the device's time zone in quarter hours (0
// without "SYSCFG"), for the clock the link sets after the upload. A deployment moment the
// field cannot hold is written as 0: the writer refuses such a document before.
std::int32_t EncodeSystemSection070(ImageWriter& out, std::size_t base, const std::string& name,
                                    const ParamList& parameters);

}  // namespace zel
