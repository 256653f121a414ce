#pragma once
// The references in the text of an XML value (an attribute value or a text node), resolved as
// the XML parser resolves them: the five predefined entities ("&lt;" "&gt;" "&amp;" "&apos;"
// "&quot;") and character references "&#N;" and "&#xH;" (a lower-case x, hex digits of either
// case). Anything else that starts with '&' stays as it is written.

#include <optional>
#include <string>
#include <string_view>

namespace zel {

// `raw` with its references resolved; nullopt when a character reference stands for no
// character a value can hold: NUL (which would end the value there), a surrogate (U+D800 to
// U+DFFF) or a number past U+10FFFF (which the parser would read modulo 2^32: "&#4294967296;"
// is a NUL to it).
std::optional<std::string> ResolveXmlReferences(std::string_view raw);

// False only when the parser, reading `text` as it is handed over, can meet no character
// reference in it: no '&' stands before a '#' and no byte is zero. The parser reads UTF-8 and
// Latin-1 byte for byte where a reference is spelled; in UTF-16 and UTF-32 every ASCII
// character holds a zero byte, so without one no '&' is there at all. Where it is false,
// nothing can be refused, and the parser's own resolution of the predefined entities gives
// what ResolveXmlReferences gives. A '&#' anywhere (in a comment, in CDATA) says true.
bool MayHoldCharacterReference(std::string_view text);

}  // namespace zel
