/*
 * Keeps one process-wide lookup in a function-local static, and every Text call goes through it,
 * giving back the key itself while the lookup is empty. ScopedTextLookup saves the current lookup
 * and moves it back in its destructor, so nested scopes unwind in reverse order.
 */
#include "platform/MessageText.h"

#include <system_error>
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

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string WithReason(std::string text, std::string_view reason) {
    if (reason.empty()) return text;
    // Example: "Write failed." with reason "Disk full" gives "Write failed: Disk full."; an empty
    // text gives just "Disk full.".
    if (!text.empty() && text.back() == '.') text.pop_back();
    text += text.empty() ? "" : ": ";
    text.append(reason);
    if (text.back() != '.') text += '.';
    return text;
}

void SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }

ScopedTextLookup::ScopedTextLookup(TextLookup lookup) : previous_(Lookup()) {
    Lookup() = std::move(lookup);
}

ScopedTextLookup::~ScopedTextLookup() { Lookup() = std::move(previous_); }

}  // namespace zel
