#pragma once
// The program's dialog runner: modal, with F1 and the Help button of its dialogs wired to help.

#include <QMetaObject>

#include "ui/DialogRunner.h"

namespace zel {

class HelpViewer;
class ZelDialog;

// F1 and the Help button of `dialog` ask `help` for the dialog's help keyword until the
// connection is dropped.
QMetaObject::Connection ConnectHelp(ZelDialog& dialog, HelpViewer& help);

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
