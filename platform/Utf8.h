#pragma once
// UTF-8 decoding shared by the code-page conversions and the XML name check.

#include <cstddef>
#include <string_view>

namespace zel {

// Strict decoding of one code point at `i`; false (and `i` untouched) on a malformed,
// overlong, surrogate or truncated sequence.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp);

}  // namespace zel
