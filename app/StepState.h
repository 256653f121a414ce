#pragma once
// Buttons that show the state of a step by their colour (a configuration part done, or still
// missing) say the same in words, for users who cannot tell the colours apart and for screen
// readers: the tooltip and the accessible description carry the state text.

#include <QString>

class QAbstractButton;

namespace zel {

enum class StepState { Open, Done, Missing };

void ShowStepState(QAbstractButton& button, StepState state, const QString& stateText);

}  // namespace zel
