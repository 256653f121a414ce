#pragma once
// The drivers the items of a document list use, gathered once for a list of offered drivers
// instead of walking the items again for every driver offered.

#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/Text.h"

namespace zel {

// Each driver that `find` resolves an item's Driver to, once, in the order of first use; ids
// that differ only in case are one driver, as the catalogue's look-ups treat them.
template <class Items, class Find>
auto DriversInUse(const Items& items, const Find& find) {
    std::vector<decltype(find(std::string_view{}))> drivers;
    std::unordered_set<std::string_view, FoldedIdHasher, SameIdEqual> seen;
    for (const auto& item : items)
        if (seen.insert(item.Driver).second)
            if (auto* driver = find(item.Driver); driver != nullptr) drivers.push_back(driver);
    return drivers;
}

}  // namespace zel
