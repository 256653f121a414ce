#include "platform/Text.h"

namespace zel {

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string FoldId(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 0x20);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // UTF-8 of U+00C0..U+00DE is C3 80..C3 9E; lower case is C3 A0..C3 BE.
            auto n = static_cast<unsigned char>(out[i + 1]);
            if (n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 0x20);
            ++i;
        }
    }
    return out;
}

bool SameId(std::string_view a, std::string_view b) {
    return a.size() == b.size() && FoldId(a) == FoldId(b);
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
