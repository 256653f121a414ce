#pragma once
// Runs a dialog that the caller has built for one use (parented to the calling window) and
// says whether it was accepted. Tests install a scripted double that acts on the dialog in
// place of the user and fails on a dialog it did not expect.

class QDialog;

namespace zel {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual bool Run(QDialog& dialog) = 0;
};

}  // namespace zel
