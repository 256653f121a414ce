#pragma once
// A text that the device repeats in its answer to the line that carries it (a family whose
// traits say TextsRepeatedInAnswers): what in it keeps the line from reaching the device as
// typed, or the link from taking that answer back as it was sent. The family's link holds the
// rule (only the text-record family's devices repeat texts: link/Zel717CommandLine.h, the
// rule its write's pre-flight asks too); the edits ask here without naming a family.

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

enum class RepeatedTextCause : std::uint8_t {
    None,
    ControlByte,     // the device drops it from the line
    FieldSeparator,  // '"' or ',': the device takes ',' as a value's end and '"' as its quote
    AnswerStop,      // '>' or "Error": the link's answer ends early or is an error answer
};

struct RepeatedTextStop {
    // The first control byte, else the first '"', ',' or '>', else "Error"; empty when the
    // text goes and comes back whole.
    std::string_view Stop;
    RepeatedTextCause Cause = RepeatedTextCause::None;
    // As a refusal shows it: a character quoted ('>'), "Error" as a word, a control byte by
    // its name and code ("TAB (0x09)"). Empty with Stop.
    std::string Shown;
};

// What stops the text, judged as the write sends it: a `number`'s ',' is its decimal point,
// which goes to the device as '.'. Stop views none of `text`'s bytes: it outlives it.
RepeatedTextStop StopInRepeatedText(std::string_view text, bool number = false);

}  // namespace zel
