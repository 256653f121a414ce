#pragma once
// The busy cursor for a scope. Scopes nest; each restores what it set.

namespace zel {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace zel
