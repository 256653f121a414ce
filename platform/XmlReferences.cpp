/*
 * Resolves references in raw XML values by copying the text between '&'s and replacing each
 * recognised reference in place. ReadCharacterReference parses "&#N;" and "&#xH;" with a
 * saturating value, so a huge number cannot wrap into an accepted one. ResolveXmlReferences
 * rejects character values no value can hold. MayHoldCharacterReference is a cheap pre-scan that
 * lets callers skip resolution.
 */
#include "platform/XmlReferences.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/Utf8.h"

namespace zel {

namespace {

// U+10FFFF is the top Unicode code point; one past it marks every out-of-range number.
constexpr std::uint32_t kLastCharacter = 0x10FFFF;

struct Predefined {
    std::string_view name;  // after the '&', with the ';'
    char character;
};
// Matching uses starts_with and is case-sensitive, so "&LT;" is not an entity and stays as
// written.
constexpr Predefined kPredefined[] = {
    {"amp;", '&'}, {"apos;", '\''}, {"gt;", '>'}, {"lt;", '<'}, {"quot;", '"'},
};

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct CharacterReference {
    std::size_t length = 0;   // characters after the '&'; 0: not a reference, left as written
    std::uint32_t value = 0;  // kLastCharacter + 1 for every number past it
};

// The character reference at the front of `text` (which follows a '&' and starts with '#'):
// digits, at least one, closed by ';'.
CharacterReference ReadCharacterReference(std::string_view text) {
    // Only a lower-case 'x' selects hex. In "#X41;" the 'X' is no decimal digit, so no digit is
    // read and the text is left as written.
    const bool hex = text.size() > 1 && text[1] == 'x';
    std::size_t at = hex ? 2 : 1;
    const std::size_t first = at;
    std::uint32_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], hex);
        if (digit < 0) break;
        // Clamping at kLastCharacter + 1 on every step keeps the value from overflowing uint32.
        // For example, "#4294967296;" ends at 0x110000 instead of wrapping to 0, and the caller
        // then rejects it.
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit),
                                        kLastCharacter + 1);
    }
    // Trace "#65;": the digits stop at index 3 on ';', so this returns length 4 and value 65
    // ('A').
    if (at == first || at == text.size() || text[at] != ';') return {};
    return {at + 1, value};
}

}  // namespace

std::optional<std::string> ResolveXmlReferences(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t from = 0;
    for (std::size_t amp = raw.find('&'); amp != std::string_view::npos;
         amp = raw.find('&', from)) {
        out.append(raw.substr(from, amp - from));
        const std::string_view rest = raw.substr(amp + 1);
        // `from` already skips the '&'. When nothing matches, the line after the branches puts the
        // '&' back, and the text after it is copied on the next pass.
        from = amp + 1;
        if (rest.starts_with('#')) {
            const CharacterReference reference = ReadCharacterReference(rest);
            if (reference.length != 0) {
                const std::uint32_t value = reference.value;
                // Refusing the whole value rather than one reference lets the caller treat the
                // value as unparsable.
                if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > kLastCharacter)
                    return std::nullopt;
                AppendUtf8(out, value);
                from += reference.length;
                continue;
            }
        } else {
            const auto entity =
                std::find_if(std::begin(kPredefined), std::end(kPredefined),
                             [rest](const Predefined& p) { return rest.starts_with(p.name); });
            if (entity != std::end(kPredefined)) {
                out += entity->character;
                // Trace "a&lt;b": amp is 1, `from` becomes 2 + 3 = 5, the output is "a<", and the
                // final append adds "b".
                from += entity->name.size();
                continue;
            }
        }
        out += '&';
    }
    out.append(raw.substr(from));
    return out;
}

bool MayHoldCharacterReference(std::string_view text) {
    // Two passes of the C library's memchr (what find does) cost far less than the parse.
    if (text.find('\0') != std::string_view::npos) return true;
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
         amp = text.find('&', amp + 1)) {
        // The bound check means a '&' as the last byte is never followed past the end.
        if (amp + 1 < text.size() && text[amp + 1] == '#') return true;
    }
    return false;
}

}  // namespace zel
