#pragma once
// UTF-8 decoding and encoding shared by the code-page conversions and the XML layer.

#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

// Strict decoding of one code point at `i`; false (and `i` untouched) on a malformed,
// overlong, surrogate or truncated sequence.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp);

// Appends the UTF-8 bytes of `cp`, a code point up to U+10FFFF.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace zel
