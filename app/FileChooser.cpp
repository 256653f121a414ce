#include "app/FileChooser.h"

#include <QFileDialog>

namespace zel {

namespace {

std::optional<QString> Run(QWidget* owner, const FileDialogSetup& setup, bool save) {
    QFileDialog dialog(owner, setup.Title, QString(), setup.Filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(setup.DefaultSuffix);
    // Every save dialog asks before it replaces an existing file: a slip of the mouse must not
    // cost a configuration, a download or an export.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtFileChooser::OpenFile(QWidget* owner, const FileDialogSetup& setup) {
    return Run(owner, setup, false);
}

std::optional<QString> QtFileChooser::SaveFile(QWidget* owner, const FileDialogSetup& setup) {
    return Run(owner, setup, true);
}

}  // namespace zel
