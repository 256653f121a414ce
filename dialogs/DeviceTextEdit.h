#pragma once
// An edit whose text goes into a fixed-size device field (see dialogs/logic/TextLimits.h):
// keystrokes that would make the text too long for the field, or put in a character the
// device cannot store, are refused as the user types. Where the device repeats the text in its
// answers, a keystroke or paste that would make it hold a control byte, '"', ',', '>' or
// "Error" is refused too (judged as the write sends it: a number's ',' is its decimal point,
// sent as '.'), and the reason is shown under the edit, whole, in a note that keeps its room in
// the edit's layout (dialogs/RefusalNoteLabel.h): it covers no other field, and nothing moves
// when it appears or goes (a tooltip at the edit only where its layout has no room). The note
// goes at the edit's next change of text, which is always one the edit accepts. A text set by
// the program is not checked; cut it with CutToTextLimit first.

class QLabel;
class QLineEdit;

namespace zel {

// `size`: the field's size in device bytes, its terminating zero included; 0 or less: none.
// `repeated`: the device repeats the text in its answers (FamilyTraits::TextsRepeatedInAnswers).
// `number`: the text is a number's, whose ',' the write sends as '.'.
void LimitToDeviceText(QLineEdit& edit, int size, bool repeated = false, bool number = false);

// The note under `edit` that shows why a keystroke was last refused (hidden until then, and
// again at the edit's next change of text or when its limit is set anew); null when the edit
// has none. The edits of one grid row share it.
QLabel* RefusalNote(const QLineEdit& edit);

}  // namespace zel
