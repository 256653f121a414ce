#include "tools/zelshots/ShotRegistry.h"

#include <utility>

namespace zel::shots {

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

Register::Register(int order, std::string name, Show show) {
    Entries().push_back({order, std::move(name), std::move(show)});
}

}  // namespace zel::shots
