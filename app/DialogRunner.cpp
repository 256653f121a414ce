/*
 * Runs a dialog modally with the arrow cursor. For the program's own ZelDialog, the help request
 * is connected only for the duration of that run.
 */
#include "app/DialogRunner.h"

#include <QDialog>

#include "app/BusyCursor.h"
#include "app/HelpViewer.h"
#include "dialogs/ZelDialog.h"

namespace zel {

bool QtDialogRunner::Run(QDialog& dialog) {
    QMetaObject::Connection help;
    // A plain QDialog runs without help; the connection then stays empty, and disconnecting it
    // does nothing.
    if (auto* own = qobject_cast<ZelDialog*>(&dialog)) {
        help = QObject::connect(own, &ZelDialog::HelpRequested, own,
                                [this, own] { help_.ShowHelp(own, own->HelpKeyword()); });
    }
    ArrowCursor arrow;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Disconnected after exec so the lambda, which captures this runner and the dialog, does not
    // outlive the run.
    QObject::disconnect(help);
    return accepted;
}

}  // namespace zel
