#pragma once
// Turns a message key into the user's text. The language file installs its lookup at start-up;
// until then (and in tests that install nothing) a key's text is the key itself.
//
// A parameter, variable or field that carries a message key is named "key", "...Key" or
// "..._key": that is how the check of the shipped language file finds every key in use.

#include <functional>
#include <string>
#include <string_view>

namespace zel {

using TextLookup = std::function<std::string(std::string_view key)>;

std::string Text(std::string_view key);

// The system's own words for an error number ("No space left on device").
std::string SystemReason(int error);

// A message with the system's reason after it: "Writing ... failed: No space left on device."
// (one closing full stop of `text` moves behind the reason). An empty reason adds nothing.
std::string WithReason(std::string text, std::string_view reason);

// Installs a lookup; an empty one restores "the key is the text".
void SetTextLookup(TextLookup lookup);

// Installs a lookup for a scope and restores the previous one after it.
class ScopedTextLookup {
public:
    explicit ScopedTextLookup(TextLookup lookup);
    ~ScopedTextLookup();
    ScopedTextLookup(const ScopedTextLookup&) = delete;
    ScopedTextLookup& operator=(const ScopedTextLookup&) = delete;

private:
    TextLookup previous_;
};

}  // namespace zel
