#pragma once
// An edit whose text goes into a fixed-size device field (see dialogs/logic/TextLimits.h):
// keystrokes that would make the text too long for the field, or put in a character the
// device cannot store, are refused as the user types. A text set by the program is not
// checked; cut it with CutToTextLimit first.

class QLineEdit;

namespace zel {

// `size`: the field's size in device bytes, its terminating zero included; 0 or less: none.
void LimitToDeviceText(QLineEdit& edit, int size);

}  // namespace zel
