#pragma once
// Enter on a list or table: the current row is reported as `activated`, the way a double-click
// reports it, and the key is taken, so that it never also presses the default button.

class QAbstractItemView;
class QKeyEvent;

namespace zel {

// True when the key was Return or Enter on a current item and has been taken.
bool ActivateCurrentOnEnter(QAbstractItemView& view, QKeyEvent* event);

}  // namespace zel
