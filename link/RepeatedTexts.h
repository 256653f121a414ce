#pragma once
// A text that the device repeats in its answer to the line that carries it (a family whose
// traits say TextsRepeatedInAnswers): what in it keeps the link from taking that answer back
// as it was sent. The family's link holds the rule (only the text-record family's devices
// repeat texts: link/Zel717CommandLine.h); the edits ask here without naming a family.

#include <string>
#include <string_view>

namespace zel {

struct RepeatedTextStop {
    // The first control byte, else '>' or "Error"; empty when the answer comes back whole.
    std::string_view Stop;
    // Whether it is a control byte, which the device drops from the line, rather than what
    // ends the link's answer early.
    bool ControlByte = false;
    // As a refusal shows it: '>' quoted as a character, "Error" as a word, a control byte by
    // its name and code ("TAB (0x09)"). Empty with Stop.
    std::string Shown;
};

// What stops the answer that repeats `text`. Stop views none of `text`'s bytes: it outlives it.
RepeatedTextStop StopInRepeatedText(std::string_view text);

}  // namespace zel
