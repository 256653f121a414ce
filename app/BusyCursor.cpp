/*
 * Sets the wait cursor as an application override cursor for the object's lifetime and restores it
 * on destruction. Qt stacks override cursors, so nested scopes unwind in order.
 */
#include "app/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zel {

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace zel
