// Stand-in for the Windows-1252 conversion until the platform file helpers are in the core
// library. Weak, so the real definitions win as soon as they are linked.

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

namespace {
// Code points of 0x80..0x9F; 0 where the code page leaves the byte undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes c as one, two or three UTF-8 bytes; 0xE9 becomes 0xC3 0xA9, from 0xC0 | (0xE9 >> 6) and
// 0x80 | (0xE9 & 0x3F).
void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // From 0x800 on, three bytes are used; code points above 0xFFFF are not handled by this
        // branch.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

__attribute__((weak)) std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    for (char ch : cp1252) {
        auto b = static_cast<std::uint8_t>(ch);
        char32_t c = b;
        // A byte whose table entry is 0 keeps its own value and is written as that code point in
        // two bytes.
        if (b >= 0x80 && b < 0xA0) c = kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
        PutUtf8(out, c);
    }
    return out;
}

__attribute__((weak)) std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<std::uint8_t>(utf8[i]);
        char32_t c = 0;
        std::size_t n = 0;
        // The lead byte fixes the sequence length n and supplies the top bits; continuation bytes
        // are masked to 6 bits without checking their form.
        if (b < 0x80) c = b, n = 1;
        else if ((b & 0xE0) == 0xC0) c = b & 0x1F, n = 2;
        else if ((b & 0xF0) == 0xE0) c = b & 0x0F, n = 3;
        else if ((b & 0xF8) == 0xF0) c = b & 0x07, n = 4;
        // An unknown lead byte or a sequence cut short by the end gives '?' and moves on by a
        // single byte.
        if (n == 0 || i + n > utf8.size()) {
            out += '?';
            ++i;
            continue;
        }
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
        i += n;
        // Code points below 0x80 and from 0xA0 to 0xFF map to the same byte: 0xC3 0xA9 decodes to
        // 0xE9 and is written as byte 0xE9.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        // c is at least 0x80 here, so the table's 0 entries never match; code points absent from
        // the table become '?'.
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == c) mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

}  // namespace zel
