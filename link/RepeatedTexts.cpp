/*
 * Judges a repeated text as the write sends it and asks ValueStopIn717 for its first stop, then
 * classifies it.
 */
#include "link/RepeatedTexts.h"

#include <algorithm>

#include "link/Zel717CommandLine.h"

namespace zel {

RepeatedTextStop StopInRepeatedText(std::string_view text, bool number) {
    std::string sent(text);
    // A number's decimal comma goes out as '.', so "1,5" is judged as "1.5" and raises no
    // FieldSeparator.
    if (number) std::ranges::replace(sent, ',', '.');
    RepeatedTextStop found;
    found.Stop = ValueStopIn717(sent);
    if (found.Stop.empty()) return found;
    found.Cause = IsControlByte717(found.Stop)      ? RepeatedTextCause::ControlByte
                  : IsFieldSeparator717(found.Stop) ? RepeatedTextCause::FieldSeparator
                                                    : RepeatedTextCause::AnswerStop;
    found.Shown = ShownAnswerStop717(found.Stop);
    return found;
}

}  // namespace zel
