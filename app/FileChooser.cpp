#include "app/FileChooser.h"

#include <QFileDialog>

namespace zel {

namespace {

std::optional<QString> Run(QWidget* owner, const FileDialogSpec& spec, bool save) {
    QFileDialog dialog(owner, spec.Title, QString(), spec.Filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(spec.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtFileChooser::OpenFile(QWidget* owner, const FileDialogSpec& spec) {
    return Run(owner, spec, false);
}

std::optional<QString> QtFileChooser::SaveFile(QWidget* owner, const FileDialogSpec& spec) {
    return Run(owner, spec, true);
}

}  // namespace zel
