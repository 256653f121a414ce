#pragma once
// Runs a dialog that the caller has built for one use (parented to the calling window) and
// says whether it was accepted. Tests install a scripted double that acts on the dialog in
// place of the user and fails on a dialog it did not expect.

#include <QMetaObject>

class QDialog;

namespace zel {

class HelpViewer;
class ZelDialog;

// F1 and the Help button of `dialog` ask `help` for the dialog's help keyword until the
// connection is dropped.
QMetaObject::Connection ConnectHelp(ZelDialog& dialog, HelpViewer& help);

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual bool Run(QDialog& dialog) = 0;
};

// Modal, as the user sees it, with the arrow cursor; F1 and the Help button of the program's
// dialogs ask `help` for the dialog's help keyword.
class QtDialogRunner final : public DialogRunner {
public:
    explicit QtDialogRunner(HelpViewer& help) : help_(help) {}
    bool Run(QDialog& dialog) override;

private:
    HelpViewer& help_;
};

}  // namespace zel
