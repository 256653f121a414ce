#include "platform/MessageText.h"

#include <utility>

namespace zel {

namespace {
TextLookup& Lookup() {
    static TextLookup lookup;
    return lookup;
}
}  // namespace

std::string Text(std::string_view key) {
    const TextLookup& lookup = Lookup();
    return lookup ? lookup(key) : std::string(key);
}

void SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }

ScopedTextLookup::ScopedTextLookup(TextLookup lookup) : previous_(Lookup()) {
    Lookup() = std::move(lookup);
}

ScopedTextLookup::~ScopedTextLookup() { Lookup() = std::move(previous_); }

}  // namespace zel
