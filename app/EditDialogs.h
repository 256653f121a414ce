#pragma once
// The item dialog on an existing item, as every editing page runs it: snapshot 2 saved first
// (no dialog when it cannot be), the dialog built and run through the DialogRunner seam, and
// the snapshot restored when the dialog was not accepted, so no partial edit survives.

#include <QDialog>
#include <functional>
#include <memory>

class TMainForm;

namespace zel {

// Whether the dialog was accepted. The dialog is gone before any restore, so it never sees
// the items the restore replaces.
bool EditUnderSnapshot(TMainForm& form, const std::function<std::unique_ptr<QDialog>()>& make);

}  // namespace zel
