/*
 * Runs a dialog modally under the arrow cursor, routing a ZelDialog's help requests to the help
 * viewer only while it runs.
 */
#include "app/QtDialogRunner.h"

#include <QDialog>

#include "app/HelpViewer.h"
#include "dialogs/ZelDialog.h"
#include "ui/BusyCursor.h"

namespace zel {

QMetaObject::Connection ConnectHelp(ZelDialog& dialog, HelpViewer& help) {
    return QObject::connect(&dialog, &ZelDialog::HelpRequested, &dialog,
                            [&dialog, &help] { help.ShowHelp(&dialog, dialog.HelpKeyword()); });
}

bool QtDialogRunner::Run(QDialog& dialog) {
    QMetaObject::Connection help;
    if (auto* own = qobject_cast<ZelDialog*>(&dialog)) help = ConnectHelp(*own, help_);
    ArrowCursor arrow;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // For a dialog that is not a ZelDialog the connection is empty, and this disconnect does
    // nothing.
    QObject::disconnect(help);
    return accepted;
}

}  // namespace zel
