#pragma once
// Buttons that show the state of a step by their colour (a configuration part done, or still
// to correct) say the same in words, for users who cannot tell the colours apart and for
// screen readers: the tooltip and the accessible description carry the state text.
//
// The colour comes from the style sheet through the button's "stepState" property ("open",
// "done", "missing"); a widget above the buttons carries StepStateStyle().

#include <QString>

class QAbstractButton;

namespace zel {

enum class StepState { Open, Done, Missing };

void ShowStepState(QAbstractButton& button, StepState state, const QString& stateText);

// The rules that colour the states: done navy, missing red, open as any button.
QString StepStateStyle();

}  // namespace zel
