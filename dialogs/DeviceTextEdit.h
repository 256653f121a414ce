#pragma once
// An edit whose text goes into a fixed-size device field (see dialogs/logic/TextLimits.h):
// keystrokes that would make the text too long for the field, or put in a character the
// device cannot store, are refused as the user types. Where the device repeats the text in its
// answers, a keystroke or paste that would make it hold '>' or "Error" is refused too, and the
// reason is shown at the edit. A text set by the program is not checked; cut it with
// CutToTextLimit first.

class QLineEdit;

namespace zel {

// `size`: the field's size in device bytes, its terminating zero included; 0 or less: none.
// `repeated`: the device repeats the text in its answers (FamilyTraits::TextsRepeatedInAnswers).
void LimitToDeviceText(QLineEdit& edit, int size, bool repeated = false);

}  // namespace zel
