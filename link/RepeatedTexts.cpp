#include "link/RepeatedTexts.h"

#include "link/Zel717CommandLine.h"

namespace zel {

RepeatedTextStop StopInRepeatedText(std::string_view text) {
    RepeatedTextStop found;
    found.Stop = AnswerStopIn717(text);
    if (found.Stop.empty()) return found;
    found.ControlByte = IsControlByte717(found.Stop);
    found.Shown = ShownAnswerStop717(found.Stop);
    return found;
}

}  // namespace zel
