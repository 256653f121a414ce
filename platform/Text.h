#pragma once
// Small text helpers shared by every layer. Texts are UTF-8 in std::string.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// Removes every character <= 0x20 at both ends.
std::string Trim(std::string_view text);

// Folds an id for comparison: ASCII letters and the Latin-1 capital letters
// (U+00C0..U+00DE, not U+00D7) to lower case; everything else unchanged.
std::string FoldId(std::string_view text);

// Case-insensitive comparison of ids, ASCII plus Latin-1 letters.
bool SameId(std::string_view a, std::string_view b);

// A hash of the folded id: ids that are SameId hash alike. Lets tables key ids as they stand.
std::size_t FoldedIdHash(std::string_view text);

// Hash and equality for unordered containers keyed by ids compared as SameId compares them.
struct FoldedIdHasher {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return FoldedIdHash(text); }
};
struct SameIdEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameId(a, b); }
};

// Replaces successive "%s" with the arguments (empty once they run out) and "%%" with "%";
// any other '%' sequence is copied as it stands. Language texts are data, never printf formats.
std::string FormatText(std::string_view format, const std::vector<std::string>& args);
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

// Overwrites a secret (a password) with zeros before it is emptied, so it does not linger in
// memory that is freed or reused.
void WipeSecret(std::string& secret);

}  // namespace zel
