#pragma once
// The columns of a family 4 logged-data download: the used output records of the
// configuration image the device holds, as the configuration read of the same connection saw
// them. The family's exchange keeps them for its connection; the codec fills them.

#include <string>
#include <vector>

namespace zel {

// One column of the logged-data download: an output record the image uses.
struct LogColumn070 {
    std::string Code;
    std::string TagName;
    std::string Unit;

    bool operator==(const LogColumn070&) const = default;
};
using LogColumns070 = std::vector<LogColumn070>;

}  // namespace zel
