#include "link/Zel717CommandLine.h"

#include <array>
#include <cstddef>

#include "link/Zel717Interface.h"

namespace zel {

namespace {

// Every control byte, so that one found in a value can be named after the value is gone.
constexpr std::array<char, 33> kControlBytes = [] {
    std::array<char, 33> bytes{};
    for (std::size_t i = 0; i < 32; ++i) bytes[i] = static_cast<char>(i);
    bytes[32] = '\x7F';
    return bytes;
}();

// The control bytes a user may know by name.
struct ControlName {
    unsigned char Byte;
    std::string_view Name;
};
constexpr std::array kControlNames = {ControlName{0x00, "NUL"}, ControlName{0x09, "TAB"},
                                      ControlName{0x0A, "LF"}, ControlName{0x0D, "CR"},
                                      ControlName{0x7F, "DEL"}};

constexpr char kPrompt[] = {TZel717Interface::kPrompt, '\0'};
// What a value may not hold besides control bytes and "Error", in one text that outlives it.
constexpr std::string_view kValueStops = "\",>";
static_assert(kValueStops[2] == TZel717Interface::kPrompt);

}  // namespace

std::string_view ControlByteIn717(std::string_view value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) return {&kControlBytes[byte], 1};
        if (byte == 0x7F) return {&kControlBytes[32], 1};
    }
    return {};
}

std::string_view AnswerStopIn717(std::string_view value) {
    if (const std::string_view control = ControlByteIn717(value); !control.empty()) return control;
    // The link's own rule: the first prompt after the echo ends the answer; "Error" anywhere
    // in the payload makes it the device's error answer.
    if (value.find(TZel717Interface::kPrompt) != std::string_view::npos) return {kPrompt, 1};
    if (value.find(TZel717Interface::kErrorAnswer) != std::string_view::npos)
        return TZel717Interface::kErrorAnswer;
    return {};
}

std::string_view ValueStopIn717(std::string_view value) {
    if (const std::string_view control = ControlByteIn717(value); !control.empty()) return control;
    if (const std::size_t at = value.find_first_of(kValueStops); at != std::string_view::npos)
        return kValueStops.substr(kValueStops.find(value[at]), 1);
    return AnswerStopIn717(value);
}

bool IsFieldSeparator717(std::string_view stop) { return stop == "\"" || stop == ","; }

bool IsControlByte717(std::string_view stop) {
    return stop.size() == 1 && ControlByteIn717(stop).size() == 1;
}

std::string ShownAnswerStop717(std::string_view stop) {
    if (IsControlByte717(stop)) {
        const auto byte = static_cast<unsigned char>(stop.front());
        constexpr std::string_view kHex = "0123456789ABCDEF";
        const std::string code = {'0', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        for (const ControlName& named : kControlNames)
            if (named.Byte == byte) return std::string(named.Name) + " (" + code + ")";
        return code;
    }
    return stop.size() == 1 ? "'" + std::string(stop) + "'" : "\"" + std::string(stop) + "\"";
}

bool FitsCommandLine717(std::string_view value) {
    return value.find_first_of("\",") == std::string_view::npos;
}

}  // namespace zel
