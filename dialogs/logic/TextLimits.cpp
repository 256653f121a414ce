/*
 * Checks and trims texts bound for fixed-size device fields. TextLimitChars turns a field size
 * into a character count, FitsTextLimit combines the Windows-1252 round-trip test with that count,
 * and CutToTextLimit keeps whole UTF-8 characters up to it. RepeatedTextRefusal turns the link's
 * verdict on a repeated text into a formatted message.
 */
#include "dialogs/logic/TextLimits.h"

#include <cstddef>

#include "link/RepeatedTexts.h"
#include "platform/CodePages.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "platform/Utf8.h"

namespace zel {

namespace {

// The number of characters of a UTF-8 text; a malformed byte counts as one.
std::size_t CountChars(std::string_view text) {
    std::size_t count = 0;
    // Each pass counts one character; a failed decode steps past one byte by hand, so the
    // malformed byte counts as one character and the loop still moves on.
    for (std::size_t i = 0; i < text.size(); ++count) {
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp)) ++i;
    }
    return count;
}

}  // namespace

// A size of 5 gives 4 characters, the fifth byte holding the ending zero; 0 or less gives -1, no
// limit.
int TextLimitChars(int size) { return size > 0 ? size - 1 : -1; }

bool IsWindows1252Text(std::string_view text) {
    // A character without a Windows-1252 byte (or a malformed sequence) comes back as '?'.
    return Cp1252ToUtf8(Utf8ToCp1252(text)) == text;
}

bool FitsTextLimit(std::string_view text, int size) {
    if (!IsWindows1252Text(text)) return false;
    const int limit = TextLimitChars(size);
    return limit < 0 || CountChars(text) <= static_cast<std::size_t>(limit);
}

std::string CutToTextLimit(std::string_view text, int size) {
    const int limit = TextLimitChars(size);
    if (limit < 0) return std::string(text);
    std::size_t i = 0;
    // Walks forward character by character the same way CountChars does, so a cut never splits a
    // multi-byte sequence; with limit 3 on "aéb c", i ends after 'b' at byte 4.
    for (int kept = 0; kept < limit && i < text.size(); ++kept) {
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp)) ++i;
    }
    return std::string(text.substr(0, i));
}

std::string RepeatedTextRefusal(std::string_view text, bool number) {
    const RepeatedTextStop stop = StopInRepeatedText(text, number);
    const char* key = nullptr;
    switch (stop.Cause) {
        case RepeatedTextCause::None:
            return {};
        case RepeatedTextCause::ControlByte:
            key = "TEXT_HOLDS_CONTROL_CHARACTER";
            break;
        case RepeatedTextCause::FieldSeparator:
            key = "TEXT_SPLITS_VALUE";
            break;
        case RepeatedTextCause::AnswerStop:
            key = "TEXT_STOPS_ANSWER";
            break;
    }
    // Every cause other than None has set a key by here; stop.Shown is put into that key's text.
    return FormatText(Text(key), {stop.Shown});
}

}  // namespace zel
