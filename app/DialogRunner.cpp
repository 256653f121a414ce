#include "app/DialogRunner.h"

#include <QDialog>

namespace zel {

bool QtDialogRunner::Run(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

}  // namespace zel
