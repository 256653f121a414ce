/*
 * A helper for a view's key handling: Return and Enter emit the view's activated signal for its
 * current index.
 */
#include "dialogs/ViewKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace zel {

bool ActivateCurrentOnEnter(QAbstractItemView& view, QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Without a valid current index the key is left to the caller's usual handling.
    if (!enter || !view.currentIndex().isValid()) return false;
    emit view.activated(view.currentIndex());
    event->accept();
    return true;
}

}  // namespace zel
