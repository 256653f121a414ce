/*
 * Case-folding, hashing and comparison of ids, plus a trimmer, a "%s" formatter and a secret
 * wiper. FoldId, FoldedIdHash and SameId must agree byte for byte. Each folds ASCII capitals with
 * FoldAscii. After a 0xC3 lead byte, each folds the next byte with FoldLatin1Tail and steps past
 * it. That agreement is what lets a table using FoldedIdHasher and SameIdEqual find an id under
 * any of these casings, so a change to one of the three must be made the same way in the other
 * two.
 */
#include "platform/Text.h"

#include <cstdint>

namespace zel {

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    return std::string(text.substr(begin, end - begin));
}

namespace {

constexpr unsigned char kLatin1Lead = 0xC3;

unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 0x20) : c;
}

// UTF-8 of U+00C0..U+00DE is C3 80..C3 9E; lower case is C3 A0..C3 BE (U+00D7 has none).
unsigned char FoldLatin1Tail(unsigned char n) {
    // Example: 0x89, the second byte of U+00C9, becomes 0xA9, the second byte of U+00E9; 0x97 is
    // the multiplication sign and stays as it is.
    return n >= 0x80 && n <= 0x9E && n != 0x97 ? static_cast<unsigned char>(n + 0x20) : n;
}

}  // namespace

std::string FoldId(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // A 0xC3 as the very last byte has no tail and goes through FoldAscii, which leaves it
        // unchanged.
        if (c == kLatin1Lead && i + 1 < out.size()) {
            out[i + 1] = static_cast<char>(FoldLatin1Tail(static_cast<unsigned char>(out[i + 1])));
            ++i;
        } else {
            out[i] = static_cast<char>(FoldAscii(c));
        }
    }
    return out;
}

std::size_t FoldedIdHash(std::string_view text) {
    // FNV-1a over the bytes FoldId would give.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == kLatin1Lead && i + 1 < text.size()) {
            // The lead byte goes in unfolded, as FoldId keeps it, so the result equals FNV-1a of
            // FoldId(text).
            mix(c);
            mix(FoldLatin1Tail(static_cast<unsigned char>(text[++i])));
        } else {
            mix(FoldAscii(c));
        }
    }
    return static_cast<std::size_t>(hash);
}

// Compares as FoldId(a) == FoldId(b) without building either: validation compares ids often
// enough for the copies to show.
bool SameId(std::string_view a, std::string_view b) {
    // Folding never changes a length, so ids of different byte lengths are never SameId.
    if (a.size() != b.size()) return false;
    const std::size_t size = a.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const bool pairA = ca == kLatin1Lead && i + 1 < size;
        const bool pairB = cb == kLatin1Lead && i + 1 < size;
        // A 0xC3 pair in one id against any other byte in the other can never fold equal, so the
        // ids differ here.
        if (pairA != pairB) return false;
        if (pairA) {
            ++i;
            if (FoldLatin1Tail(static_cast<unsigned char>(a[i])) !=
                FoldLatin1Tail(static_cast<unsigned char>(b[i])))
                return false;
        } else if (FoldAscii(ca) != FoldAscii(cb)) {
            return false;
        }
    }
    return true;
}

namespace {
template <typename Args>
std::string Format(std::string_view format, const Args& args) {
    std::string out;
    out.reserve(format.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                // Once the arguments run out, "%s" is dropped: FormatText("%s-%s", {"a"}) gives
                // "a-".
                if (next != args.end()) out.append(*next++);
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
        }
        // A '%' at the very end, or before any character other than 's' or '%', is copied as it
        // is.
        out.push_back(c);
    }
    return out;
}
}  // namespace

std::string FormatText(std::string_view format, const std::vector<std::string>& args) {
    return Format(format, args);
}

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
    return Format(format, args);
}

void WipeSecret(std::string& secret) {
    // Through a volatile pointer: stores to memory about to be dropped may not be left out.
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = '\0';
    secret.clear();
}

}  // namespace zel
