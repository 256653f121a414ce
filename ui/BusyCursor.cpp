/*
 * Each constructor pushes a cursor onto Qt's override stack and each destructor pops one, so
 * nested scopes restore the cursor beneath.
 */
#include "ui/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zel {

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

ArrowCursor::ArrowCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }

ArrowCursor::~ArrowCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace zel
