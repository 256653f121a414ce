#pragma once
// The item dialogs as every editing page runs them, built for one use and run through the
// DialogRunner seam. On an existing item: snapshot 2 saved first (no dialog when it cannot be)
// and restored when the dialog was not accepted, so no partial edit survives. On a new item:
// the dialog only when the item is not valid as created; not accepted, the item is discarded.

#include <QDialog>
#include <functional>
#include <memory>

class TMainForm;

namespace zel {

// Whether the dialog was accepted. The dialog is gone before any restore, so it never sees
// the items the restore replaces.
bool EditUnderSnapshot(TMainForm& form, const std::function<std::unique_ptr<QDialog>()>& make);

// Whether a new item may stay: valid as created, or its dialog accepted. The dialog is gone
// before the caller discards the item.
bool NewItemAccepted(TMainForm& form, bool validAsCreated,
                     const std::function<std::unique_ptr<QDialog>()>& make);

}  // namespace zel
